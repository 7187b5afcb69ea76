#pragma once

#include <string>
#include <vector>

#include "parse/GenTree.h"

namespace quorin {

/// What stops the statements that follow: a jump, or a return.
enum class Pending : uint8_t { Nothing, Break, Continue, Return };

/// A live object of a script class. Hosts read, write and call its members by name, inside a guard.
class DY final : public Object {
public:
    static constexpr std::string_view kDefaultClass = "__DY";

    /// The instance that a value holds, or null.
    static DY* of(const Value& value) {
        const Counted* const target = value.isObject() ? value.identity() : nullptr;
        return target && typeid(*target) == typeid(DY) ? static_cast<DY*>(value.identity()) : nullptr;
    }

    /// Sets up the fields and runs the constructor. Throws when the class is not registered.
    void construct(std::string_view clname = kDefaultClass, Args explist = {});
    /// Lets go of the fields, which often lead back here through a method kept as a value. This is not the
    /// script's own `dispose` method; `callMember` runs that.
    void dispose() override;

    /// The class. Its `hasMethod` tells whether a hook is there to be called.
    GenTree& rootnode() const { return *rootnode_.get(); }
    /// The object that holds the fields: a record, until a script extends something else.
    const Value& super() const { return super_; }
    /// Moves the fields onto `object`, which has to accept them.
    void setSuper(const Value& object);
    std::vector<Text> fieldNames() const;

    /// How a host calls by name: an own member, else the class's method, else the super object's function.
    Value callMember(Key name, Args arguments = {});
    /// Runs the class's method, else the super object's function. An error gains a line on this call.
    Value call(Key funcname, Args explist = {});
    /// `call` with the method already looked up; null when the class has none of that name.
    Value call(const GNode* method, Key funcname, Args explist);

    /// These two work outside any method, so their variables are fields. A jump or return that the statement
    /// leaves pending cuts later statement lists short, until its slot is popped.
    Value executeST(const GNode& node);
    Value getValue(const GNode& node);
    void pushstate();
    void popstate();

    Value ownMember(SpecialName name);
    /// A field's value; undefined when there is none.
    Value field(Key name) const {
        const Record* const fields = super_.peek<Record>();
        return fields ? fields->get(name) : inheritedMember(name);
    }
    bool hasField(Key name) const;

    Value getMember(Key name) override;
    void setMember(Key name, const Value& value) override;
    bool hasMember(Key name) const override;
    std::string toText() const override { return classname_; }

private:
    Value inheritedMember(Key name) const;
    Value callByName(Key funcname, const Value& explist);

    std::string classname_;
    Ref<GenTree> rootnode_;
    Value super_ = Value::record();
    /// The fields that were moved onto a super object, whose other members are its own affair.
    std::vector<Text> movedFields_;
    std::vector<Pending> jumpstates_ = {Pending::Nothing};
};

}  // namespace quorin
