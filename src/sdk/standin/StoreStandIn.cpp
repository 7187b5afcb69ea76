#include "sdk/standin/StoreStandIn.h"

#include "platform/net/Http.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "sdk/EntryPoint.h"
#include "sdk/NativeKey.h"
#include "sdk/standin/Recorder.h"

namespace quorin::launcher {
namespace {

// Places among the usual arguments of "pay".
constexpr size_t kPayAmount = 0;
constexpr size_t kPayOrderId = 1;
constexpr size_t kPayNoticeAddress = 3;
constexpr size_t kPayProductId = 5;
constexpr size_t kPayParams = 7;

/// The channel "qv" is not told the address with each order.
constexpr std::string_view kOwnNoticeAddress = "http://play.ashvale.example/pay/notify";
constexpr std::string_view kUser = "guest1";
/// The phone's own store signs its players in apart from the channels' accounts.
constexpr std::string_view kPhoneUser = "guest-phone1";
constexpr std::string_view kLoginCode = "one-time-code";

const auto kClass = defineClass<StoreStandIn>(EntryPoint::EXTENSION_ID).constructor<>();

std::string jsonOf(std::initializer_list<Field> fields) {
    return json::stringify(Value::record(fields));
}

bool isChannel(std::string_view name) {
    return Settings::current().channel == name;
}

}  // namespace

Value StoreStandIn::call(Key name, Args arguments) {
    Recorder::note("store", name, arguments);
    if (name == "initsdk") raise(NativeKey::INIT_END);
    if (name == "login") login();
    if (name == "pay") pay(std::vector<Value>(arguments.begin(), arguments.end()));
    // Paying is allowed: at once where the channel answers at once, and by a status where it answers later.
    if (name == "checkpay") {
        raise(NativeKey::CHECK_PAY_RET, "0");
        return true;
    }
    return {};
}

void StoreStandIn::login() {
    if (isChannel("qv")) {
        raise(NativeKey::CODE_EXCHANGE_TOKEN, jsonOf({{"uId", kUser}, {"session", kLoginCode}}));
    } else if (isChannel("wendo")) {
        raise(NativeKey::CODE_EXCHANGE_TOKEN, jsonOf({{"uid", kUser}, {"code", kLoginCode}}));
    } else {
        const bool isPhone = Settings::current().device == DeviceProfile::IPhone;
        raise(NativeKey::ENTER_GAME, jsonOf({{"uid", isPhone ? kPhoneUser : kUser}, {"usertype", "GUEST"}}));
    }
}

void StoreStandIn::pay(const Value& given) {
    if (isChannel("qv")) return notify(kOwnNoticeAddress, given[kPayOrderId].str(), {});
    if (isChannel("wendo")) {
        const Value orderId = given[0];
        return notify(given[2].str(), orderId.str(),
                      Value::record({{"cpOrderNumber", orderId}, {"transNo", "t" + orderId.str()}}));
    }
    if (isChannel("corvel")) {
        const std::string purchase = jsonOf({{"productId", given[kPayProductId]},
                                             {"price", given[kPayAmount].toNumber() * 100},
                                             {"purchaseTime", Clock::date()}});
        return reportPayment(
            true, Value::record({{"InAppPurchaseData", purchase}, {"InAppDataSignature", "stand-in"}}));
    }
    if (!given[kPayParams]) return notify(given[kPayNoticeAddress].str(), given[kPayOrderId].str(), {});
    // A purchase from the in-app store has been paid for already, and only comes back.
    raise(NativeKey::PAY_ORDERID_FROM_SDK, jsonOf({{"orderid", given[kPayOrderId]},
                                                   {"productid", given[kPayProductId]},
                                                   {"params", given[kPayParams]}}));
}

void StoreStandIn::notify(std::string_view address, const std::string& orderId, const Value& details) {
    HttpCall::start(
        {.url = std::string(address), .body = orderId},
        [self = Ref(this), details](HttpResponse& response) { self->reportPayment(response.ok(), details); });
}

void StoreStandIn::reportPayment(bool isPaid, const Value& details) {
    raise(NativeKey::PAY_RESULT, jsonOf({{"r", isPaid ? "0" : "1"}, {"d", details}}));
}

void StoreStandIn::raise(Key code, std::string_view level) {
    EventLoop::post([self = Ref(this), status = Value::record({{"code", code}, {"level", level}})] {
        if (self->onStatus) self->onStatus(status);
    });
}

}  // namespace quorin::launcher
