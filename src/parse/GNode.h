#pragma once

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "parse/Token.h"
#include "runtime/Object.h"

namespace quorin {

/// The kinds of syntax node, each with its children in order. Brackets mark a child that may be missing.
enum class GNodeType : uint8_t {
    Stms,          ///< statements
    FunDecl,       ///< Params, Stms
    Params,        ///< VarIDs
    VarDecl,       ///< none
    AssignStm,     ///< VarDecl or IDENT, value
    IfElseStm,     ///< ELSEIFs, [Stms]
    ELSEIF,        ///< condition, Stms
    ForStm,        ///< first statement, condition, update statement, Stms
    ForInStm,      ///< VarDecl, collection, Stms
    ForEACHStm,    ///< VarDecl, collection, Stms
    WhileStm,      ///< condition, Stms
    SWITCH,        ///< value, CASEs, [DEFAULT]
    CASE,          ///< value, statements
    DEFAULT,       ///< statements
    TRY,           ///< Stms, CATCH, [Stms]
    CATCH,         ///< VarID, Stms
    ReturnStm,     ///< [value]
    BREAK,         ///< none
    CONTINUE,      ///< none
    importStm,     ///< none
    IDENT,         ///< A name path: VarID, then a VarID or an Index for each step.
    VarID,         ///< none
    Index,         ///< value
    ConstID,       ///< none
    FunCall,       ///< IDENT, [EXPS]
    EXPS,          ///< values
    newClass,      ///< VarID, [EXPS]
    newArray,      ///< [EXPS]
    newObject,     ///< VarID and value by turns
    MOP,           ///< left, right
    COP,           ///< left, right
    LOP,           ///< left, right
    LOPNot,        ///< operand
    Nagtive,       ///< The operand of a unary minus.
    INCREMENT,     ///< The IDENT before a "++" or "--".
    PREINCREMENT,  ///< The operand after a "++" or "--".
};

std::string_view getName(GNodeType kind);

/// What an operator, an assignment or an increment computes. A plain "=" has `None`.
enum class Operator : uint8_t {
    None,
    Add,
    Subtract,
    Multiply,
    Divide,
    Remainder,
    BitAnd,
    BitOr,
    ShiftLeft,
    ShiftRight,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Is,
    As,
    In,
    And,
    Or,
};

/// The names that the interpreter treats specially.
enum class SpecialName : uint8_t {
    None,
    This,
    Trace,  ///< trace and output
    // From here on: the members that every script instance has of its own.
    Super,
    RootNode,
    Call,
    ExecuteST,
    GetValue,
    PushState,
    PopState,
    ToString,
};

SpecialName specialNameOf(Key name);
constexpr bool isOwnMember(SpecialName name) {
    return name >= SpecialName::Super;
}

/// A node of a script's syntax tree, with what the parser has worked out for running it.
class GNode final : public Object {
public:
    static constexpr int kNoSlot = -1;

    /// What a name meant when it was last used, so that it is not looked up again.
    struct Memo {
        const std::type_info* hostType = nullptr;
        const Member* hostMember = nullptr;
        uint64_t classStamp = 0;
        const GNode* method = nullptr;
    };

    explicit GNode(GNodeType kind, std::optional<Token> source = std::nullopt);

    GNodeType nodeType() const { return gtype; }
    Value value() const { return token ? token->value : Value(); }
    int line() const { return token ? token->line : 0; }
    /// The token's word; for an assignment, the name of its target.
    std::string name() const;
    /// The node's name, operator, dotted class name or import path.
    const Text& word() const { return word_; }
    void setWord(std::string_view word);

    size_t size() const { return childs_.size(); }
    const GNode& child(size_t index) const { return *childs_[index].get(); }
    const std::vector<Ref<GNode>>& childs() const { return childs_; }
    /// Throws when the tree would grow too tall to be walked.
    void addChild(Ref<GNode> node);

    /// The subtree, a line for each node.
    std::string toString() const;
    std::string toText() const override { return toString(); }

    const GNodeType gtype;
    Operator op = Operator::None;
    SpecialName special = SpecialName::None;
    /// Of a name path: it has no steps; some step is in square brackets.
    bool isSingleName = false;
    bool hasIndex = false;
    /// Where the running method keeps the local variable of this name, or of this path's first name.
    int slot = kNoSlot;
    /// Of a method: how many local variables it can have.
    int slotCount = 0;
    mutable Memo memo;
    const std::optional<Token> token;

    /// The type annotation and the visibility are recorded, and never acted on.
    std::string vartype = "dynamic";
    std::string vis = "protected";

private:
    void dump(std::string& out, size_t depth) const;

    Text word_;
    std::vector<Ref<GNode>> childs_;
    int height_ = 1;
};

}  // namespace quorin
