#pragma once

#include <map>
#include <string>
#include <vector>

#include "parse/GNode.h"

namespace quorin {

class GenTree;
class Lex;

/// Reads the tokens of one text into a script class, by recursive descent. A syntax error throws.
class Parser {
public:
    Parser(GenTree& tree, const Lex& lex);

    /// The first class of the text; what follows it is ignored.
    void classText();
    Ref<GNode> looseItems();
    Ref<GNode> looseItem();

private:
    using Node = Ref<GNode>;

    // Tokens and nodes (Parser.cpp).
    bool at(TokenType type, size_t ahead = 0) const;
    bool at(TokenType type, std::string_view word, size_t ahead = 0) const;
    bool accept(TokenType type);
    const Token& take();
    const Token& expect(TokenType type);
    [[noreturn]] void failSyntax() const;
    static Node nodeOf(GNodeType kind, std::initializer_list<Node> children);
    static Node nodeOf(GNodeType kind, const Token& token, std::initializer_list<Node> children = {});

    // Declarations (Parser.cpp).
    void member();
    Node importClause();
    Node variable();
    Node method();
    Node annotated(GNodeType kind);
    std::string dottedName();
    void giveSlot(const Node& name);
    void noteWritten(const Node& path);

    // Statements (ParserStatements.cpp).
    Node block();
    Node statement();
    Node statementFromName();
    Node terminated(Node node);
    Node ifStatement();
    Node forStatement();
    Node collectionLoop(GNodeType kind, const Node& name);
    Node whileStatement();
    Node tryStatement();
    Node switchStatement();
    Node switchCase();
    Node returnStatement();

    // Expressions, from the loosest binding to the tightest (ParserExpressions.cpp).
    Node expression();
    Node parenthesised();
    Node arrayLiteral();
    Node objectLiteral();
    Node logical();
    Node comparison();
    Node groupedRight(TokenType type, GNodeType kind, Node (Parser::*tighter)());
    Node sum();
    Node product();
    Node operand();
    Node prefixed(GNodeType kind);
    Node creation();
    Node pathOperand();
    Node path();
    void addNames(GNode& path);
    void addList(GNode& owner, TokenType open, TokenType close);

    GenTree& tree_;
    const std::vector<Token>& tokens_;
    size_t next_ = 0;
    /// Of the method being read: the names that can become local variables, and every name path.
    std::map<std::string, int> slots_;
    std::vector<Node> paths_;
};

}  // namespace quorin
