#include "sdk/standin/StoreStandIn.h"

#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "sdk/EntryPoint.h"
#include "sdk/NativeKey.h"
#include "sdk/standin/Recorder.h"

namespace quorin::launcher {
namespace {

const auto kClass = defineClass<StoreStandIn>(EntryPoint::EXTENSION_ID).constructor<>();

}  // namespace

Value StoreStandIn::call(Key name, Args arguments) {
    Recorder::note("store", name, arguments);
    if (name == "initsdk") raise(NativeKey::INIT_END);
    if (name == "login")
        raise(NativeKey::ENTER_GAME,
              json::stringify(Value::record({{"uid", "guest1"}, {"usertype", "GUEST"}})));
    return {};
}

void StoreStandIn::raise(Key code, std::string_view level) {
    EventLoop::post([self = Ref(this), status = Value::record({{"code", code}, {"level", level}})] {
        if (self->onStatus) self->onStatus(status);
    });
}

}  // namespace quorin::launcher
