/*
 * Parses expressions, one method for each level of binding: expression() calls logical(), which
 * goes down through comparison(), sum() and product() to operand(). Each level reads its operands
 * with the next tighter one, so the shape of the tree carries the precedence and brackets leave no
 * node of their own. Names end in path(), which records every path in `paths_` so that method()
 * can give it a slot later, and increments report their target through noteWritten().
 */
#include "parse/Nesting.h"
#include "parse/Parser.h"

namespace quorin {

using enum TokenType;

// Array and object literals are recognised only here, at the start of an expression, so they
// cannot be an operand of an operator unless bracketed.
Parser::Node Parser::expression() {
    const Nesting nesting;
    if (at(LBRACKET)) return arrayLiteral();
    return at(LBRACE) ? objectLiteral() : logical();
}

Parser::Node Parser::parenthesised() {
    expect(LParent);
    const Node inner = expression();
    expect(RParent);
    return inner;
}

Parser::Node Parser::arrayLiteral() {
    const auto node = make<GNode>(GNodeType::newArray);
    addList(*node, LBRACKET, RBRACKET);
    return node;
}

Parser::Node Parser::objectLiteral() {
    const auto node = make<GNode>(GNodeType::newObject);
    const auto entryEnds = [this] { return at(COMMA) || at(RBRACE); };
    expect(LBRACE);
    if (accept(RBRACE)) return node;
    do {
        // Children alternate between key and value. In `{a:1, b}` the key `b` has no value, so a
        // constant node fills its place and the pairs stay aligned.
        node->addChild(nodeOf(GNodeType::VarID, expect(ident)));
        if (!entryEnds()) expect(Colon);
        node->addChild(entryEnds() ? nodeOf(GNodeType::ConstID, Token{.value = ""}) : expression());
    } while (accept(COMMA));
    expect(RBRACE);
    return node;
}

// "&&" and "||" share a level and group to the right. Designer scripts are written to that.
Parser::Node Parser::logical() {
    return groupedRight(LOP, GNodeType::LOP, &Parser::comparison);
}

Parser::Node Parser::comparison() {
    return groupedRight(COP, GNodeType::COP, &Parser::sum);
}

Parser::Node Parser::groupedRight(TokenType type, GNodeType kind, Node (Parser::*tighter)()) {
    const Node left = (this->*tighter)();
    if (!at(type)) return left;
    // A chain of operators recurses once for each link without passing through expression(), so it
    // has to count its own levels.
    const Nesting nesting;
    const Token& op = take();
    // The right side takes in the rest of the chain: `a && b || c` becomes `a && (b || c)`.
    return nodeOf(kind, op, {left, groupedRight(type, kind, tighter)});
}

Parser::Node Parser::sum() {
    Node left = product();
    // product() has consumed every other MOP operator, so only `+` and `-` can be left here. The
    // loop groups to the left: `10 - 3 - 2` is `(10 - 3) - 2`.
    while (at(MOP)) {
        const Token& op = take();
        left = nodeOf(GNodeType::MOP, op, {left, product()});
    }
    return left;
}

// The bitwise operators and the shifts bind like "*".
Parser::Node Parser::product() {
    Node left = operand();
    // Shifts are taken here with `*`, so `1 + 2 << 3` is read as `1 + (2 << 3)`.
    while (at(MOP) && !at(MOP, "+") && !at(MOP, "-")) {
        const Token& op = take();
        left = nodeOf(GNodeType::MOP, op, {left, operand()});
    }
    return left;
}

Parser::Node Parser::operand() {
    if (at(constant)) return nodeOf(GNodeType::ConstID, take());
    if (at(LParent)) return parenthesised();
    if (at(keynew)) return creation();
    if (at(LOPNot)) return prefixed(GNodeType::LOPNot);
    if (at(MOP, "-")) return prefixed(GNodeType::Nagtive);
    if (at(INCREMENT)) return prefixed(GNodeType::PREINCREMENT);
    return pathOperand();
}

Parser::Node Parser::prefixed(GNodeType kind) {
    // Prefixes such as `!!!a` recurse through operand() alone, so the levels are counted here.
    const Nesting nesting;
    const Token& op = take();
    const Node inner = operand();
    if (kind == GNodeType::PREINCREMENT) noteWritten(inner);
    return nodeOf(kind, op, {inner});
}

Parser::Node Parser::creation() {
    const Node node = nodeOf(GNodeType::newClass, expect(keynew));
    const auto className = make<GNode>(GNodeType::VarID);
    // The dotted name is kept whole in one node and is not entered in `paths_`, so a class name
    // never gets a variable's slot.
    className->setWord(dottedName());
    node->addChild(className);
    addList(*node, LParent, RParent);
    return node;
}

Parser::Node Parser::pathOperand() {
    const Node name = path();
    if (at(LParent)) {
        const Node call = nodeOf(GNodeType::FunCall, {name});
        addList(*call, LParent, RParent);
        return call;
    }
    if (!at(INCREMENT)) return name;
    noteWritten(name);
    // The token is kept in the node, because `++` and `--` share one token type.
    return nodeOf(GNodeType::INCREMENT, take(), {name});
}

Parser::Node Parser::path() {
    const auto node = make<GNode>(GNodeType::IDENT);
    addNames(*node);
    while (true) {
        if (accept(DOT)) {
            addNames(*node);
        } else if (accept(LBRACKET)) {
            node->addChild(nodeOf(GNodeType::Index, {expression()}));
            node->hasIndex = true;
            expect(RBRACKET);
        } else {
            break;
        }
    }
    // Set only after all the steps are read, and before any caller passes the path to
    // noteWritten(). `a` has one step; `a.b[0]` has three, two names and an index.
    node->isSingleName = node->size() == 1;
    paths_.push_back(node);
    return node;
}

// In the lexer's dotted-name mode, one identifier holds several steps.
void Parser::addNames(GNode& path) {
    const Token& name = expect(ident);
    if (name.value.size() <= 1) return path.addChild(nodeOf(GNodeType::VarID, name));
    for (const Value& part : name.value.items()) {
        const Node step = nodeOf(GNodeType::VarID, name);
        step->setWord(part.view());
        path.addChild(step);
    }
}

void Parser::addList(GNode& owner, TokenType open, TokenType close) {
    expect(open);
    // An empty list adds no child, so the owner of `f()` has only its name, while `f(1)` has a
    // second child that holds the arguments.
    if (accept(close)) return;
    const auto list = make<GNode>(GNodeType::EXPS);
    do {
        list->addChild(expression());
    } while (accept(COMMA));
    expect(close);
    owner.addChild(list);
}

}  // namespace quorin
