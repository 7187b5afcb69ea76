/*
 * Keeps the run-time tables that let classes and members be found by name. ClassInfo::define finds
 * or adds a table and empties the cache, and the add functions then fill that table. The first
 * lookup on an object merges the tables that apply to it, from base to derived, and caches the
 * result for its C++ type; later lookups read the cache. Adding a member does not empty the cache,
 * so a table must be filled before an object of its type is first looked up.
 */
#include "runtime/ClassInfo.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/Strings.h"

namespace quorin {
namespace {

struct KeyHash {
    size_t operator()(Key key) const { return key.hash(); }
};

/// A listed method together with the object that it was read from.
class BoundMember final : public Callable {
public:
    BoundMember(Object& self, const Member& member) : self_(&self), member_(member) {
        // Each read of a method makes a new BoundMember, so the object and the member are given as
        // its identity; two reads of the same method can then be recognised as the same function.
        identifyAs(self_.counted(), &member);
    }
    Value call(Args arguments) override { return member_.call(*self_, arguments); }

private:
    // Counted, so the object lives at least as long as a method value that was read from it.
    Ref<Object> self_;
    // A plain reference: the Member must stay at its address while bound methods exist.
    const Member& member_;
};

}  // namespace

/// Every table that was written, and for each C++ type the merger of the tables that apply to it.
class ClassRegistry {
public:
    struct Merged {
        // The most derived table that applies; null when none does.
        ClassInfo* nearest = nullptr;
        std::unordered_map<Key, const Member*, KeyHash> members;
    };

    // Never destroyed: its tables hold code of modules that may be gone when the process ends.
    static ClassRegistry& get() {
        static auto* registry = new ClassRegistry;
        return *registry;
    }

    // Searches in the order in which the tables were added, so the earliest match wins.
    template <class Test>
    ClassInfo* first(Test test) const {
        const auto found = std::ranges::find_if(classes_, [&](const auto& info) { return test(*info); });
        return found == classes_.end() ? nullptr : found->get();
    }

    ClassInfo* named(Key name) const {
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : found->second;
    }

    ClassInfo& add(std::string_view name) {
        ClassInfo& info = *classes_.emplace_back(make<ClassInfo>());
        info.name_ = name;
        // The name is stored before this line because the map key is made from the table's own
        // copy, not from the argument. The Ref in classes_ keeps the table at its address when the
        // vector grows.
        byName_.emplace(info.name_, &info);
        return info;
    }

    // Drops everything, since a new or changed table may apply to types that were merged before.
    void tablesChanged() { merged_.clear(); }

    const Merged& mergedFor(const Object& object) {
        // typeid gives the dynamic type, so a derived object seen through an Object reference gets
        // its own entry. The returned reference holds until the next tablesChanged.
        const auto [entry, isNew] = merged_.try_emplace(&typeid(object));
        if (isNew) entry->second = merge(object);
        return entry->second;
    }

    ClassInfo* baseOf(const ClassInfo& info) const {
        // A class that names itself as its base is a root. Without this test depthOf would recurse
        // forever.
        if (*info.base_ == *info.type_) return nullptr;
        return first([&](const ClassInfo& other) { return *other.type_ == *info.base_; });
    }

private:
    // With A a root, B listed on A and C on B, the depths are 0, 1 and 2. A class whose base has
    // no table counts as 0 too.
    int depthOf(const ClassInfo& info) const {
        const ClassInfo* base = baseOf(info);
        return base ? depthOf(*base) + 1 : 0;
    }

    Merged merge(const Object& object) const {
        std::vector<std::pair<int, ClassInfo*>> tables;
        for (const auto& info : classes_) {
            if (info->isInstance_(object)) tables.emplace_back(depthOf(*info), info.get());
        }
        // Bases come first. The sort is stable, so tables of equal depth keep the order in which
        // they were added.
        std::ranges::stable_sort(tables, {}, [](const auto& table) { return table.first; });

        Merged merged;
        for (const auto& [depth, info] : tables) {
            merged.nearest = info;
            // A later table replaces an earlier entry: if a base of depth 0 and a derived class of
            // depth 1 both list "init", the derived one stays.
            for (const Member& member : info->members_)
                merged.members.insert_or_assign(member.name.key(), &member);
        }
        return merged;
    }

    std::vector<Ref<ClassInfo>> classes_;
    std::unordered_map<Key, ClassInfo*, KeyHash> byName_;
    std::unordered_map<const std::type_info*, Merged> merged_;
};

Value Member::read(Object& self) const {
    // A member with a call is a method and is handed out bound to the object; otherwise its getter
    // must be set.
    return call ? Value(make<BoundMember>(self, *this)) : get(self);
}

void Member::write(Object& self, const Value& value) const {
    if (!set) fail("member \"{}\" of {} is read-only", name, self.toText());
    set(self, value);
}

const Member* Object::findMember(Key name) const {
    const auto& members = ClassRegistry::get().mergedFor(*this).members;
    const auto found = members.find(name);
    return found == members.end() ? nullptr : found->second;
}

Ref<ClassInfo> Object::classInfo() const {
    return ClassRegistry::get().mergedFor(*this).nearest;
}

Ref<ClassInfo> ClassInfo::find(std::string_view qualifiedName) {
    // Restarts with "a.B" for "a::B"; no "::" is left then, so this happens once. The full name is
    // tried below before the package is cut off.
    if (text::contains(qualifiedName, "::")) return find(text::replaceAll(qualifiedName, "::", "."));
    if (auto found = ClassRegistry::get().named(qualifiedName)) return found;

    // Data and scripts write the engine's package in full, while most classes are listed without it.
    constexpr std::string_view kPackage = "com.velkor.quorin.";
    if (!qualifiedName.starts_with(kPackage)) return nullptr;
    return ClassRegistry::get().named(qualifiedName.substr(kPackage.size()));
}

Ref<ClassInfo> ClassInfo::findShort(std::string_view shortName) {
    return ClassRegistry::get().first([&](const ClassInfo& info) { return info.shortName() == shortName; });
}

std::vector<const Member*> ClassInfo::membersOf(const Object& object) {
    std::vector<const Member*> members;
    for (const auto& [name, member] : ClassRegistry::get().mergedFor(object).members)
        members.push_back(member);
    // The merged map has no defined order, so sorting by name gives callers a stable list.
    std::ranges::sort(members, {}, [](const Member* member) { return member->name.view(); });
    return members;
}

ClassInfo& ClassInfo::define(std::string_view name, const std::type_info& type, const std::type_info& base,
                             InstanceTest isInstance) {
    // Uses find, so a class defined again, with or without the package, extends its existing table
    // and keeps its earlier members.
    const auto known = find(name);
    ClassInfo& info = known ? *known : ClassRegistry::get().add(name);
    info.type_ = &type;
    // A repeated definition that gives just Object as its base does not overwrite a more exact
    // base stated before.
    if (!info.base_ || base != typeid(Object)) info.base_ = &base;
    info.isInstance_ = isInstance;
    ClassRegistry::get().tablesChanged();
    return info;
}

std::string ClassInfo::shortName() const {
    return text::afterLast(name_, ".");
}

bool ClassInfo::isInstance(const Value& value) const {
    return value.isObject() && isInstance_(*value.peek<Object>());
}

Value ClassInfo::create(Args arguments) const {
    if (!factory_) fail("{} cannot be created by name", name_);
    return factory_.apply(arguments);
}

Value ClassInfo::getMember(Key name) {
    const Member* member = findStatic(name);
    // Reading an unknown static gives an empty Value, while writing one in setMember fails.
    return member ? member->read(*this) : Value();
}

void ClassInfo::setMember(Key name, const Value& value) {
    const Member* member = findStatic(name);
    if (!member) fail("{} has no static member \"{}\"", name_, name);
    member->write(*this, value);
}

bool ClassInfo::hasMember(Key name) const {
    return findStatic(name) != nullptr;
}

std::string ClassInfo::toText() const {
    return "[class " + shortName() + "]";
}

void ClassInfo::addProperty(Key name, decltype(Member::get) get, decltype(Member::set) set) {
    // An empty set makes the property read-only, since Member::write fails without one.
    members_.push_back({.name = Text::of(name), .get = std::move(get), .set = std::move(set)});
}

void ClassInfo::addMethod(Key name, decltype(Member::call) call, std::vector<Value> defaults) {
    // The defaults move into the wrapper, so they live as long as the method; a method without
    // defaults is stored unwrapped.
    if (!defaults.empty()) {
        call = [call = std::move(call), defaults = std::move(defaults)](Object& self, Args given) {
            return call(self, detail::withDefaults(given, defaults));
        };
    }
    members_.push_back({.name = Text::of(name), .call = std::move(call)});
}

void ClassInfo::addStatic(Key name, Function get, Function set) {
    Member member{.name = Text::of(name), .get = [get](Object&) { return get(); }};
    if (set) member.set = [set](Object&, const Value& value) { set(value); };
    // Put in front because findStatic takes the first match: a static defined again under the same
    // name hides the older one.
    statics_.push_front(std::move(member));
}

void ClassInfo::addConstant(Key name, Value value) {
    statics_.push_front({.name = Text::of(name), .get = [value](Object&) { return value; }});
}

const Member* ClassInfo::findStatic(Key name) const {
    const auto found =
        std::ranges::find_if(statics_, [&](const Member& member) { return member.name.key() == name; });
    return found == statics_.end() ? nullptr : &*found;
}

}  // namespace quorin
