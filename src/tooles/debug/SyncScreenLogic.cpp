#include "tooles/debug/SyncScreenLogic.h"

#include <algorithm>
#include <cmath>

#include "platform/storage/LocalStore.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/DebugFrames.h"
#include "tooles/debug/ZUDPConnect.h"

namespace quorin {
namespace {

const auto kMembers = defineClass<SyncScreenLogic>("tooles.SyncScreenLogic")
                          .method("reconnect", &SyncScreenLogic::reconnect)
                          .method("close", &SyncScreenLogic::close)
                          .method("sendToClient", &SyncScreenLogic::sendToClient)
                          .method("sendToAllClients", &SyncScreenLogic::sendToAllClients);

}  // namespace

void SyncScreenLogic::construct(std::string_view driveName, const Function& initObject,
                                const Function& action) {
    getInitObject = initObject;
    actionFunction = action;
    startTime = Clock::date();
    const auto cookie = LocalStore::open("quorin_cookie");
    cookie->set("un", driveName);
    guard("syncScreenErr:", [&] { cookie->flush(); });
    udp = make<ZUDPConnect>(
        Function([this](const Value& kind, const Value& datum) { statusHandle(kind.view(), datum); }),
        MaybeText(quorin::toText(startTime)), "quorinGameGroup");
}

void SyncScreenLogic::dispose() {
    close();
    Object::dispose();
}

void SyncScreenLogic::reconnect() {
    udp->reconnect();
}

void SyncScreenLogic::close() {
    if (udp) udp->close();
}

void SyncScreenLogic::sendToClient(std::string_view type, const Value& o, const Value& pid) {
    const MaybeText to = pid.isText() ? pid.maybeText() : mainPid;
    if (!to) return;
    const double now = Clock::date();
    const Value last = delayObjects[*to];
    const double delay = last.isPresent() ? now - last.toNumber() : 0;
    delayObjects.set(*to, now);
    udp->sendToClient(Value::record({{"delay", delay}, {"type", type}, {"o", o}, {"pid", udp->getNearID()}}),
                      *to);
}

void SyncScreenLogic::sendToAllClients(std::string_view type, const Value& o) {
    const std::vector<std::string> followers = clients;
    for (auto peer = followers.rbegin(); peer != followers.rend(); ++peer)
        sendToClient(type, o, Value(*peer));
}

void SyncScreenLogic::statusHandle(std::string_view kind, const Value& datum) {
    if (kind == ZUDPConnect::kNeighborDisconnect) {
        const std::string pid = datum.isRecord() ? datum["pid"].str() : datum.str();
        forget(pid);
    } else if (kind == ZUDPConnect::kMessageForThisPeer && datum.isRecord()) {
        guardQuietly([&] { messageHandle(datum); });
    }
}

void SyncScreenLogic::messageHandle(const Value& record) {
    const Value pidValue = record["pid"];
    if (!pidValue.isText()) return;
    const std::string pid = pidValue.str();
    if (record.has("delay")) timeArrival(pid, record["delay"]);

    const Value type = record["type"];
    if (type == "userName") {
        if (!mainPid && pid != udp->getNearID()) {
            sendToClient(
                "checkMain",
                Value::record({{"startTime", startTime}, {"clientNum", static_cast<int>(clients.size())}}),
                Value(pid));
        }
    } else if (type == "checkMain") {
        checkMain(pid, record["o"]);
    } else if (type == "initClient") {
        initClient(pid, record["o"]);
    } else if (type == "getInitScreen") {
        sendToClient("initScreen", act("getInitScreen"), Value(pid));
    } else if (type == "initScreen") {
        act("init", record["o"]);
    } else if (type == "sync" || type == "contral") {
        act(type.view(), record["o"]);
    }
}

void SyncScreenLogic::checkMain(const std::string& pid, const Value& o) {
    if (mainPid) return;
    const bool theyLead = o["clientNum"].toInt() > 0;
    if (!clients.empty()) {
        takeFollower(pid);
    } else if (theyLead) {
        mainPid = pid;
    } else if (startTime < o["startTime"].toNumber()) {
        takeFollower(pid);
    } else {
        // Of two devices started in the same millisecond, the other one leads.
        mainPid = pid;
    }
}

void SyncScreenLogic::takeFollower(const std::string& pid) {
    if (std::ranges::find(clients, pid) == clients.end()) clients.push_back(pid);
    act("init");
    Value paths;
    if (getInitObject) guard("syncScreenInitErr:", [&] { paths = getInitObject(); });
    sendToClient("initClient", paths, Value(pid));
}

void SyncScreenLogic::initClient(const std::string& pid, const Value& paths) {
    // The main device has taken this one as its follower before its own "checkMain" may have come.
    if (!mainPid) mainPid = pid;
    const auto assets = ZAssetManager::getInstance();
    if (paths.isList()) {
        for (int i = paths.size() - 1; i >= 0; --i) {
            const Value path = paths[i];
            // A peer names only resources of the game's own folders.
            if (!path.isText() || !debuglink::isInsidePath(path.view())) {
                trace("同步屏幕: 拒绝加载 " + path.str());
                continue;
            }
            assets->addLoadPath(path.view());
        }
    }
    assets->loadQueue(Function([self = Ref(this)](double progress) {
        if (progress >= 1) self->sendToClient("getInitScreen", Value());
    }));
}

void SyncScreenLogic::timeArrival(const std::string& pid, const Value& delay) {
    const double now = Clock::date();
    const Value last = r_delayObjects[pid];
    if (last.isPresent()) act("delay", std::abs(now - last.toNumber() - delay.toNumber()));
    r_delayObjects.set(pid, now);
}

void SyncScreenLogic::forget(const std::string& pid) {
    std::erase(clients, pid);
    delayObjects.remove(pid);
    r_delayObjects.remove(pid);
}

Value SyncScreenLogic::act(std::string_view kind, const Value& o) {
    if (!actionFunction) return {};
    Value answer;
    guard("syncScreenActionErr:",
          [&] { answer = o.isAbsent() ? actionFunction(kind) : actionFunction(kind, o); });
    return answer;
}

}  // namespace quorin
