/*
 * Parses statements: statement() looks at the next token and hands over to one method for each
 * kind, and these call block() and statement() again for their bodies. Bodies of conditions, loops
 * and try parts need braces, while the semicolon after most simple statements is optional. Tokens
 * come through the shared cursor, and loop variables and assigned names get their slots on the
 * way. Running out of tokens throws, which is also what ends the loops that wait for a closing
 * brace.
 */
#include "parse/Nesting.h"
#include "parse/Parser.h"
#include "runtime/Guard.h"

namespace quorin {

using enum TokenType;

namespace {

// The last statement within this bound is still added to the case before reading stops with a
// trace.
constexpr int kMostCaseStatements = 201;

}  // namespace

Parser::Node Parser::block() {
    const auto statements = make<GNode>(GNodeType::Stms);
    expect(LBRACE);
    while (!accept(RBRACE)) statements->addChild(statement());
    return statements;
}

Parser::Node Parser::statement() {
    const Nesting nesting;
    if (next_ >= tokens_.size()) failSyntax();
    switch (tokens_[next_].type) {
        case keyif: return ifStatement();
        case keyfor: return forStatement();
        case keywhile: return whileStatement();
        case keytry: return tryStatement();
        case keyswitch: return switchStatement();
        case keyvar: return variable();
        case keyreturn: return returnStatement();
        case keyimport: return importClause();
        case keybreak: return terminated(nodeOf(GNodeType::BREAK, take()));
        case keycontinue: return terminated(nodeOf(GNodeType::CONTINUE, take()));
        // A name can open an assignment, a call or a longer expression, so it is read by trial.
        case ident: return statementFromName();
        // No array or object literal can open a statement.
        default: return terminated(logical());
    }
}

Parser::Node Parser::statementFromName() {
    const size_t start = next_;
    const Node target = path();
    if (!at(Assign)) {
        // Without an assignment the name is read again as an expression, from the same token. The
        // first path stays in `paths_` but not in the tree, and repeated writes inside it do no
        // harm, since giveSlot() keeps the number of a known name.
        next_ = start;
        return terminated(expression());
    }

    noteWritten(target);
    const Token& assign = take();
    return terminated(nodeOf(GNodeType::AssignStm, assign, {target, expression()}));
}

Parser::Node Parser::terminated(Node node) {
    accept(Semicolon);
    return node;
}

Parser::Node Parser::ifStatement() {
    const auto node = make<GNode>(GNodeType::IfElseStm);
    do {
        // Each condition gives an ELSEIF node with its block, and a final `else` gives a bare
        // block. So `if (a) {} else if (b) {} else {}` has three children.
        node->addChild(accept(keyif) ? nodeOf(GNodeType::ELSEIF, {parenthesised(), block()}) : block());
    } while (accept(keyelse));
    return node;
}

Parser::Node Parser::forStatement() {
    expect(keyfor);
    const bool isEach = accept(keyeach);
    expect(LParent);
    if (isEach) {
        accept(keyvar);
        if (!at(ident)) fail("for each 匹配失败");
        return collectionLoop(GNodeType::ForEACHStm, annotated(GNodeType::VarDecl));
    }

    // This form must be spotted before anything is consumed: `in` is a comparison operator, so the
    // general form would read `k in list` as a condition. An optional `var` shifts the lookahead
    // by one token.
    if (const size_t name = at(keyvar) ? 1 : 0; at(ident, name) && at(COP, "in", name + 1)) {
        accept(keyvar);
        return collectionLoop(GNodeType::ForInStm, nodeOf(GNodeType::VarDecl, take()));
    }

    // The first statement takes its own semicolon. All three parts must be written, since neither
    // statement() nor expression() accepts nothing; the children are start, condition, step and
    // body.
    const Node node = nodeOf(GNodeType::ForStm, {statement(), expression()});
    expect(Semicolon);
    node->addChild(statement());
    expect(RParent);
    node->addChild(block());
    return node;
}

Parser::Node Parser::collectionLoop(GNodeType kind, const Node& name) {
    // The slot belongs to the whole method, so a later loop over the same name uses it again.
    giveSlot(name);
    if (!at(COP, "in")) failSyntax();
    take();
    const Node collection = expression();
    expect(RParent);
    return nodeOf(kind, {name, collection, block()});
}

Parser::Node Parser::whileStatement() {
    expect(keywhile);
    return nodeOf(GNodeType::WhileStm, {parenthesised(), block()});
}

Parser::Node Parser::tryStatement() {
    expect(keytry);
    const Node node = nodeOf(GNodeType::TRY, {block()});
    expect(keycatch);
    expect(LParent);
    const Node caught = annotated(GNodeType::VarID);
    expect(RParent);
    node->addChild(nodeOf(GNodeType::CATCH, {caught, block()}));
    // The children are the body, the CATCH node and, only when written, the final block.
    if (accept(keyfinally)) node->addChild(block());
    return node;
}

Parser::Node Parser::switchStatement() {
    expect(keyswitch);
    const Node node = nodeOf(GNodeType::SWITCH, {parenthesised()});
    expect(LBRACE);
    while (at(keycase)) node->addChild(switchCase());
    if (accept(keydefault)) {
        const auto otherwise = make<GNode>(GNodeType::DEFAULT);
        expect(Colon);
        while (!at(RBRACE)) otherwise->addChild(statement());
        node->addChild(otherwise);
    }
    // A closing brace must follow the default part, so no case can come after it.
    expect(RBRACE);
    return node;
}

Parser::Node Parser::switchCase() {
    expect(keycase);
    const Node node = nodeOf(GNodeType::CASE, {expression()});
    expect(Colon);
    // The next label is left unread for switchStatement(), which decides what it starts.
    for (int count = 0; !at(keycase) && !at(keydefault) && !at(RBRACE);) {
        node->addChild(statement());
        if (++count == kMostCaseStatements) {
            trace("分析case结构陷入死循环，请查看case部分代码");
            break;
        }
    }
    return node;
}

Parser::Node Parser::returnStatement() {
    const Node node = nodeOf(GNodeType::ReturnStm, expect(keyreturn));
    if (!at(Semicolon)) node->addChild(expression());
    // Required here, unlike elsewhere: without it, a bare `return` could not be told from one
    // whose value follows.
    expect(Semicolon);
    return node;
}

}  // namespace quorin
