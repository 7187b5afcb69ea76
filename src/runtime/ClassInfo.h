#pragma once

#include <deque>
#include <functional>
#include <typeinfo>

#include "runtime/Object.h"

namespace quorin {

/// One entry of a class's table: a property (`get`, and `set` unless it is read-only) or a method (`call`).
struct Member {
    /// The property's value, or the method bound to `self`.
    Value read(Object& self) const;
    /// Throws unless this is a writable property.
    void write(Object& self, const Value& value) const;

    Text name;
    std::function<Value(Object& self)> get;
    std::function<void(Object& self, const Value& value)> set;
    std::function<Value(Object& self, Args arguments)> call;
};

/// A class as data and scripts know it: found by qualified name, it makes instances, and its own members are
/// the class's static ones. Tables are written with `defineClass` and `defineStatics`.
class ClassInfo final : public Object {
public:
    /// By qualified name, "game.ZGameSprite" or "game::ZGameSprite"; null when there is none.
    static Ref<ClassInfo> find(std::string_view qualifiedName);
    /// By the name's last segment; the class that was defined first wins.
    static Ref<ClassInfo> findShort(std::string_view shortName);
    /// All that is listed for an object, the inherited members too, in the order of their names.
    static std::vector<const Member*> membersOf(const Object& object);

    const std::string& name() const { return name_; }
    std::string shortName() const;
    bool isInstance(const Value& value) const;
    bool canCreate() const { return static_cast<bool>(factory_); }
    /// Throws for a class whose table lists no constructor.
    Value create(Args arguments = {}) const;
    /// A new instance; throws when it is no `T`.
    template <class T, class... Arguments>
    Ref<T> createAs(Arguments&&... arguments) const {
        const Value values[] = {Value(std::forward<Arguments>(arguments))..., Value()};
        return fromValue<Ref<T>>(create(Args(values, sizeof...(Arguments))));
    }

    Value getMember(Key name) override;
    void setMember(Key name, const Value& value) override;
    bool hasMember(Key name) const override;
    std::string toText() const override;

private:
    friend class Object;
    friend class ClassRegistry;
    template <class T>
    friend class ClassTable;

    using InstanceTest = bool (*)(const Object&);

    static ClassInfo& define(std::string_view name, const std::type_info& type, const std::type_info& base,
                             InstanceTest isInstance);
    void addProperty(Key name, decltype(Member::get) get, decltype(Member::set) set);
    void addMethod(Key name, decltype(Member::call) call, std::vector<Value> defaults);
    void addStatic(Key name, Function get, Function set);
    void addConstant(Key name, Value value);
    const Member* findStatic(Key name) const;

    std::string name_;
    const std::type_info* type_ = nullptr;
    const std::type_info* base_ = nullptr;
    InstanceTest isInstance_ = nullptr;
    Function factory_;
    std::deque<Member> members_;
    std::deque<Member> statics_;
};

/// Lists what a class offers by name. Write one beside the class's code:
///
///     const auto kClass = defineClass<Torch, ZClip>("game.Torch")
///                             .constructor<Value, std::string>({{}, "root"})
///                             .property("fuel", &Torch::fuel, &Torch::setFuel)
///                             .field("isLit", &Torch::isLit)
///                             .method("flare", &Torch::flare);
///
/// Members of the base classes' tables are inherited. Wherever a method goes, a lambda whose first parameter
/// is `T&` will do too. `defaults` are as in `Function::withDefaults`. Defining a name again adds to its
/// table.
template <class T>
class ClassTable {
public:
    ClassTable(std::string_view name, const std::type_info& base)
        : info_(&ClassInfo::define(name, typeid(T), base, &isInstance)) {}

    /// Lets data create the class with `make<T>(Parameters...)`.
    template <class... Parameters>
    ClassTable& constructor(std::vector<Value> defaults = {}) {
        return factory([](Parameters... parameters) { return make<T>(std::move(parameters)...); },
                       std::move(defaults));
    }
    ClassTable& factory(const Function& create, std::vector<Value> defaults = {}) {
        info_->factory_ = defaults.empty() ? create : create.withDefaults(std::move(defaults));
        return *this;
    }

    /// A plain member; a const one is read-only.
    template <class Type, class Owner>
    ClassTable& field(Key name, Type Owner::*field) {
        decltype(Member::set) set;
        if constexpr (!std::is_const_v<Type>) {
            set = [field](Object& self, const Value& value) { cast(self).*field = fromValue<Type>(value); };
        }
        info_->addProperty(
            name, [field](Object& self) { return Value(cast(self).*field); }, std::move(set));
        return *this;
    }

    template <class Getter>
    ClassTable& property(Key name, Getter getter) {
        info_->addProperty(
            name, [getter](Object& self) { return invoke(getter, self, {}); }, nullptr);
        return *this;
    }
    template <class Getter, class Setter>
    ClassTable& property(Key name, Getter getter, Setter setter) {
        info_->addProperty(
            name, [getter](Object& self) { return invoke(getter, self, {}); },
            [setter](Object& self, const Value& value) { invoke(setter, self, Args(&value, 1)); });
        return *this;
    }

    template <class Method>
    ClassTable& method(Key name, Method method, std::vector<Value> defaults = {}) {
        info_->addMethod(
            name, [method](Object& self, Args arguments) { return invoke(method, self, arguments); },
            std::move(defaults));
        return *this;
    }

    template <class Type>
    ClassTable& staticField(Key name, Type* variable) {
        return staticProperty(
            name, [variable] { return Value(*variable); },
            [variable](Type value) { *variable = std::move(value); });
    }
    ClassTable& staticProperty(Key name, Function get, Function set = nullptr) {
        info_->addStatic(name, std::move(get), std::move(set));
        return *this;
    }
    ClassTable& staticFunction(Key name, const Function& function, std::vector<Value> defaults = {}) {
        return constant(name, defaults.empty() ? function : function.withDefaults(std::move(defaults)));
    }
    ClassTable& constant(Key name, Value value) {
        info_->addConstant(name, std::move(value));
        return *this;
    }

    // A table is kept in a constant only so that it is written when its module loads.
    ~ClassTable() {}

private:
    static T& cast(Object& self) { return static_cast<T&>(self); }
    static bool isInstance(const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; }

    template <class Code>
    static Value invoke(const Code& code, Object& self, Args arguments) {
        if constexpr (std::is_member_function_pointer_v<Code>) {
            using Caller = detail::CallerFor<Code>;
            return Caller::method(cast(self), code, arguments, typename Caller::Indices());
        } else {
            return invokeWithSelf(code, cast(self), arguments, detail::CallerFor<Code>());
        }
    }

    template <class Code, class Result, class Self, class... Parameters>
    static Value invokeWithSelf(const Code& code, T& self, Args arguments,
                                detail::Caller<Result, Self, Parameters...>) {
        auto bound = [&](Parameters... parameters) -> Result {
            return code(self, std::forward<Parameters>(parameters)...);
        };
        return detail::Caller<Result, Parameters...>::plain(bound, arguments,
                                                            std::index_sequence_for<Parameters...>());
    }

    ClassInfo* info_;
};

/// `Base` is the nearest base class that has a table of its own.
template <class T, class Base = Object>
ClassTable<T> defineClass(std::string_view qualifiedName) {
    static_assert(std::is_base_of_v<Base, T>);
    return ClassTable<T>(qualifiedName, typeid(Base));
}

/// The class of which nothing is an instance.
class NoInstances final : public Object {};

/// The table of a namespace such as `Util`: a class with static members only.
inline ClassTable<NoInstances> defineStatics(std::string_view qualifiedName) {
    return defineClass<NoInstances>(qualifiedName);
}

}  // namespace quorin
