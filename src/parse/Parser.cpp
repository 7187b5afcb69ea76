/*
 * Reads declarations and holds the token helpers that the rest of the parser builds on. Control
 * starts in classText for a whole class, or in looseItems and looseItem for loose code, and
 * descends from there with a single cursor, `next_`. Fields, methods and imports are entered in
 * `tree_` as soon as they are read, while statements are handed back as nodes. While a method is
 * read, `slots_` and `paths_` collect its variables and name paths, and method() joins the two
 * once the body is complete.
 */
#include "parse/Parser.h"

#include "parse/GenTree.h"
#include "parse/Lex.h"

namespace quorin {

using enum TokenType;

// Keeps a reference to the lexer's token list, not a copy, so the Lex must outlive the parser and
// its `words` must stay unchanged meanwhile.
Parser::Parser(GenTree& tree, const Lex& lex) : tree_(tree), tokens_(lex.words) {}

bool Parser::at(TokenType type, size_t ahead) const {
    return next_ + ahead < tokens_.size() && tokens_[next_ + ahead].type == type;
}

bool Parser::at(TokenType type, std::string_view word, size_t ahead) const {
    return at(type, ahead) && tokens_[next_ + ahead].word == word;
}

bool Parser::accept(TokenType type) {
    if (!at(type)) return false;
    ++next_;
    return true;
}

// The reference stays valid while the cursor moves on, so callers can hold an operator token while
// they parse its right side.
const Token& Parser::take() {
    if (next_ >= tokens_.size()) failSyntax();
    return tokens_[next_++];
}

const Token& Parser::expect(TokenType type) {
    if (!at(type)) failSyntax();
    return take();
}

void Parser::failSyntax() const {
    const std::string className = tree_.name.empty() ? "null" : tree_.name;
    // The end of the text is reported apart, since there is no token left to quote.
    if (next_ >= tokens_.size()) fail("{}语法错误>脚本意外结束", className);
    const Token& tok = tokens_[next_];
    fail("{}语法错误>行号:{},{}，单词：{}", className, tok.line, tok.getLine(), tok.word);
}

// Callers parse inside the braced child list. C++ evaluates such a list from left to right, so the
// children are read in source order; ordinary function arguments would give no such guarantee.
Parser::Node Parser::nodeOf(GNodeType kind, std::initializer_list<Node> children) {
    const auto node = make<GNode>(kind);
    for (const Node& child : children) node->addChild(child);
    return node;
}

Parser::Node Parser::nodeOf(GNodeType kind, const Token& token, std::initializer_list<Node> children) {
    const auto node = make<GNode>(kind, token);
    for (const Node& child : children) node->addChild(child);
    return node;
}

void Parser::classText() {
    const bool isInPackage = accept(keypackage);
    if (isInPackage) {
        if (at(ident)) tree_.Package = dottedName();
        expect(LBRACE);
    }

    while (at(keyimport)) importClause();
    expect(keyclass);
    // Set before the members are read, so that a syntax error in one of them can name the class.
    tree_.name = expect(ident).word;
    if (accept(keyextends)) expect(ident);
    expect(LBRACE);
    while (!accept(RBRACE)) member();

    if (isInPackage) expect(RBRACE);
}

Ref<GNode> Parser::looseItems() {
    const auto statements = make<GNode>(GNodeType::Stms);
    while (next_ < tokens_.size()) {
        if (at(LBRACE)) failSyntax();
        const Node item = looseItem();
        // A function is already in the class through method(), so it is left out of the
        // statements. A variable is both: a field of the class and a statement that sets it.
        if (item->gtype != GNodeType::FunDecl) statements->addChild(item);
    }
    return statements;
}

// Only a `var` met here becomes a field. One inside a block goes through statement() straight to
// variable() and stays local.
Ref<GNode> Parser::looseItem() {
    if (at(keyvar)) {
        const Node field = variable();
        tree_.addField(field);
        return field;
    }
    if (at(keyfunction)) return method();
    return at(LBRACE) ? block() : statement();
}

void Parser::member() {
    if (at(keyimport)) {
        importClause();
        return;
    }

    const bool hasVisibility = next_ < tokens_.size() && tokens_[next_].isVisibility();
    const std::string vis = hasVisibility ? take().word : "protected";
    if (!at(keyvar) && !at(keyfunction)) failSyntax();
    const Node node = looseItem();
    node->vis = vis;
    // With an initial value the declaration is the first child of an assignment, so both nodes get
    // the visibility.
    if (node->gtype == GNodeType::AssignStm) node->childs().front()->vis = vis;
}

Parser::Node Parser::importClause() {
    expect(keyimport);
    const std::string path = dottedName();
    tree_.imports.insert(path);
    tree_.bindImport(path);

    const auto node = make<GNode>(GNodeType::importStm);
    node->setWord(path);
    return terminated(node);
}

Parser::Node Parser::variable() {
    expect(keyvar);
    const Node name = annotated(GNodeType::VarDecl);
    giveSlot(name);
    if (!at(Assign)) return terminated(name);

    const Token& assign = take();
    return terminated(nodeOf(GNodeType::AssignStm, assign, {name, expression()}));
}

Parser::Node Parser::method() {
    // Slots are numbered afresh for each method. In `function f(a, b) { c = a; }` the parameters
    // get 0 and 1, the write to `c` gives it 2, and slotCount ends as 3.
    slots_.clear();
    paths_.clear();
    expect(keyfunction);
    const Node node = nodeOf(GNodeType::FunDecl, expect(ident));

    const auto parameters = make<GNode>(GNodeType::Params);
    expect(LParent);
    if (!at(RParent)) {
        do {
            const Node parameter = annotated(GNodeType::VarID);
            giveSlot(parameter);
            parameters->addChild(parameter);
        } while (accept(COMMA));
    }
    expect(RParent);
    node->addChild(parameters);
    node->vartype = accept(Colon) ? take().word : "void";
    node->addChild(block());

    // Only now are all its variables known: a loop can read a name above the line that sets it.
    for (const Node& path : paths_) {
        // Only the first name of a path can be a variable: in `a.b.c` the rest are members. A name
        // without a slot is left for other lookup.
        const auto found = slots_.find(path->child(0).word().str());
        if (found != slots_.end()) path->slot = found->second;
    }
    node->slotCount = static_cast<int>(slots_.size());
    tree_.addMethod(node);
    return node;
}

Parser::Node Parser::annotated(GNodeType kind) {
    const Node name = nodeOf(kind, expect(ident));
    if (accept(Colon)) name->vartype = take().word;
    return name;
}

// Works in both lexer modes: `a.b.c` comes either as one identifier or as three joined by DOT
// marks.
std::string Parser::dottedName() {
    std::string name = expect(ident).word;
    while (accept(DOT)) name += "." + expect(ident).word;
    return name;
}

void Parser::giveSlot(const Node& name) {
    // The size is taken before the insertion, so a new name gets the next free number, and a name
    // seen before keeps the one it has.
    name->slot = slots_.try_emplace(name->word().str(), static_cast<int>(slots_.size())).first->second;
}

// Writing to a name that is found nowhere makes a local variable of it.
void Parser::noteWritten(const Node& path) {
    // Writing to `a.b` or `a[0]` changes a member, so it makes no variable.
    if (path->isSingleName) giveSlot(path->childs().front());
}

}  // namespace quorin
