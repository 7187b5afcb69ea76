#include "game/debug/DebugUDP.h"

#include "movie/video/ZVideoDisplay.h"
#include "movie/video/ZVideoImage.h"
#include "runtime/Guard.h"

namespace quorin {

Ref<DebugUDP> DebugUDP::instance;
Function DebugUDP::saveFileFun;

Ref<DebugUDP> DebugUDP::getInstance() {
    if (!instance) instance = make<DebugUDP>();
    return instance;
}

void DebugUDP::construct() {
    udp = make<ZUDPConnect>();
}

DebugUDP::~DebugUDP() = default;

void DebugUDP::dispose() {
    notBuilt("DebugUDP::dispose");
    Object::dispose();
}

Value DebugUDP::addCommend(Key name, const Function& fun, std::string_view desc) {
    Value command = Value::record({{"fun", fun}, {"desc", desc}});
    getInstance()->commends.set(name, command);
    return command;
}

void DebugUDP::removeCommend(Key name) {
    getInstance()->commends.remove(name);
}

void DebugUDP::runCommend(Key command, std::string_view parameter, const MaybeText& name) {
    const Function fun = commends[command].opt("fun").asFunction();
    if (!fun) return;

    try {
        fun(parameter, name);
    } catch (const std::exception& error) {
        trace(error.what());
    }
}

void DebugUDP::showlog(std::string_view text, const MaybeText& name) {
    trace(text);
    reply(text, name);
}

void DebugUDP::reply(std::string_view text, const MaybeText& name, bool isJson) {
    const Value message = Value::record({{"type", "showLog"}, {"name", udp->name()}, {"value", text}});
    if (isJson) message.set("isJson", true);
    udp->sendToClientByName(message, name);
}

int DebugUDP::start() {
    isStart = true;
    notBuilt("DebugUDP::start");
    return 0;
}

void DebugUDP::setDriveName(std::string_view driveName) {
    udp->idName(std::string(driveName));
}

void DebugUDP::udpListenerObj(const Value&) {
    notBuilt("DebugUDP::udpListenerObj");
}

void DebugUDP::startLog(const MaybeText&) {
    notBuilt("DebugUDP::startLog");
}

void DebugUDP::stopLog(const MaybeText&) {
    notBuilt("DebugUDP::stopLog");
}

void DebugUDP::appendLogFun(const Value&) {
    notBuilt("DebugUDP::appendLogFun");
}

void DebugUDP::statusHandle(std::string_view, const Value&) {}

void DebugUDP::saveFile(const Value&) {}

Value DebugUDP::peerRecord(const std::string&) {
    return {};
}

}  // namespace quorin
