#pragma once

#include <map>
#include <set>
#include <string>

#include "parse/GNode.h"

namespace quorin {

class Lex;

/// One parsed script class: its imports, fields and methods, and the name table that its instances share.
class GenTree final : public Object {
public:
    /// The class registry, by class name.
    static std::map<std::string, Ref<GenTree>, std::less<>> Branch;

    /// Whether a class of that name is registered, after looking in the script folder for one that is not.
    static bool hasScript(std::string_view name);

    GenTree();
    /// Parses a class text and registers the class. A syntax error throws, and registers nothing.
    void construct(std::string_view code = {});
    void construct(const Lex& lex);

    /// Reads loose code into this class, which gains its variables and functions. Gives the statements.
    Ref<GNode> declares(const Lex& lex);
    /// Reads one variable, function, block or statement.
    Ref<GNode> declare(const Lex& lex);

    /// A field or method replaces an earlier one of its name.
    void addField(const Ref<GNode>& declaration);
    void addMethod(const Ref<GNode>& method);
    /// Enters the last part of a dotted path in the name table, if the host defines the path.
    void bindImport(std::string_view path);

    /// The declarations, in the order written.
    std::vector<Ref<GNode>> fields() const;
    bool hasMethod(Key methodName) const { return motheds_->has(methodName); }
    /// Null when the class defines none.
    const GNode* method(Key methodName) const;
    /// The method that a name in a script stands for, which that node then remembers.
    const GNode* method(const GNode& nameNode) const {
        GNode::Memo& memo = nameNode.memo;
        if (memo.classStamp != stamp_) {
            memo.classStamp = stamp_;
            memo.method = method(nameNode.word());
        }
        return memo.method;
    }

    std::string toString() const;
    std::string toText() const override { return toString(); }
    Value getMember(Key member) override;
    bool hasMember(Key member) const override;

    /// Empty until the parser has read it.
    std::string name;
    std::string Package;
    std::set<std::string> imports;
    /// The name table: imported definitions, the default API and `_root`.
    const Ref<Record> API = make<Record>();

private:
    Value describe() const;

    Ref<Record> fields_ = make<Record>();
    Ref<Record> motheds_ = make<Record>();
    /// Differs for every class, and changes with its methods.
    uint64_t stamp_;
};

}  // namespace quorin
