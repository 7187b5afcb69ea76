#pragma once

#include <vector>

#include "platform/time/Timer.h"
#include "runtime/Event.h"

namespace quorin {

class HttpCall;
class VMServer;

/// The transport that gathers requests into batches, posts them to the game server until they are answered,
/// and hands each item of a reply to the callback of its request. Its timers run on the wall clock.
class HttpConnect : public EventDispatcher {
public:
    /// The server refused a whole batch; the datum is the reply {type, code}.
    static constexpr Key EVENT_RECE_ERROR = "EVENT_RECONNECT";
    /// Follows every reply item, which is the datum, whether or not anyone waited for it.
    static constexpr Key EVENT_OTHER_RECE = "event_other_rece";
    /// A batch leaves this long after its last request.
    static constexpr double kGatherMs = 300;

    /// An unanswered batch is posted again after this long. The check runs every half of it.
    static inline double timeout = 10000;

    /// The second transport, over `Util::clientURLArr`; null until it is first asked for.
    static Ref<HttpConnect> client;
    static Ref<HttpConnect> getClient();

    void construct(const Ref<List>& urlList, const Ref<List>& urlIpList = {});
    void dispose() override;

    // Requests (HttpConnect.cpp).

    /// Queues a request; `receFun` later takes (reply item, cs, request). The record gets an `id`, and is
    /// read only when its batch leaves. With `isGetLocal` the local server answers, perhaps before this
    /// returns. With `isClearParentCatch`, an unanswered request of the same `type` and `name` is dropped,
    /// and its callback never comes. Virtual, so that a test can stand in for the server.
    virtual void send(const Value& json, const Function& receFun = {}, const Value& cs = {},
                      bool isGetLocal = false, bool isClearParentCatch = true);
    /// Queues the entries {data, retFun, cs, id, isGetLocal, key} that `obj` holds, and sends the queue.
    void sendReconnCatch(const Value& obj);
    /// Posts a prepared body; null while stopped. `debugStr` is logged in its place.
    Ref<HttpCall> sendToServerStr(const std::string& str, const Ref<List>& sendURLArr = {},
                                  const MaybeText& debugStr = {});
    /// Takes a reply in plain JSON text.
    void receString(const std::string& text);

    /// While stopped, requests queue up. They leave with the first one that is made after `start`.
    void stop() { isStop = true; }
    void start() { isStop = false; }
    void logout();
    /// Drops every queued and unanswered request. No callback comes.
    void clearAllSend();
    /// The requests that are queued or unanswered.
    int pendingCount() const;

    /// Replaces the addresses, and picks one of them at random.
    void setConnects(const Ref<List>& urlList, const Ref<List>& urlIpList = {});
    void startVMServer();

    Ref<List> urlList;
    Ref<List> urlIpList;
    std::string currURL;
    /// The session id, from which the scramble takes its key; "" before the login.
    std::string sid;
    bool isStop = false;
    bool isVMStart = false;
    /// Null until it is first needed.
    Ref<VMServer> vmserver;

    // Files on the upload server (Uploads.cpp). `retFun` takes (the server's text, cs), or ("0", cs) when the
    // request failed. Nothing is tried twice.

    Ref<HttpCall> upload(std::string_view uploadServer, std::string_view ba, std::string_view sid,
                         std::string_view fileName, std::string_view fileExtInfo, const Function& retFun,
                         const Value& cs = {});
    /// `parameter` continues the query, from its "&" on. A `sendType` other than 0 announces a form body, as
    /// `UploadPostHelper` builds it.
    Ref<HttpCall> uploadByteArray(std::string_view uploadServer, std::string_view ba, std::string_view sid,
                                  std::string_view parameter, const Function& retFun, const Value& cs = {},
                                  int sendType = 0);
    void deleteFile(std::string_view uploadServer, std::string_view sid, std::string_view fileName,
                    const Function& retFun, const Value& cs = {});

private:
    struct Request {
        Value data;
        Function retFun;
        Value cs;
        int id = 0;
        bool isGetLocal = false;
        /// What a later request must match to replace this one; none when it cannot be replaced.
        MaybeText key;
    };
    using Requests = std::vector<Request>;

    struct Batch {
        /// The envelope.
        Value obj;
        /// Newest first.
        Requests arr;
        double sendTime = 0;
        /// False for a batch of the local server.
        bool forceSendServer = false;
        std::string sendStr{};
        /// What the log shows of it.
        std::string debugStr{};
        Ref<HttpCall> call{};
    };

    static Value recordsOf(const Requests& requests);
    static void cancelPost(Batch& batch);

    int shift() const;
    void createVMServer();
    void dropRequests(const std::string& key);
    void checkSend();
    void sendToServer(Requests requests, bool isServerList);
    Batch newBatch(Requests requests, bool forceSendServer);
    void sendLocalBatch(Requests requests);
    void sendServerBatch(Requests requests);
    void updateSendStr(Batch& batch, const Value& records) const;
    void post(Batch& batch);
    void checkSendTimeout();
    void dataOnLoad(std::string_view body);
    Requests takeBatch(const Value& rid);
    void deliver(const Value& items, const Requests& requests);

    /// The requests that have not left yet, and the batches that are unanswered; both oldest first.
    Requests catchV_;
    std::vector<Batch> sendCheckCatch_;
    int sendID_ = 0;
    double RID_ = 100;
    /// Counts the calls of `clearAllSend`, so that a delivery notices when a callback has logged out.
    int clearings_ = 0;
    Timer::Id sendTimer_ = 0;
    Timer::Id checkTimer_ = 0;
};

}  // namespace quorin
