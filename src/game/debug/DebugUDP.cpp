#include "game/debug/DebugUDP.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<DebugUDP> DebugUDP::instance;
Function DebugUDP::saveFileFun;

Ref<DebugUDP> DebugUDP::getInstance() {
    if (!instance) instance = make<DebugUDP>();
    return instance;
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

void DebugUDP::showlog(std::string_view text, const MaybeText&) {
    trace(text);
    notBuilt("DebugUDP::showlog");
}

void DebugUDP::start() {
    notBuilt("DebugUDP::start");
}

void DebugUDP::setDriveName(std::string_view driveName) {
    udp->name = driveName;
    notBuilt("DebugUDP::setDriveName");
}

}  // namespace quorin
