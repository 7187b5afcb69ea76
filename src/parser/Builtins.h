#pragma once

#include "runtime/Function.h"

/// The script language's own library: its classes, its functions, and the methods of plain values.
namespace quorin::builtins {

// Classes and functions (Builtins.cpp).

/// The record of the names that every script can use without an import.
const Value& defaultApi();
/// The built-in class or function of that name, else the engine class; undefined when there is none.
Value definition(Key name);
Value engineClass(Key name);

/// False when `type` is no class, as the name of a script class is not.
bool isInstance(const Value& value, const Value& type);
/// Throws when `type` is no class that can be constructed.
Value create(const Value& type, Args arguments);
/// A function as it is, and a class such as `int` as its conversion; otherwise null.
Function asFunction(const Value& value);

// Methods of texts, numbers, lists, records and functions (BuiltinMethods.cpp).

using Method = Value (*)(const Value& self, Args arguments);

/// Null when values of that kind have no such method.
Method findMethod(const Value& self, Key name);
Value callMethod(Method method, const Value& self, Args arguments);
/// The method as a function value, or undefined.
Value boundMethod(const Value& self, Key name);

}  // namespace quorin::builtins
