/*
 * Runs the load queue, from the choice of the next entry to the callbacks and progress reports at
 * its end. Entries in loadv_ either each get a SyncLoadLogic, or take turns as currLoad_. Both
 * ways end in currLoadFin, which frees the entry's loader, schedules its callbacks and calls
 * loadContinue, until endRunIfIdle finds nothing pending. Callbacks may change the queue at any
 * time, so lists are taken out or copied before they are walked.
 */
#include <algorithm>
#include <utility>

#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/Strings.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/SyncLoadLogic.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/assets/textures/LibraryPages.h"
#include "tooles/assets/textures/PageLoader.h"
#include "tooles/assets/textures/SyncTextureLoad.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Callbacks come on the wall clock, so that they come during a pause too.
constexpr double kCallbackDelayMs = 10;

// True from waiting until currLoadFin; isUnderWay tells whether the work has begun.
bool isPending(const Ref<LoadEntry>& entry) {
    return entry->isLoading;
}

}  // namespace

bool ZAssetManager::isSyncLoadFile = true;

void ZAssetManager::loadStart() {
    const std::vector<Answer> answers = std::exchange(startLoadCatch_, {});
    for (auto answer = answers.rbegin(); answer != answers.rend(); ++answer) {
        guard("checkLoadCatchErr:", [&] { answer->retFun(answer->libObj, answer->cs); });
    }
    loadContinue();
}

// Counts what is pending now as the whole of the progress. The listener has to be registered
// before loadStart, since an empty queue ends the run at once and reports 1.
void ZAssetManager::loadQueue(const Function& onProgress) {
    addLoadCheckCatch.clear();
    progress_.totalLoadNum = progress_.currLoadNum = 0;
    for (const auto& entry : loadv_) {
        entry->progress = isPending(entry);
        progress_.totalLoadNum += entry->progress;
    }

    if (onProgress) {
        guard("onProgressErr:", [&] { onProgress(0); });
        auto& listeners = progress_.onProgressCatch;
        if (std::ranges::count(listeners, onProgress) == 0) listeners.push_back(onProgress);
    }
    loadStart();
}

// Chooses the mode anew each time: sequential without a synchronous file reader, parallel with one
// if isInVandrelkit is set. Otherwise the flag stays as it was.
void ZAssetManager::loadContinue() {
    if (!Util::getFileByteArraySync) {
        isSyncLoadFile = false;
    } else if (Util::isInVandrelkit) {
        isSyncLoadFile = true;
    }
    guard("loadContinueErr:", [&] { isSyncLoadFile ? syncLoadStart() : startNext(); });
}

/// The parallel mode: every entry that waits gets a loader of its own.
void ZAssetManager::syncLoadStart() {
    removeFailed();
    // An entry can finish as it starts, and its listeners can do anything to the queue.
    for (const auto& entry : oldestFirst()) {
        if (!isPending(entry) || isUnderWay(entry) || entry->isDisposed()) continue;
        const auto loader = entry->syncLoadLogic = make<SyncLoadLogic>(entry);
        loader->start();
    }
    endRunIfIdle();
}

/// The sequential mode: the oldest entry that waits, with the background entries last.
void ZAssetManager::startNext() {
    if (currLoad_) return;
    if (!isNaN(parentLoadTime_)) log(fmt::format("总耗时:{}", Clock::now() - parentLoadTime_));
    parentLoadTime_ = Clock::now();

    removeFailed();
    Ref<LoadEntry> next;
    for (const auto& entry : oldestFirst()) {
        if (!isPending(entry) || isUnderWay(entry)) continue;
        // The first entry whose isSyncLoad is not 1 wins. With 1, 0, 2 from oldest to newest, the
        // second is taken; if all are 1, the oldest.
        if (!next || (next->isSyncLoad == 1 && entry->isSyncLoad != 1)) next = entry;
    }
    if (!next) return endRunIfIdle();

    currLoad_ = next;
    if (!startFromMemory(next)) readCurrent();
}

void ZAssetManager::readCurrent() {
    lf_->load(AssetNames::fullPath(currLoad_->path, currLoad_->isAbsPath, currLoad_->isInCache()),
              bind(&ZAssetManager::readRet), currLoad_);
}

void ZAssetManager::readRet(int result, const Ref<Bytes>& content, const Ref<LoadEntry>& entry) {
    // A late answer for an entry that was dropped must not touch the current one.
    if (entry != currLoad_) return;

    if (result != LoadFile::READ_SUCCESS && !entry->isAbsPath &&
        entry->loadType == LoadEntry::kEitherFolder) {
        // The changed loadType also ensures that there is only one second try; the next failure
        // goes on to loadRet.
        entry->loadType = LoadEntry::kApplicationFolder;
        return readCurrent();
    }
    loadRet(result, content, entry);
}

bool ZAssetManager::isUnderWay(const Ref<LoadEntry>& entry) const {
    return entry == currLoad_ || entry->syncLoadLogic;
}

/// Whatever is still on its way to the entry is ignored from now on.
void ZAssetManager::dropLoader(const Ref<LoadEntry>& entry) {
    // The field is emptied before the loader is disposed of, so a call that comes back here finds
    // nothing to dispose of twice.
    if (const auto loader = std::exchange(entry->syncLoadLogic, nullptr)) loader->dispose();
    if (entry != currLoad_) return;

    if (const auto loader = std::exchange(pageLoader_, nullptr)) loader->dispose();
    currLoad_ = nullptr;
}

void ZAssetManager::removeEntry(const Ref<LoadEntry>& entry) {
    // Its finish would have moved the queue on.
    if (isUnderWay(entry) && !Timer::isPending(delayContinue_)) {
        delayContinue_ = Timer::setTimeout(bind(&ZAssetManager::loadContinue), kCallbackDelayMs);
    }
    dropLoader(entry);
    entry->dispose();
    std::erase(loadv_, entry);
    ++revision_;
}

void ZAssetManager::removeFailed() {
    for (const auto& entry : oldestFirst()) {
        if (entry->loadErr) removeEntry(entry);
    }
}

// The entry stays in the queue, marked by loadErr, until removeFailed takes it out before the next
// start.
void ZAssetManager::failLoad(const Ref<LoadEntry>& entry) {
    LibraryPages::dispose(entry->obj);
    setContent(*entry, nullptr);
    entry->loadErr = true;
    currLoadFin(entry);
}

void ZAssetManager::currLoadFin(const Ref<LoadEntry>& entry) {
    entry->isLoading = false;
    entry->relyLibObj = {};
    // Without this, startNext would return at once, because currLoad_ would still be set.
    dropLoader(entry);

    if (const Value& content = entry->obj; content.isRecord()) {
        if (entry->par) content.set("par", entry->par);
        if (!entry->srcType.empty()) content.set("srcType", entry->srcType);
        if (entry->isLibrary()) {
            content.set("fileName", text::toLower(content["fileName"].str()));
            LibraryPages::enterAliases(content);
            ++revision_;
        }
    }

    if (!entry->retArr.empty()) Timer::setTimeout(bind(&ZAssetManager::callBack), kCallbackDelayMs, entry);
    if (entry->progress) reportProgress(++progress_.currLoadNum);
    loadContinue();
}

void ZAssetManager::callBack(const Ref<LoadEntry>& entry) {
    // A waiter added during the callbacks goes into the fresh list, and is not called in this
    // round.
    const std::vector<LoadEntry::Waiter> waiters = std::exchange(entry->retArr, {});
    for (auto waiter = waiters.rbegin(); waiter != waiters.rend(); ++waiter) {
        for (auto cs = waiter->csArr.rbegin(); cs != waiter->csArr.rend(); ++cs) {
            guard("ZAssetManagerRetErr:", [&] { waiter->ret(entry->obj, *cs); });
        }
    }
}

void ZAssetManager::planTextureSteps(const LoadEntry& entry) {
    progress_.textureCurrLoad = 0;
    // The extra 1 stands for the library's data, which attachLibrary counts as soon as it is
    // there.
    progress_.textureTotal = 1 + LibraryPages::countSteps(entry.obj);
}

void ZAssetManager::addTextureLoad(const Ref<LoadEntry>& entry) {
    const Ref<LoadEntry>& counted = entry ? entry : currLoad_;
    if (!counted || !counted->progress) return;

    // With 3 texture steps the total is 4. If 2 of 5 entries are done, the first step reports 2.25
    // / 5 = 0.45. The last step is left to currLoadFin, which counts the whole entry.
    if (++progress_.textureCurrLoad < progress_.textureTotal) {
        reportProgress(progress_.currLoadNum + double(progress_.textureCurrLoad) / progress_.textureTotal);
    }
}

/// The 1 is kept for the end of the run, which also waits for the dependencies that were never counted.
void ZAssetManager::reportProgress(double entriesDone) {
    // Also keeps a run without counted entries from dividing by zero.
    if (entriesDone >= progress_.totalLoadNum) return;

    const double share = entriesDone / progress_.totalLoadNum;
    const std::vector<Function> listeners = progress_.onProgressCatch;
    for (auto listener = listeners.rbegin(); listener != listeners.rend(); ++listener) {
        guard("onProgressErr:", [&] { (*listener)(share); });
    }
}

void ZAssetManager::endRunIfIdle() {
    if (std::ranges::any_of(loadv_, isPending)) return;

    parentLoadTime_ = kNaN;
    // Taking the listeners out means that each hears the 1 only once, however often this is
    // called.
    const std::vector<Function> listeners = std::exchange(progress_.onProgressCatch, {});
    for (auto listener = listeners.rbegin(); listener != listeners.rend(); ++listener) {
        guard("ZAssetManagerLoadFinErr:", [&] { (*listener)(1); });
    }
}

// Clears currLoad_ through dropLoader, so readRet ignores a read that still answers. The progress
// listeners are dropped without hearing a final 1, and the cleared timer cannot set the queue
// going again.
void ZAssetManager::stopLoad() {
    SyncTextureLoad::stopLoad();
    for (const auto& entry : oldestFirst()) {
        if (!isPending(entry) || entry->isDisposed()) continue;
        dropLoader(entry);
        release(entry->obj, true);
    }
    progress_.onProgressCatch.clear();
    parentLoadTime_ = kNaN;
    Timer::clear(delayContinue_);
    lf_->cancelLoad();
}

}  // namespace quorin
