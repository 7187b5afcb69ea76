/*
 * Keeps one list of file requests, both waiting and being read, and starts at most SYNC_MAX_NUM of
 * them at a time. A request goes from load through start to the host's hook or the background
 * read, and comes back through readRet, which takes it off the list. Pictures then pass through a
 * decode before finish calls the callers and arms a short timer, whose startWaiting fills the
 * places that became free. Membership in the list and the generation number decide whether a late
 * answer still counts.
 */
#include "tooles/assets/LoadFile.h"

#include <algorithm>

#include "platform/storage/BackgroundIo.h"
#include "platform/storage/Folders.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/BytearrayToDisplay.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kNextLoadMs = 20;

}  // namespace

struct LoadFile::Request : Object {
    struct Caller {
        Function loadRet;
        Value cs;
    };

    std::string filePath;
    std::vector<Caller> retArr;
    bool isLoadBinary = true;
    double startLoadTime = Clock::now();
    int generation = 0;
    // Set by start and not reset: a request leaves the list when its read answers, and that is
    // what frees its place.
    bool isInFlight = false;
    /// The platform's read, when the host's hook did not take the path.
    BackgroundIo::Id read = 0;
};

int LoadFile::SYNC_MAX_NUM = 10;

void LoadFile::load(std::string_view filePath, const Function& loadRet, const Value& cs, bool isLoadBinary) {
    Log::debug("读取文件:" + text::replaceAll(filePath, "/", Util::separator));

    // A path that is already listed gets no second read. Whoever joins shares the request as it
    // was made, so the first caller's isLoadBinary decides the form of the content for all of
    // them.
    const auto known = std::ranges::find_if(
        syncLoadCatch_, [&](const auto& request) { return request->filePath == filePath; });
    if (known != syncLoadCatch_.end()) {
        auto& callers = (*known)->retArr;
        const auto caller = std::ranges::find(callers, loadRet, &Request::Caller::loadRet);
        if (caller == callers.end()) return callers.push_back({loadRet, cs});
        caller->cs = cs;
        return;
    }

    const auto request = make<Request>();
    request->filePath = filePath;
    request->retArr.push_back({loadRet, cs});
    request->isLoadBinary = isLoadBinary;
    request->generation = generation_;
    // Listed before it is started, because readRet drops the answer to a request that is not in
    // the list.
    syncLoadCatch_.push_back(request);
    if (inFlight() < SYNC_MAX_NUM) start(request);
}

void LoadFile::loadTmpApplicationPath(std::string_view filePath, const Function& loadRet, const Value& cs,
                                      bool isLoadBinary) {
    load(AssetNames::fullPath(filePath, false, true), loadRet, cs, isLoadBinary);
}

void LoadFile::loadApplicationPath(std::string_view filePath, const Function& loadRet, const Value& cs,
                                   bool isLoadBinary) {
    load(AssetNames::fullPath(filePath, false, false), loadRet, cs, isLoadBinary);
}

int LoadFile::inFlight() const {
    return static_cast<int>(
        std::ranges::count_if(syncLoadCatch_, [](const auto& request) { return request->isInFlight; }));
}

void LoadFile::startWaiting() {
    // The loop runs over a copy, so an answer that arrives within start may change the list.
    for (const auto& request : std::vector(syncLoadCatch_)) {
        if (inFlight() >= SYNC_MAX_NUM) return;
        if (!request->isInFlight) start(request);
    }
}

void LoadFile::start(const Ref<Request>& request) {
    request->isInFlight = true;
    const std::string& path = request->filePath;
    // True from the hook means that it took the path and will answer through readRet with this
    // request.
    if (Util::getFileByteArraySync &&
        Util::getFileByteArraySync(path, bind(&LoadFile::readRet), Value::list({request}))) {
        return;
    }

    // A path that is not one of the file system's may be one within the application package.
    Log::debug("正在尝试其它加载方式:" + path);
    const File file(File(path).exists() ? path
                                        : fmt::format("{}/{}", Folders::application(),
                                                      AssetNames::withoutLeadingSlash(path)));
    // The writable copy holds only what updates brought, so a file missing from it is an ordinary answer.
    request->read =
        BackgroundIo::readIfExists(file, [self = Ref(this), request](BackgroundIo::Result& result) {
            // A failed read becomes null, which finish reports as IO_ERROR.
            self->readRet(result.ok() ? make<Bytes>(std::move(result.bytes)) : nullptr, request);
        });
}

void LoadFile::readRet(const Ref<Bytes>& bytes, const Ref<Request>& request) {
    // Erasing doubles as a test: a request that was cancelled or already answered is no longer
    // listed, and its answer ends here.
    if (std::erase(syncLoadCatch_, request) == 0) return;

    if (bytes && !request->isLoadBinary) {
        BytearrayToDisplay::loadBinaryData(bytes, bind(&LoadFile::decodeRet), request);
    } else {
        finish(*request, bytes);
    }
}

void LoadFile::decodeRet(const Value& loader, const Ref<Request>& request) {
    // The request left the list before the decode began, so only its generation can show that
    // cancelLoad came in between.
    if (request->generation == generation_) finish(*request, loader);
}

void LoadFile::finish(const Request& request, const Value& content) {
    const int result = content.isPresent() ? READ_SUCCESS : IO_ERROR;
    Log::debug(fmt::format("读取状态:{} {}", result, request.filePath));
    Log::debug(fmt::format("加载所用时间:{}", Clock::now() - request.startLoadTime));

    // Callers are served last to first. The request is off the list by now, so a callback that
    // loads the same path makes a new request instead of growing retArr under this loop.
    for (auto caller = request.retArr.rbegin(); caller != request.retArr.rend(); ++caller) {
        guard("LoadFileRetErr:", [&] { caller->loadRet(result, content, caller->cs); });
    }
    // Each finish pushes the timer back, so close completions share one pass: with finishes at 0
    // ms and 15 ms, startWaiting runs once, at about 35 ms.
    Timer::clear(delayNextLoad_);
    delayNextLoad_ = Timer::setTimeout(bind(&LoadFile::startWaiting), kNextLoadMs);
}

void LoadFile::cancelLoad() {
    if (Util::cancelSyncLoad) guard("cancelLoadErr", [] { Util::cancelSyncLoad(); });
    BytearrayToDisplay::cancelLoad();
    Timer::clear(delayNextLoad_);
    for (const auto& request : syncLoadCatch_) BackgroundIo::cancel(request->read);
    // Emptying the list disowns the reads still under way, and the new generation does the same
    // for the decodes.
    syncLoadCatch_.clear();
    ++generation_;
}

}  // namespace quorin
