#pragma once

#include "runtime/Event.h"
#include "sdk/ExtensionContext.h"

namespace quorin::launcher {

/// A status event of the store SDK; its datum is {code, level}.
class KeyValueEvent : public Event {
public:
    static constexpr Key StatusEvent = "StatusEvent";

    KeyValueEvent(std::string_view type, Value context, bool bubbles = false)
        : Event(type, bubbles, std::move(context)) {}
};

/// The one door to the sales channel's store, login and payment SDK. The game reaches its operations by name;
/// each is one call of the native extension, and what that throws reaches the caller.
class EntryPoint : public EventDispatcher {
public:
    static constexpr std::string_view kClassName = "com.penwick.ane.EntryPoint";
    static constexpr std::string_view EXTENSION_ID = "com.velkor.game";

    static Ref<EntryPoint> Instance();

    void construct() { initExtensionID(); }
    void initExtensionID(const MaybeText& id = {});
    const Ref<ExtensionContext>& context() const { return context_; }

    void initSDK(bool isDebug = false, bool isGuest = true);
    void setUserInfo(const Value& id, const Value& roleName, const Value& gameService);
    /// Any call by its name: with the items of `params` when that is a list, and else with its text.
    Value CurrencyFunc(Key funcName, const Value& params);

private:
    void relayStatus(const Value& status);

    Ref<ExtensionContext> context_;
};

}  // namespace quorin::launcher
