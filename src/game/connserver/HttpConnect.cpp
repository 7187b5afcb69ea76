/*
 * Gathers requests into batches, hands each batch to a remote server over HTTP or to a local
 * VMServer object, and routes the replies back to the callbacks. A queued request moves from
 * catchV_ into a batch in sendCheckCatch_, which stays there under its rid until a reply, a
 * replacement or a clear removes it. A repeating timer posts unanswered server batches again, so
 * one rid can reach the server more than once. Replies of both kinds meet in receString. Both
 * directions share sid: reply items set it, new envelopes carry it, and the shift for encoding and
 * decoding comes from it.
 */
#include "game/connserver/HttpConnect.h"

#include <algorithm>

#include "game/connserver/vmserver/VMServer.h"
#include "platform/net/Http.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
#include "tooles/Log.h"
#include "tooles/LogMask.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Cipher.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr Key kForceSendToServer = "forceSendToServer";

bool logsPlainRequests() {
    return Util::isDebugConfig() || Util::isShowStats;
}

// Neither the addresses nor the uploads are open to scripts: they would lead the session id elsewhere.
const auto kClass = defineClass<HttpConnect, EventDispatcher>("game.connserver.HttpConnect")
                        .property("sid", [](HttpConnect& self) { return self.sid; })
                        .property("currURL", [](HttpConnect& self) { return self.currURL; })
                        .property("isStop", [](HttpConnect& self) { return self.isStop; })
                        .property("pendingCount", &HttpConnect::pendingCount)
                        .method("send", &HttpConnect::send, {{}, {}, {}, false, true})
                        .method("start", &HttpConnect::start)
                        .method("stop", &HttpConnect::stop);

}  // namespace

Ref<HttpConnect> HttpConnect::client;

Ref<HttpConnect> HttpConnect::getClient() {
    // The address list is read only on the first call; a later change of server has to go through
    // setConnects.
    if (!client) client = make<HttpConnect>(Util::clientURLArr);
    return client;
}

void HttpConnect::construct(const Ref<List>& urlList, const Ref<List>& urlIpList) {
    setConnects(urlList, urlIpList);
    // Checking at half the timeout bounds the delay: were the timeout 10 s, a batch posted 1 s
    // after a tick would be 4, 9 and then 14 s old at the next ticks, and go out again at 14.
    checkTimer_ = Timer::setInterval(bind(&HttpConnect::checkSendTimeout), timeout / 2);
}

void HttpConnect::dispose() {
    Timer::clear(checkTimer_);
    if (const auto local = std::exchange(vmserver, nullptr)) local->dispose();
    EventDispatcher::dispose();
}

void HttpConnect::setConnects(const Ref<List>& urlList, const Ref<List>& urlIpList) {
    this->urlList = urlList;
    this->urlIpList = urlIpList;
    // One address is picked here and kept, so later posts and repeats go to the same server until
    // setConnects runs again.
    currURL = Util::getRandomStr(urlList).value_or("");
    Log::debug("当前连接服务器:" + currURL);
}

void HttpConnect::startVMServer() {
    createVMServer();
    isVMStart = true;
}

void HttpConnect::createVMServer() {
    if (!vmserver) vmserver = make<VMServer>(bind(&HttpConnect::receString));
}

void HttpConnect::logout() {
    sid.clear();
    clearAllSend();
}

void HttpConnect::clearAllSend() {
    // Tells a deliver loop further up the call stack that its requests have been cleared, so that
    // it stops.
    ++clearings_;
    catchV_.clear();
    for (Batch& batch : sendCheckCatch_) cancelPost(batch);
    sendCheckCatch_.clear();
}

int HttpConnect::pendingCount() const {
    size_t count = catchV_.size();
    for (const Batch& batch : sendCheckCatch_) count += batch.arr.size();
    return static_cast<int>(count);
}

int HttpConnect::shift() const {
    // While there is no session id, the default key supplies the shift. Encoding and decoding both
    // call this, so a change of sid affects the next message in either direction.
    return Util::sidtoint(sid.empty() ? Util::defKey() : sid);
}

// Queueing.

void HttpConnect::send(const Value& json, const Function& receFun, const Value& cs, bool isGetLocal,
                       bool isClearParentCatch) {
    MaybeText key;
    // A new request replaces earlier ones of the same type and name, both queued and in flight. A
    // request of type "get" without a name has the key "get_null".
    if (isClearParentCatch) {
        key = json["type"].str() + "_" + json["name"].textOr("null");
        guardQuietly([&] { dropRequests(*key); });
    }
    // The id is written into the caller's own record; deliver later matches reply items against
    // it.
    json.set("id", ++sendID_);
    catchV_.push_back({json, receFun, cs, sendID_, isGetLocal, std::move(key)});

    // Each send restarts the wait, so a burst leaves as one batch. A local request skips the wait
    // and flushes the whole queue, including server requests still gathering.
    Timer::clear(sendTimer_);
    if (isGetLocal) {
        checkSend();
    } else {
        sendTimer_ = Timer::setTimeout(bind(&HttpConnect::checkSend), kGatherMs);
    }
}

void HttpConnect::sendReconnCatch(const Value& obj) {
    for (const Value& entry : obj.items()) {
        // Restored requests keep their old ids and keys instead of drawing new ones, so replies
        // still match and a later send can still replace them.
        catchV_.push_back({entry["data"], entry["retFun"].asFunction(), entry["cs"], entry["id"].toInt(),
                           entry["isGetLocal"].truthy(), entry["key"].maybeText()});
    }
    checkSend();
}

void HttpConnect::dropRequests(const std::string& key) {
    const auto isReplaced = [&](const Request& request) { return request.key == key; };
    std::erase_if(catchV_, isReplaced);

    // Walks backwards so that erasing a batch leaves the indexes still to be visited unchanged.
    for (size_t i = sendCheckCatch_.size(); i-- > 0;) {
        Batch& batch = sendCheckCatch_[i];
        if (!batch.forceSendServer || std::erase_if(batch.arr, isReplaced) == 0) continue;

        if (batch.arr.empty()) {
            cancelPost(batch);
            // The batch is rebuilt under its old rid but not posted here: a call already under way
            // carries the old body, and only a repeat sends the new one. Reply items for a dropped
            // request then find no callback.
            sendCheckCatch_.erase(sendCheckCatch_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Unlike a first body, a rebuilt one lists its requests oldest first. Servers go by the ids.
            updateSendStr(batch, recordsOf({batch.arr.rbegin(), batch.arr.rend()}));
        }
    }
}

// Batches.

void HttpConnect::checkSend() {
    // While stopped, requests stay in catchV_ and leave with the first checkSend after the stop
    // ends.
    if (isStop) return;

    Requests local;
    Requests remote;
    // The queue is emptied before anything is sent, so requests added by callbacks during sending
    // land in a fresh queue.
    for (Request& request : std::exchange(catchV_, {})) {
        (request.isGetLocal ? local : remote).push_back(std::move(request));
    }
    sendToServer(std::move(remote), true);
    sendToServer(std::move(local), false);
}

void HttpConnect::sendToServer(Requests requests, bool isServerList) {
    guard("HttpConnect:", [&] {
        Requests local;
        Requests remote;
        // Puts the newest request first: ids 4, 5, 6 go out as 6, 5, 4.
        std::reverse(requests.begin(), requests.end());
        for (Request& request : requests) {
            const bool isForServer = isServerList || request.data[kForceSendToServer].truthy();
            // The flag only picks the route, so it is taken off before the record is serialised.
            if (isForServer) request.data.remove(kForceSendToServer);
            (isForServer ? remote : local).push_back(std::move(request));
        }
        if (!local.empty()) sendLocalBatch(std::move(local));
        if (!remote.empty()) sendServerBatch(std::move(remote));
    });
}

Value HttpConnect::recordsOf(const Requests& requests) {
    const Value records = Value::list();
    for (const Request& request : requests) records.push(request.data);
    return records;
}

HttpConnect::Batch HttpConnect::newBatch(Requests requests, bool forceSendServer) {
    return {.obj = Value::record({{"rid", ++RID_}, {"sid", sid}, {"projectName", Util::vtype}}),
            .arr = std::move(requests),
            .sendTime = Clock::now(),
            .forceSendServer = forceSendServer};
}

void HttpConnect::sendLocalBatch(Requests requests) {
    const Batch& batch = sendCheckCatch_.emplace_back(newBatch(std::move(requests), false));
    // Holds the envelope apart from the batch, whose reference would dangle if a reply arriving
    // inside rece removed it from the list.
    const Value envelope = batch.obj;
    envelope.set("data", recordsOf(batch.arr));
    if (logsPlainRequests()) Log::debug("lsend:" + maskSecrets(json::stringify(envelope)));

    guard("lsendErr:", [&] {
        createVMServer();
        vmserver->rece(envelope);
    });
}

void HttpConnect::sendServerBatch(Requests requests) {
    Batch batch = newBatch(std::move(requests), true);
    updateSendStr(batch, recordsOf(batch.arr));
    // The batch joins the list before it is posted, so that the call is stored in the listed copy,
    // where cancelPost can find it.
    post(sendCheckCatch_.emplace_back(std::move(batch)));
}

void HttpConnect::updateSendStr(Batch& batch, const Value& records) const {
    const std::string plain = scramble::jsonFor(records, shift());
    batch.obj.set("data", Util::encodeContent(plain, shift()));
    batch.sendStr = json::stringify(batch.obj);

    // The scramble hides nothing from whoever reads a log, so the secrets go before it is applied.
    const std::string masked = maskSecrets(plain);
    const bool isPlain = logsPlainRequests() || Util::isInVandrelkit;
    // A copy, so that the masked text for the log does not replace the real data in the envelope.
    const Value shown = batch.obj.shallowCopy();
    shown.set("data", isPlain ? masked : Util::encodeContent(masked, shift()));
    batch.debugStr = json::stringify(shown);
}

void HttpConnect::post(Batch& batch) {
    // A batch has at most one call under way; a repeat gives up the earlier one first.
    cancelPost(batch);
    batch.sendTime = Clock::now();
    batch.call = sendToServerStr(batch.sendStr, nullptr, batch.debugStr);
}

void HttpConnect::cancelPost(Batch& batch) {
    if (const auto call = std::exchange(batch.call, nullptr)) call->cancel();
}

Ref<HttpCall> HttpConnect::sendToServerStr(const std::string& str, const Ref<List>& sendURLArr,
                                           const MaybeText& debugStr) {
    if (isStop) return nullptr;

    Log::debug("send:" + maskSecrets(debugStr ? *debugStr : str));
    return HttpCall::start({.url = Util::getRandomStr(sendURLArr).value_or(currURL), .body = str},
                           [self = Ref(this)](HttpResponse& response) {
                               // A failed response changes nothing here: the batch stays listed
                               // and the timeout check posts it again.
                               if (response.ok()) self->dataOnLoad(response.body);
                           });
}

void HttpConnect::checkSendTimeout() {
    for (size_t i = sendCheckCatch_.size(); i-- > 0;) {
        Batch& batch = sendCheckCatch_[i];
        if (!batch.forceSendServer) {
            trace("应该没有这种情况，如果出现，请检查一下逻辑");
        } else if (Clock::now() - batch.sendTime >= timeout) {
            post(batch);
        }
    }
}

// Replies.

void HttpConnect::dataOnLoad(std::string_view body) {
    receString(Util::decodeContent(body, shift()));
}

void HttpConnect::receString(const std::string& text) {
    const std::string shown = maskSecrets(text);
    Log::debug("rece:" + shown);
    guard("HttpConnectErr2:", [&] {
        const Value reply = json::parse(text);
        if (reply["type"] == "error") {
            Log::debug("服务器返回错误！:" + shown, Log::ERROR);
            dispatchEventWith(EVENT_RECE_ERROR, false, reply);
            // Returns before takeBatch, so the batch named by an error reply stays pending and a
            // server batch is still repeated.
            return;
        }
        // The batch is retired before the items are checked, so a reply without a list is not
        // asked for again.
        const Requests requests = takeBatch(reply["rid"]);
        if (!reply["data"].isList()) throw Error("the reply has no list of items");
        deliver(reply["data"], requests);
    });
}

HttpConnect::Requests HttpConnect::takeBatch(const Value& rid) {
    const auto batch = std::find_if(sendCheckCatch_.begin(), sendCheckCatch_.end(),
                                    [&](const Batch& sent) { return sent.obj["rid"] == rid; });
    // An unknown rid, such as that of a second reply to one batch, gives no requests; its items
    // still go out as events.
    if (batch == sendCheckCatch_.end()) return {};

    Requests requests = std::move(batch->arr);
    sendCheckCatch_.erase(batch);
    return requests;
}

void HttpConnect::deliver(const Value& items, const Requests& requests) {
    // If this is 3 and a callback logs out, clearings_ becomes 4 and the loop ends at the next
    // item, before that item can set sid again. The current item still gets its event.
    const int clearings = clearings_;
    for (const Value& item : items.items()) {
        // A callback has logged out: the rest of the reply belongs to a session that is over.
        if (clearings != clearings_) return;
        if (!item.isRecord()) continue;

        // Set before the callbacks run, so that what they send already carries the new session id.
        if (item["sid"].isPresent()) sid = item["sid"].str();
        for (const Request& request : requests) {
            if (!request.retFun || item["id"] != request.id) continue;
            guard("HttpConnectErr:", [&] { request.retFun(item, request.cs, request.data); });
        }
        dispatchEventWith(EVENT_OTHER_RECE, false, item);
    }
}

}  // namespace quorin
