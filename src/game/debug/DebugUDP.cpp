#include "game/debug/DebugUDP.h"

#include "game/debug/commands/ConsoleCommands.h"
#include "movie/debug/DrawLogic.h"
#include "movie/video/ZVideoDisplay.h"
#include "movie/video/ZVideoImage.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "tooles/Log.h"
#include "tooles/debug/DebugFrames.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kStoppedLog = "已停止连接的客户端日志输出~";

/// The two gestures that switch between the local and the configured server: three strokes each.
Value localServerGesture() {
    return Value::list({
        Value::record({{"r", 0}, {"lr", 0}, {"rr", 0}}),
        Value::record({{"r", 3.1416}, {"lr", 0}, {"rr", 3.1416}, {"zd", Value::list({1.5708, 1.5708})}}),
        Value::record({{"r", 0}, {"lr", 0}, {"rr", 0}}),
    });
}

Value configuredServerGesture() {
    return Value::list({
        Value::record({{"r", 0}, {"lr", 0}, {"rr", 0}}),
        Value::record({{"r", -3.1416}, {"lr", -3.1416}, {"rr", 0}, {"zd", Value::list({-1.5708, -1.5708})}}),
        Value::record({{"r", 0}, {"lr", 0}, {"rr", 0}}),
    });
}

/// What a console is shown of the command table: no functions.
Value commandList(const Value& commends) {
    const Value list = Value::record();
    for (const auto& [name, command] : commends.entries()) {
        const Value shown = Value::record({{"desc", command.opt("desc")}});
        if (command.has("parameter")) shown.set("parameter", command["parameter"]);
        if (command.has("parameterArr")) shown.set("parameterArr", command["parameterArr"]);
        list.as<Record>()->setShared(name, shown);
    }
    return list;
}

}  // namespace

Ref<DebugUDP> DebugUDP::instance;
Function DebugUDP::saveFileFun;

Ref<DebugUDP> DebugUDP::getInstance() {
    if (instance) return instance;
    instance = make<DebugUDP>();
    ConsoleCommands::addAll();
    return instance;
}

void DebugUDP::construct() {
    const std::string deviceName = "t_" + std::to_string(static_cast<long long>(Clock::date()));
    udp = make<ZUDPConnect>(
        Function([this](const Value& kind, const Value& datum) { statusHandle(kind.view(), datum); }),
        MaybeText(deviceName), "quorinDebugGroup");

    const auto gestures = DrawLogic::getInstance();
    gestures->addCheckArr(localServerGesture(), Function([this] { runCommend("connlocal"); }));
    gestures->addCheckArr(configuredServerGesture(), Function([this] { runCommend("connserver"); }));
}

DebugUDP::~DebugUDP() = default;

void DebugUDP::dispose() {
    if (udp) udp->close();
    if (instance == this) instance = nullptr;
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
    Log::start();
    // The group is joined only by a game set up for debugging; the designer tool's link works regardless.
    if (!Util::isDebugConfig()) return ZUDPConnect::storedUdpNum();
    return udp->start();
}

void DebugUDP::setDriveName(std::string_view driveName) {
    udp->idName(std::string(driveName));
}

void DebugUDP::statusHandle(std::string_view kind, const Value& message) {
    if (kind != ZUDPConnect::kMessageForThisPeer) return;
    udpListenerObj(message);
}

void DebugUDP::udpListenerObj(const Value& message) {
    guardQuietly([&] {
        const Value type = message["type"];
        const MaybeText name = message["name"].maybeText();
        if (type == "quit") {
            stopLog(name);
        } else if (type == "quorinDebug") {
            if (name) peerRecord(*name);
            udp->sendToClientByName(
                Value::record({{"type", "debugOK"}, {"name", udp->name()}, {"value", commandList(commends)}}),
                name);
        } else if (type == "command") {
            const std::string command = message["command"].str();
            if (commends.has(command)) runCommend(command, message["parameter"].str(), name);
        } else if (type == "saveFile") {
            saveFile(message);
        }
    });
}

void DebugUDP::saveFile(const Value& message) {
    const MaybeText name = message["name"].maybeText();
    std::string refusal;
    try {
        const auto block = message["ba"].as<Bytes>();
        if (!block) fail("没有文件数据");
        const Value pushed =
            amf3::decode(uncompress(block->view(), Compression::Zlib, debuglink::maxFrame()));
        block->data = {};
        const std::string path = pushed["path"].str();
        const auto bytes = pushed["ba"].as<Bytes>();
        if (!debuglink::isInsidePath(path)) fail("路径不在资源目录中: {}", path);
        if (!bytes) fail("没有文件内容: {}", path);
        if (!saveFileFun) fail("不能安装文件: {}", path);
        saveFileFun(bytes, path);
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    if (refusal.empty()) {
        udp->sendToClientByName(Value::record({{"type", "saveFileOK"}, {"name", udp->name()}}), name);
    } else {
        reply("文件没有保存: " + refusal, name);
    }
}

Value DebugUDP::peerRecord(const std::string& name) {
    if (startDebugPid.isAbsent()) startDebugPid = Value::record();
    Value peer = startDebugPid[name];
    if (!peer.isRecord()) {
        peer = Value::record({{"showlog", false}});
        startDebugPid.set(name, peer);
    }
    return peer;
}

void DebugUDP::startLog(const MaybeText& name) {
    // Typed on the device: there is no peer to stream to.
    if (!name) return;
    peerRecord(*name).set("showlog", true);
    udp->sendToClientByName(
        Value::record({{"type", "debugCatch"}, {"name", udp->name()}, {"value", Log::debugCatch()}}), name);
    Log::addAppendLogFun(bind(&DebugUDP::appendLogFun));
}

void DebugUDP::stopLog(const MaybeText& name) {
    if (!name || startDebugPid.isAbsent()) return;
    const Value peer = startDebugPid[*name];
    if (!peer.isRecord() || !peer["showlog"].truthy()) return;
    peer.set("showlog", false);
    udp->sendToClientByName(
        Value::record({{"type", "showLog"}, {"name", udp->name()}, {"value", kStoppedLog}}), name);
}

void DebugUDP::appendLogFun(const Value& record) {
    if (startDebugPid.isAbsent() || isAppending_) return;
    // Whatever sending the record would log must not come back here.
    isAppending_ = true;
    for (const auto& [name, peer] : startDebugPid.entries()) {
        if (!peer["showlog"].truthy()) continue;
        const Value message =
            Value::record({{"type", "appendLog"}, {"name", udp->name()}, {"value", record}});
        guardQuietly([&] { udp->sendToClientByName(message, name.str()); });
    }
    isAppending_ = false;
}

}  // namespace quorin
