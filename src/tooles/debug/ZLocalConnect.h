#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"
#include "tooles/debug/DebugFrames.h"

namespace quorin {

class TcpServer;
class TcpSocket;

/// The link to the designer tool on this machine: records over sockets in a folder that only this user may
/// enter, a heartbeat each way, and a "disconnect" record when the tool falls silent.
class ZLocalConnect : public Object {
public:
    /// The name that every side listens under, after its application id.
    static constexpr std::string_view kConnectionName = "quorinGameGroup";
    static constexpr double kHeartbeatMs = 1000;
    /// A tool silent for longer is gone.
    static constexpr double kSilenceMs = 4000;

    /// (the allowed application ids, the function that takes (record, true), this application's id).
    void construct(const std::vector<std::string>& allowArr, const Function& receive, const MaybeText& appId);
    ~ZLocalConnect() override;
    void dispose() override;

    /// To every allowed application, or to one ("app#" is added when missing).
    void sendToClients(const Value& record, const MaybeText& appId = {});
    /// What a peer's call lands on.
    void rece(const Value& record);

    /// Whether this link took the name, and so receives.
    bool listening() const;
    /// The socket file of the application (with or without its "app#").
    static std::string socketPath(std::string_view appId);

private:
    struct Outgoing {
        Ref<TcpSocket> socket;
        std::vector<std::string> queued;
    };

    void heartbeat();
    void accepted(const Ref<TcpSocket>& peer);
    Outgoing& outgoing(const std::string& path);

    std::vector<std::string> allowArr_;
    Function receive_;
    MaybeText appId_;
    Ref<TcpServer> server_;
    std::map<Object*, Ref<TcpSocket>> incoming_;
    /// Shared, so that a record whose handling drops its connection does not free the reader under itself.
    std::map<Object*, std::shared_ptr<FrameReader>> readers_;
    std::map<std::string, Outgoing> outgoing_;
    /// Application id to the wall-clock time of its last heartbeat.
    Value heartbeats_;
    int timer_ = 0;
};

}  // namespace quorin
