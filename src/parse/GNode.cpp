#include "parse/GNode.h"

#include <algorithm>

#include "parse/Nesting.h"

namespace quorin {
namespace {

/// A chain such as a + b + c + ... is read in a loop but walked by recursion.
constexpr int kTallestTree = 1000;

constexpr std::string_view kKindNames[] = {
    "Stms",      "FunDecl",    "Params",    "VarDecl",      "AssignStm", "IfElseStm", "ELSEIF", "ForStm",
    "ForInStm",  "ForEACHStm", "WhileStm",  "SWITCH",       "CASE",      "DEFAULT",   "TRY",    "CATCH",
    "ReturnStm", "BREAK",      "CONTINUE",  "importStm",    "IDENT",     "VarID",     "Index",  "ConstID",
    "FunCall",   "EXPS",       "newClass",  "newArray",     "newObject", "MOP",       "COP",    "LOP",
    "LOPNot",    "Nagtive",    "INCREMENT", "PREINCREMENT",
};
static_assert(std::size(kKindNames) == static_cast<size_t>(GNodeType::PREINCREMENT) + 1);

Operator operatorOf(const Token& token) {
    using enum Operator;
    static constexpr std::pair<std::string_view, Operator> kOperators[] = {
        {"+", Add},        {"+=", Add},
        {"++", Add},       {"-", Subtract},
        {"-=", Subtract},  {"--", Subtract},
        {"*", Multiply},   {"*=", Multiply},
        {"/", Divide},     {"/=", Divide},
        {"%", Remainder},  {"%=", Remainder},
        {"&", BitAnd},     {"|", BitOr},
        {"<<", ShiftLeft}, {">>", ShiftRight},
        {"==", Equal},     {"!=", NotEqual},
        {"<", Less},       {"<=", LessOrEqual},
        {">", Greater},    {">=", GreaterOrEqual},
        {"is", Is},        {"instanceof", Is},
        {"as", As},        {"in", In},
        {"&&", And},       {"||", Or},
    };
    if (token.type == TokenType::constant || token.type == TokenType::ident) return None;
    for (const auto& [spelling, op] : kOperators) {
        if (spelling == token.word) return op;
    }
    return None;
}

}  // namespace

std::string_view getName(GNodeType kind) {
    return kKindNames[static_cast<size_t>(kind)];
}

SpecialName specialNameOf(Key name) {
    using enum SpecialName;
    static constexpr std::pair<Key, SpecialName> kNames[] = {
        {Key("this"), This},           {Key("trace"), Trace},        {Key("output"), Trace},
        {Key("_super"), Super},        {Key("_rootnode"), RootNode}, {Key("call"), Call},
        {Key("executeST"), ExecuteST}, {Key("getValue"), GetValue},  {Key("pushstate"), PushState},
        {Key("popstate"), PopState},   {Key("toString"), ToString},
    };
    for (const auto& [spelling, special] : kNames) {
        if (spelling == name) return special;
    }
    return None;
}

GNode::GNode(GNodeType kind, std::optional<Token> source)
    : Object(Freed::AtOnce), gtype(kind), token(std::move(source)) {
    if (!token) return;
    setWord(token->word);
    op = operatorOf(*token);
}

std::string GNode::name() const {
    if (gtype == GNodeType::AssignStm) return child(0).name();
    return token ? token->word : "";
}

void GNode::setWord(std::string_view word) {
    word_ = Text(word);
    special = specialNameOf(word_);
}

void GNode::addChild(Ref<GNode> node) {
    height_ = std::max(height_, node->height_ + 1);
    if (height_ > kTallestTree) Nesting::failTooDeep();
    childs_.push_back(std::move(node));
}

std::string GNode::toString() const {
    std::string out;
    dump(out, 0);
    return out;
}

void GNode::dump(std::string& out, size_t depth) const {
    out.append(depth * 2, ' ');
    if (gtype == GNodeType::VarDecl || gtype == GNodeType::FunDecl) out += vis + " " + vartype + " ";
    out += getName(gtype);
    if (token) out += " " + token->value.toText();
    out += '\n';
    for (const auto& node : childs_) node->dump(out, depth + 1);
}

}  // namespace quorin
