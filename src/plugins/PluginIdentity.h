#pragma once

#include <string_view>

#include "runtime/ClassInfo.h"

namespace quorin {

/// What a plugin tells a host that lists modules, such as the designer tool. The game itself never asks.
struct PluginIdentity {
    std::string_view id;
    std::string_view version;
    std::string_view name;
    /// A word on what is new; none when empty.
    std::string_view tip = {};
    /// The host must restart after installing it.
    bool needsRestart = false;
    /// The plugin lists a `getIco` of its own; the others answer that they have no icon.
    bool hasOwnIco = false;
};

/// Lists a plugin's entry class: its `init`, its identity, and the set-up operations, which none of ours
/// needs.
template <class Plugin>
ClassTable<Plugin> definePlugin(std::string_view className, PluginIdentity identity) {
    const auto answer = [](Value value) { return [value](Plugin&) { return value; }; };
    const auto nothing = [](Plugin&) {};
    auto table = defineClass<Plugin>(className);
    if (!identity.hasOwnIco) table.method("getIco", answer(nullptr));
    return table.method("init", &Plugin::init)
        .method("getID", answer(identity.id))
        .method("getVersion", answer(identity.version))
        .method("getName", answer(identity.name))
        .method("getTip", answer(identity.tip.empty() ? Value(nullptr) : Value(identity.tip)))
        .method("getInfo",
                answer(identity.needsRestart ? Value::record({{"restart", true}}) : Value(nullptr)))
        .method("setupInit", answer(false))
        .method("setupDisplayObjectContainer", nothing)
        .method("setSetupWindow", nothing)
        .method("dispose", &Plugin::dispose);
}

}  // namespace quorin
