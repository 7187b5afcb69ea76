#include "parser/DY.h"

#include <algorithm>

#include "parse/Nesting.h"
#include "parser/Evaluator.h"
#include "parser/Members.h"
#include "parser/Script.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

/// Whether `object` is an engine object, other than an instance, that lists `name` as a property it only
/// reports.
bool isReadOnlyOn(const Value& object, Key name) {
    if (!object.isObject() || DY::of(object)) return false;
    const Member* member = static_cast<const Object*>(object.identity())->findMember(name);
    return member && member->get && !member->set;
}

}  // namespace

void DY::construct(std::string_view clname, Args explist) {
    const Nesting nesting;
    const auto registered = GenTree::Branch.find(clname);
    if (registered == GenTree::Branch.end()) fail("脚本类={}尚未定义", clname);
    classname_ = clname;
    rootnode_ = registered->second;

    rootnode_->API->set("_root", Script::root());
    for (const auto& [name, value] : Script::defaults().entries()) rootnode_->API->setShared(name, value);

    for (const auto& declaration : rootnode_->fields()) {
        const bool hasInitialiser = declaration->gtype == GNodeType::AssignStm;
        const Value value = hasInitialiser ? getValue(declaration->child(1)) : Value(0);
        super_.set(declaration->name(), value);
    }
    if (rootnode_->hasMethod(classname_)) call(classname_, explist);
}

void DY::dispose() {
    super_ = Value::record();
    Object::dispose();
}

void DY::setSuper(const Value& object) {
    if (!object.isRecord() && !object.isObject()) fail("{}>SUPER {}>不能保存字段", classname_, object);
    std::vector<Text> names;
    for (const Text& name : fieldNames()) {
        // What the new object only reports, such as a count of children, stays its own.
        if (isReadOnlyOn(object, name)) continue;
        object.set(name, field(name));
        names.push_back(name);
    }
    movedFields_ = std::move(names);
    super_ = object;
}

std::vector<Text> DY::fieldNames() const {
    if (super_.isRecord()) return members::names(super_);

    // Every property of the super object is a field: those moved onto it, and the rest of what it lists, such
    // as another instance's fields or an engine object's properties, written since the move or never.
    std::vector<Text> names = movedFields_;
    const Nesting nesting;
    for (const Text& name : members::names(super_)) {
        if (std::ranges::find(names, name) == names.end()) names.push_back(name);
    }
    return names;
}

Value DY::callMember(Key name, Args arguments) {
    if (const SpecialName special = specialNameOf(name); isOwnMember(special)) {
        return ownMember(special).apply(arguments);
    }
    if (const GNode* method = rootnode_->method(name)) return call(method, name, arguments);

    const Value inherited = field(name);
    if (!inherited.isFunction()) fail("{}>SUPER {}>不存在此方法={}", classname_, super_, name);
    return inherited.apply(arguments);
}

Value DY::call(Key funcname, Args explist) {
    return call(rootnode_->method(funcname), funcname, explist);
}

Value DY::call(const GNode* method, Key funcname, Args explist) {
    try {
        const Nesting nesting;
        if (method) return Evaluator::runMethod(*this, *method, explist);

        const Value inherited = field(funcname);
        if (!inherited.isFunction()) fail("{}的方法:{} 未定义", classname_, funcname);
        return inherited.apply(explist);
    } catch (const std::exception& error) {
        fail("调用>{}类的{}{}出错>\r{}", classname_, funcname, members::joined(explist), error.what());
    }
}

Value DY::executeST(const GNode& node) {
    const Nesting nesting;
    Evaluator evaluator(*this, jumpstates_.back());
    evaluator.run(node);
    jumpstates_.back() = evaluator.pending();
    return evaluator.result();
}

Value DY::getValue(const GNode& node) {
    const Nesting nesting;
    return Evaluator(*this).evaluate(node);
}

void DY::pushstate() {
    jumpstates_.push_back(Pending::Nothing);
}

void DY::popstate() {
    jumpstates_.pop_back();
    if (jumpstates_.empty()) pushstate();
}

Value DY::ownMember(SpecialName name) {
    switch (name) {
        case SpecialName::Super: return super_;
        case SpecialName::RootNode: return rootnode_;
        case SpecialName::Call: return bind(&DY::callByName);
        case SpecialName::ExecuteST: return bind(&DY::executeST);
        case SpecialName::GetValue: return bind(&DY::getValue);
        case SpecialName::PushState: return bind(&DY::pushstate);
        case SpecialName::PopState: return bind(&DY::popstate);
        case SpecialName::ToString: return bind(&DY::toText);
        default: return {};
    }
}

Value DY::callByName(Key funcname, const Value& explist) {
    return call(funcname, fromValue<std::vector<Value>>(explist));
}

// A super object can be another instance, and so in the end this one: hence the `Nesting`s.

Value DY::inheritedMember(Key name) const {
    const Nesting nesting;
    return super_[name];
}

bool DY::hasField(Key name) const {
    const Nesting nesting;
    return super_.has(name);
}

void DY::setMember(Key name, const Value& value) {
    if (name == "_super") return setSuper(value);
    const Nesting nesting;
    super_.set(name, value);
}

Value DY::getMember(Key name) {
    const SpecialName special = specialNameOf(name);
    return isOwnMember(special) ? ownMember(special) : field(name);
}

bool DY::hasMember(Key name) const {
    return isOwnMember(specialNameOf(name)) || hasField(name);
}

}  // namespace quorin
