/*
 * Numbers each job for a background worker, keeps its callback in `workerCatch` under that number,
 * and calls it when a reply with the same number comes back. `workerExec` shares a block of bytes
 * with its message, while `getWorkerObject` gathers small requests into one. Sending with no
 * worker running starts one and repeats the call after a delay. `workerClear` ends the worker and
 * forgets what was waiting.
 */
#include "tooles/util/WorkerBridge.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/module/Worker.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::Util {

Ref<Bytes> workByteArray;

namespace {

constexpr double kStartDelayMs = 100;
constexpr double kBatchDelayMs = 50;
/// The type of a message that holds several requests or replies, newest first.
constexpr std::string_view kBatchType = "warr";

struct Pending {
    Function workerRet;
    Value cs;
    Ref<List> retArga;
};

std::unique_ptr<Worker> worker;
int workerID = 0;
std::map<int, Pending> workerCatch;
Ref<List> sendWorkCatch;
ZSetTimeout::Id sendCatchTimeout = 0;
ZSetTimeout::Id delayWorkerSend = 0;

std::string bytesName(int id) {
    return fmt::format("byteArray_{}", id);
}

void parseWorkRece(const Value& rece) {
    if (rece["type"] == "debug") return Log::debug(rece["value"].toText());

    const int id = rece["id"].toInt();
    if (worker) worker->unshare(bytesName(id));
    // Taking the entry out first means that a second reply with this id finds nothing. The
    // callback may also clear `workerCatch`, as `pending` lives on in the extracted node.
    const auto entry = workerCatch.extract(id);
    if (!entry) return;

    const Pending& pending = entry.mapped();
    guardQuietly([&] {
        if (pending.retArga) {
            pending.retArga->insert(0, rece["libObj"]);
            pending.workerRet.apply(pending.retArga->snapshot());
        } else {
            pending.workerRet(rece["libObj"], pending.cs);
        }
    });
}

void onWorkerToMain(const Value& message) {
    if (message["type"] != kBatchType) return parseWorkRece(message);

    const Value replies = message["arr"];
    // The newest stands first, so reading from the back restores the order: [6, 5, 4] is handled
    // as 4, 5, 6.
    for (int i = replies.size() - 1; i >= 0; --i) parseWorkRece(replies[i]);
}

/// Starts the worker, and calls `fun(argas...)` once it has had time to get ready.
template <class... Argas>
void workerInit(const Function& fun, const Argas&... argas) {
    worker = std::make_unique<Worker>(workByteArray->view(), onWorkerToMain);
    delayWorkerSend = ZSetTimeout::setTimeout(fun, kStartDelayMs, argas...);
}

void workerSend(const Value& o) {
    worker ? worker->send(o) : workerInit(workerSend, o);
}

void sendWorkCatchFun() {
    ZSetTimeout::clearTimeout(sendCatchTimeout);
    // Taking the batch out lets the next request open a new one with its own timer. A null batch
    // sends nothing.
    if (const auto batch = std::exchange(sendWorkCatch, nullptr)) {
        workerSend(Value::record({{"type", kBatchType}, {"arr", batch}}));
    }
}

}  // namespace

void setWorkerByteArray(const Ref<Bytes>& ba) {
    workByteArray = ba;
    workerCatch.clear();
}

void workerExec(const Ref<Bytes>& ba, std::string_view type, const Function& workerRet, const Value& cs,
                int isSyncLoad) {
    // No id is used up on this pass: the whole call runs again after `kStartDelayMs`, when the
    // worker exists.
    if (!worker) return workerInit(workerExec, ba, type, workerRet, cs, isSyncLoad);

    const int id = ++workerID;
    workerCatch[id] = {workerRet, cs, nullptr};
    worker->share(bytesName(id), ba->data);
    workerSend(Value::record({{"type", type}, {"id", id}, {"isSyncLoad", isSyncLoad}}));
}

void getWorkerObject(const Value& sendObj, const Function& retFun, const Value& retArga, bool isDelaySend) {
    const int id = ++workerID;
    if (retFun) workerCatch[id] = {retFun, {}, retArga.as<List>()};
    sendObj.set("id", id);

    if (!sendWorkCatch) {
        sendWorkCatch = make<List>();
        sendCatchTimeout = ZSetTimeout::setTimeout(sendWorkCatchFun, kBatchDelayMs);
    }
    sendWorkCatch->insert(0, sendObj);
    // An urgent request takes along those that are already waiting.
    if (!isDelaySend) sendWorkCatchFun();
}

void workerClear() {
    if (!worker) return;

    for (const auto& [id, pending] : workerCatch) worker->unshare(bytesName(id));
    workerCatch.clear();
    sendWorkCatch = nullptr;
    worker->send(Value::record({{"type", "workerClear"}}));
    // A delayed start would otherwise run its job after the clear, and so bring up a worker again.
    ZSetTimeout::clearTimeout(delayWorkerSend);
    ZSetTimeout::clearTimeout(sendCatchTimeout);
    worker.reset();
}

}  // namespace quorin::Util
