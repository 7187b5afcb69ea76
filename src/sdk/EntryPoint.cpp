#include "sdk/EntryPoint.h"

#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"

namespace quorin::launcher {
namespace {

/// An operation that only passes its arguments on.
struct Operation {
    Key name;
    Key callName;
    /// A letter for each argument: t a text, e a text that is empty unless given, i a whole number, b a flag,
    /// j anything, as JSON text.
    std::string_view forms;
};

constexpr Operation kOperations[] = {
    {"forceQuit", "forcequit", ""},
    {"checkPay", "checkpay", ""},
    {"payEnd", "payend", "t"},
    {"login", "login", ""},
    {"setFloatView", "floatview", "b"},
    {"logout", "logout", ""},
    {"exitGame", "exitgame", ""},
    {"updateAccount", "updateaccount", ""},
    {"setTokenToSDK", "settoken", "t"},
    {"level", "level", "ite"},
    {"buyVirtualCurrency", "buyvc", "tititt"},
    {"buttonClick", "buttonclick", "t"},
    {"buyGift", "buygift", "ttitt"},
    {"buyVirtualItemsByVC", "buyvibyvc", "tit"},
    {"custumEvent", "custumevent", "tj"},
    {"exchangeVCbyVC", "exchangevcbyvc", "titi"},
    {"exchangeVCbyVI", "exchangevcbyvi", "jti"},
    {"exchangeVIbyVI", "exchangevibyvi", "jj"},
    {"openGift", "opengift", "tjj"},
    {"sysGiveVC", "sysgivevc", "ti"},
    {"sysGiveVI", "sysgivevi", "j"},
    {"GetCompleteOrder", "getcompleteorder", ""},
};

constexpr Operation kUsualPay = {"pay", "pay", "ttttttte"};

Value inForm(char form, const Value& argument) {
    switch (form) {
        case 'e': return argument.str();
        case 'i': return argument.toInt();
        case 'b': return argument.truthy();
        case 'j': return json::stringify(argument);
        default: return argument.maybeText();
    }
}

Value perform(const Operation& operation, EntryPoint& bridge, Args given) {
    std::vector<Value> arguments;
    for (const char form : operation.forms) {
        arguments.push_back(
            inForm(form, arguments.size() < given.size() ? given[arguments.size()] : Value()));
    }
    return bridge.context()->call(operation.callName, arguments);
}

/// Some channels' SDKs have an argument list of their own, which goes through as it is.
Value pay(EntryPoint& bridge, Args given) {
    const size_t usual = kUsualPay.forms.size();
    if (given.size() == usual || given.size() == usual - 1) return perform(kUsualPay, bridge, given);
    return bridge.context()->call(kUsualPay.callName, given);
}

ClassTable<EntryPoint> listMembers() {
    auto table = defineClass<EntryPoint, EventDispatcher>(EntryPoint::kClassName)
                     .staticFunction("Instance", EntryPoint::Instance)
                     .method("initExtensionID", &EntryPoint::initExtensionID)
                     .method("initSDK", &EntryPoint::initSDK, {false, true})
                     .method("setUserInfo", &EntryPoint::setUserInfo)
                     .method(kUsualPay.name, pay)
                     .method("CurrencyFunc", &EntryPoint::CurrencyFunc);
    for (const Operation& operation : kOperations) {
        table.method(operation.name,
                     [&operation](EntryPoint& self, Args given) { return perform(operation, self, given); });
    }
    return table;
}

const auto kClass = listMembers();

}  // namespace

Ref<EntryPoint> EntryPoint::Instance() {
    static const auto instance = make<EntryPoint>();
    return instance;
}

void EntryPoint::initExtensionID(const MaybeText& id) {
    context_ = ClassInfo::find(id.value_or(std::string(EXTENSION_ID)))->createAs<ExtensionContext>();
    context_->onStatus = bind(&EntryPoint::relayStatus);
}

void EntryPoint::relayStatus(const Value& status) {
    dispatchEvent(make<KeyValueEvent>(KeyValueEvent::StatusEvent.view(), status));
}

void EntryPoint::initSDK(bool isDebug, bool isGuest) {
    CurrencyFunc("initsdk", Value::list({isDebug, isGuest}));
}

void EntryPoint::setUserInfo(const Value& id, const Value& roleName, const Value& gameService) {
    CurrencyFunc(
        "setuserinfo",
        json::stringify(Value::record({{"id", id}, {"roleName", roleName}, {"gameService", gameService}})));
}

Value EntryPoint::CurrencyFunc(Key funcName, const Value& params) {
    if (params.isList()) return context_->call(funcName, params.as<List>()->snapshot());
    return context_->call(funcName, std::vector<Value>{params.textOr("null")});
}

}  // namespace quorin::launcher
