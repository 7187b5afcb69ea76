#include "sdk/standin/StoreStandIn.h"

#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "sdk/EntryPoint.h"
#include "sdk/NativeKey.h"
#include "sdk/standin/Recorder.h"

namespace quorin::launcher {
namespace {

// Places among the arguments of "pay".
constexpr size_t kPayOrderId = 1;
constexpr size_t kPayProductId = 5;
constexpr size_t kPayParams = 7;

const auto kClass = defineClass<StoreStandIn>(EntryPoint::EXTENSION_ID).constructor<>();

}  // namespace

Value StoreStandIn::call(Key name, Args arguments) {
    Recorder::note("store", name, arguments);
    if (name == "initsdk") raise(NativeKey::INIT_END);
    if (name == "login")
        raise(NativeKey::ENTER_GAME,
              json::stringify(Value::record({{"uid", "guest1"}, {"usertype", "GUEST"}})));
    if (name == "pay" && arguments.size() > kPayParams && !arguments[kPayParams].str().empty()) {
        // A purchase from the in-app store has been paid for already, and only comes back.
        raise(NativeKey::PAY_ORDERID_FROM_SDK,
              json::stringify(Value::record({{"orderid", arguments[kPayOrderId]},
                                             {"productid", arguments[kPayProductId]},
                                             {"params", arguments[kPayParams]}})));
    }
    return {};
}

void StoreStandIn::raise(Key code, std::string_view level) {
    EventLoop::post([self = Ref(this), status = Value::record({{"code", code}, {"level", level}})] {
        if (self->onStatus) self->onStatus(status);
    });
}

}  // namespace quorin::launcher
