#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

class ZUDPConnect;

/// Keeps the screens of several devices of one peer group alike: the devices elect the oldest as the main
/// one; the others load what it names, take its screen as it is, and then follow its "sync" and "contral"
/// messages. What the screen is, is the owner's: it answers `getInitObject` and `actionFunction`.
class SyncScreenLogic : public Object {
public:
    /// `getInitObject()` gives the list of resource paths that a follower loads; `actionFunction(kind, o)`
    /// hears "init", "getInitScreen" (and answers the screen), "delay", "sync" and "contral".
    void construct(std::string_view driveName, const Function& getInitObject, const Function& actionFunction);
    void dispose() override;

    /// (Re)joins the peer group.
    void reconnect();
    void close();

    /// Sends one message to the peer `pid`, or to the main device when `pid` is not given.
    void sendToClient(std::string_view type, const Value& o, const Value& pid = {});
    /// Sends to every follower, the last joined first.
    void sendToAllClients(std::string_view type, const Value& o);

    /// Takes one status of the peer-group link.
    void statusHandle(std::string_view kind, const Value& datum);

    Ref<ZUDPConnect> udp;
    /// Wall-clock ms at construction: the older device becomes the main one.
    double startTime = 0;
    /// The main device's peer id, once elected.
    MaybeText mainPid;
    /// The peer ids of the devices that follow this one.
    std::vector<std::string> clients;
    /// Per destination: the time of the last send; per source: the time of the last arrival.
    Value delayObjects = Value::record();
    Value r_delayObjects = Value::record();
    Function getInitObject;
    Function actionFunction;

private:
    void messageHandle(const Value& record);
    void checkMain(const std::string& pid, const Value& o);
    void takeFollower(const std::string& pid);
    void initClient(const std::string& pid, const Value& paths);
    void timeArrival(const std::string& pid, const Value& delay);
    void forget(const std::string& pid);
    Value act(std::string_view kind, const Value& o = {});
};

}  // namespace quorin
