#pragma once

#include <string_view>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "tooles/debug/ZUDPConnect.h"

namespace quorin {

class ZVideoDisplay;
class ZVideoImage;

/// The developer console: the one table of named commands, the peers that may run them, and the log that it
/// streams to them. Every debug carrier ends in its link `udp`.
class DebugUDP : public Object {
public:
    /// The console outlives restarts.
    static Ref<DebugUDP> getInstance();

    void construct();
    ~DebugUDP() override;
    /// Closes the link and forgets the instance.
    void dispose() override;

    // ---- Commands

    /// Command name to {fun, desc, and optionally parameter, parameterArr, checkParameter}. `fun` takes the
    /// text after the name, and the peer that sent it (null when it was typed on the device).
    const Value commends = Value::record();

    /// Registers a command in place of any other of that name. Gives its record, for the optional fields.
    static Value addCommend(Key name, const Function& fun, std::string_view desc = {});
    static void removeCommend(Key name);
    /// An unknown command does nothing, and one that fails is traced.
    void runCommend(Key command, std::string_view parameter = {}, const MaybeText& name = {});

    // ---- Replies

    /// Traces a command's answer and sends it to the peer `name`; with no name only the link's own
    /// listeners hear it.
    void showlog(std::string_view text, const MaybeText& name = {});
    /// Sends {type "showLog", name, value: text}, with `isJson` when the text is JSON, to the peer `name`,
    /// without tracing it.
    void reply(std::string_view text, const MaybeText& name, bool isJson = false);

    // ---- Links

    /// Joins the peer group (only while the game is configured for debugging) and gives the stored choice of
    /// multicast address, 0, 1 or 2. A second call reconnects.
    int start();
    /// `start` has been called.
    bool isStart = false;
    /// Gives this device another name among its peers, and announces it.
    void setDriveName(std::string_view driveName);
    /// Handles one console message that reached the link.
    void udpListenerObj(const Value& message);

    /// The console's link, in the group "quorinDebugGroup".
    Ref<ZUDPConnect> udp;

    // ---- Files

    /// (bytes, path): installs a file that a peer has pushed, the path relative to the writable resource
    /// folder. It throws when the file cannot be installed.
    static Function saveFileFun;

    // ---- Log streaming

    /// Peer name to {showlog}: the consoles that announced themselves, or asked for the log.
    Value startDebugPid;
    /// Sends the peer the stored log, and every record that follows.
    void startLog(const MaybeText& name);
    /// Stops streaming to the peer, and tells it so; nothing when it was not streaming.
    void stopLog(const MaybeText& name);
    /// Forwards one new log record to every streaming peer.
    void appendLogFun(const Value& record);

    // ---- Video trials

    /// The displays that the video commands keep, so that the next one replaces them.
    Ref<ZVideoDisplay> zvd;
    Ref<ZVideoImage> zvi;

private:
    void statusHandle(std::string_view kind, const Value& message);
    void saveFile(const Value& message);
    Value peerRecord(const std::string& name);

    bool isAppending_ = false;

    static Ref<DebugUDP> instance;
};

}  // namespace quorin
