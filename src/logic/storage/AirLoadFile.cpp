/*
 * Reads whole files, either at once or through BackgroundIo with a limit on the reads in flight.
 * join adds a caller to the request for its path and starts or queues the read; finish calls the
 * callers back and lets startWaiting fill free slots. The requests, the queue and the counter are
 * shared without a lock, so all of this must run on one thread.
 */
#include "logic/storage/AirLoadFile.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "platform/storage/BackgroundIo.h"
#include "platform/time/Clock.h"
#include "tooles/Log.h"

namespace quorin::AirLoadFile {
namespace {

struct Caller {
    Function getRet;
    std::vector<Value> arga;
};

struct Request {
    std::vector<Caller> callers;
    /// 0 while the path waits for a slot.
    BackgroundIo::Id read = 0;
};

std::unordered_map<std::string, Request> requests;
/// The paths that had to wait, oldest first. One may have been started out of turn since.
std::deque<std::string> queue;
int inFlight = 0;

void finish(const std::string& path, BackgroundIo::Result& result);

void start(const std::string& path, Request& request) {
    Log::debug("正在异步加载文件:" + path, Log::TIP);
    // The callback keeps its own copy of the path, because finish removes the map entry that path
    // may refer to.
    request.read =
        BackgroundIo::read(File(path), [path](BackgroundIo::Result& result) { finish(path, result); });
    ++inFlight;
}

// A queued path may have been started directly or finished meanwhile, so an entry with no request
// or with a read under way is dropped without using a slot.
void startWaiting() {
    while (inFlight < SYNC_MAX_NUM && !queue.empty()) {
        const auto waiting = requests.find(queue.front());
        queue.pop_front();
        if (waiting != requests.end() && waiting->second.read == 0) start(waiting->first, waiting->second);
    }
}

void finish(const std::string& path, BackgroundIo::Result& result) {
    // The slot is free before the callbacks run, so that a file which one of them asks for starts at once.
    std::vector<Caller> callers = std::move(requests.extract(path).mapped().callers);
    --inFlight;
    Log::debug("异步加载文件完成:", Log::TIP);
    Log::debug(path, Log::TIP);

    // Callers have no time-out, so they must hear of a failure too.
    if (!result.ok()) Log::debug("getFileByteArraySyncErr:" + result.error, Log::ERROR);
    const Ref<Bytes> bytes = result.ok() ? make<Bytes>(std::move(result.bytes)) : nullptr;

    // The last caller to join is called first. Each call is guarded, so one that throws does not
    // keep the others waiting.
    for (auto caller = callers.rbegin(); caller != callers.rend(); ++caller) {
        caller->arga.insert(caller->arga.begin(), bytes);
        guard("异步加载资源回调异常:", [&] { caller->getRet.apply(caller->arga); });
    }
    startWaiting();
}

void join(const std::string& path, Caller caller) {
    Request& request = requests[path];
    // A callback already waiting for this path is not added twice: it is called once, with the
    // latest arguments.
    if (const auto same = std::ranges::find(request.callers, caller.getRet, &Caller::getRet);
        same != request.callers.end()) {
        *same = std::move(caller);
        return;
    }
    request.callers.push_back(std::move(caller));
    if (request.read != 0) return;

    inFlight < SYNC_MAX_NUM ? start(path, request) : queue.push_back(path);
}

}  // namespace

Ref<Bytes> getFileByteArray(std::string_view filePath) {
    const double began = Clock::stopwatch();
    auto bytes = File(filePath).readIfExists();
    if (!bytes) {
        Log::debug(fmt::format("读取本地数据:{}不存在!", filePath), Log::ERROR);
        return nullptr;
    }
    Log::debug(fmt::format("读取本地数据:{} 用时:{}", filePath, toInt(Clock::stopwatch() - began)));
    return make<Bytes>(std::move(*bytes));
}

// Also returns false if join throws, since isTaken is set last.
bool getFileByteArraySync(std::string_view filePath, const Function& getRet, std::vector<Value> arga) {
    bool isTaken = false;
    guard("getFileByteArraySyncErr:", [&] {
        if (const File file(filePath); !file.exists()) {
            return Log::debug("getFileByteArraySyncNoExists:" + file.nativePath());
        }
        join(std::string(filePath), {getRet, std::move(arga)});
        isTaken = true;
    });
    return isTaken;
}

// finish expects its entry in requests, so no cancelled read may reach it.
void cancelSyncLoad() {
    Log::debug("取消读取", Log::TIP);
    for (const auto& [path, request] : requests) BackgroundIo::cancel(request.read);
    requests.clear();
    queue.clear();
    inFlight = 0;
}

}  // namespace quorin::AirLoadFile
