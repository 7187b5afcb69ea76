/*
 * Takes requests for assets, settles those that need no new loading and queues the rest. `addLoad`
 * fixes the name and path, stores the request in `loadCatch` and announces it; `addLoadPath` then
 * answers from the table cache, joins an entry already in `loadv_`, or puts a new one at its
 * front. Callbacks are not called from these functions: they wait in an entry's `retArr` or in
 * `startLoadCatch_`. `addLoad` just queues, so a caller has to follow it with `loadStart`, as
 * `load` does.
 */
#include <algorithm>

#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"

namespace quorin {

using namespace AssetNames;

namespace {

constexpr double kSkippedSoundMs = 100;

}  // namespace

void ZAssetManager::addLoad(std::string_view fileName, std::string_view fileDir, const Function& retFun,
                            const Value& cs, const Value& par, std::string_view resDir, bool isAbsPath,
                            int isSyncLoad, int loadType, bool isAutoToPinin, bool isLoadRely) {
    std::string name = holds(fileName, "{") ? Util::formatModel(fileName) : std::string(fileName);
    // Such a request is dropped with a log line, and `retFun` is not called for it.
    if (name.empty() || name == kLibraryExtension) return log("将要加载的资源错误:" + name, Severity::Error);

    std::string_view srcType;
    if (isModule(name)) {
        std::string twin = twinOf(name);
        if (serveByTwin(twin, retFun, cs)) {
            // The stage that asks for it again needs it as much as one that loads it anew.
            const std::string served = PinYinUtil::toPinyin(twin);
            // `addLoadCheckCatch` gathers the names requested without a callback; the count keeps
            // each name in it once.
            if (!retFun && std::ranges::count(addLoadCheckCatch, served) == 0)
                addLoadCheckCatch.push_back(served);
            return;
        }
        // `twin` may have come back from `serveByTwin` with a prefix, and that longer name is the
        // one to load. The marker in `srcType` lets later calls of `serveByTwin` recognise the
        // entry.
        if (!Util::isLoadModule) {
            name = twin;
            srcType = kModuleMarker;
        }
    }
    if (fileDir == "sound" && Util::isDemo && !Util::isPlaySound()) {
        // A skipped sound still answers its callback, 100 ms later and with `cs`, though no entry
        // is made.
        if (retFun) ZSetTimeout::setTimeout(retFun, kSkippedSoundMs, nullptr, cs);
        return;
    }

    if (isAutoToPinin) name = fileNameOf(name);
    // May call `addLoad` for the dependencies, so their new entries go into `loadv_` before this
    // one and lie behind it.
    if (text::contains(name, kLibraryExtension)) renewLibrary(name, isLoadRely);
    if (!retFun && std::ranges::count(addLoadCheckCatch, name) == 0) addLoadCheckCatch.push_back(name);

    const std::string path = isAbsPath ? name : requestPath(name, fileDir, resDir);
    autoRelyAddLoad.erase(name);
    const Value request = Value::record({{"fileName", name},
                                         {"fileDir", fileDir},
                                         {"par", par},
                                         {"resDir", resDir},
                                         {"isAbsPath", isAbsPath},
                                         {"isSyncLoad", isSyncLoad},
                                         {"isLoadRely", isLoadRely}});
    if (!srcType.empty()) request.set("srcType", srcType);
    // Happens before `addLoadPath` decides whether there is anything to load, so listeners also
    // hear of requests that are met from a cache or joined to an entry.
    loadCatch.set(path, request);
    dispatchEventWith(EVENT_ADD_LOAD, false, request);
    addLoadPath(path, retFun, cs, par, isAbsPath, name, isSyncLoad, loadType, isLoadRely, srcType);
}

void ZAssetManager::load(std::string_view fileName, std::string_view fileDir, const Function& retFun,
                         const Value& cs) {
    const auto assets = getInstance();
    assets->addLoad(fileName, fileDir, retFun, cs);
    assets->loadStart();
}

/// Lets a request for a module wait on the library that is already queued in its place. When there is none,
/// `twin` is left as the name that such a library would have to take.
bool ZAssetManager::serveByTwin(std::string& twin, const Function& retFun, const Value& cs) {
    auto entry = entryNamed(PinYinUtil::toPinyin(twin));
    // An entry of this name without the marker is some other asset, so the prefix is added and the
    // lookup repeated: a twin `x` becomes `音效_x`. The prefix stays on `twin` even if the second
    // lookup finds nothing.
    if (entry && entry->srcType != kModuleMarker) {
        twin.insert(0, "音效_");
        entry = entryNamed(PinYinUtil::toPinyin(twin));
    }
    if (entry) joinEntry(*entry, retFun, cs);
    return static_cast<bool>(entry);
}

/// A loaded library is wanted again, and so is what it depends on.
void ZAssetManager::renewLibrary(const std::string& fileName, bool isLoadRely) {
    const Value library = getLibObj(fileName);
    if (!library.isRecord()) return;
    library.remove("disposeNum");
    if (!isLoadRely) return;

    // `renewed_` holds the libraries met in the current chain of dependencies. If A needs B and B
    // needs A, the second visit to A fails to insert and returns, which ends the circle. Just the
    // outermost call may clear the set, as a nested one would forget the libraries still being
    // worked on; `guard` makes sure that the clearing is reached after an error too.
    const bool isOutermost = renewed_.empty();
    if (!renewed_.insert(library.identity()).second) return;
    guard("getRelyErr:", [&] {
        for (const Dependency& needed : getRely(fileName).value_or(std::vector<Dependency>())) {
            addLoad(needed.fileName, needed.dir);
        }
    });
    if (isOutermost) renewed_.clear();
}

void ZAssetManager::addLoadPath(std::string_view path, const Function& retFun, const Value& cs,
                                const Value& par, bool isAbsPath, std::string_view fileName, int isSyncLoad,
                                int loadType, bool isLoadRely, std::string_view srcType) {
    // A library in the table cache was read for a skin, without its pictures, and so must still be loaded.
    const Value table = readJsonCatch[withoutLeadingSlash(path)];
    if (table.isPresent() && !path.ends_with(kLibraryExtension)) {
        if (retFun) startLoadCatch_.push_back({retFun, table, cs});
        return;
    }
    // Entries with `loadErr` are passed over, so asking again for a failed path makes a fresh
    // entry.
    const auto known = std::ranges::find_if(
        loadv_, [&](const auto& entry) { return entry->path == path && !entry->loadErr; });
    if (known != loadv_.end()) return joinEntry(**known, retFun, cs);

    const auto entry = make<LoadEntry>();
    entry->path = path;
    entry->fileName = fileName;
    // `a/b.png` gives `png`; a path without a dot counts as `dir`.
    entry->type = holds(path, ".") ? text::afterLast(path, ".") : "dir";
    entry->loadType = loadType;
    entry->isAbsPath = isAbsPath;
    entry->isSyncLoad = isSyncLoad;
    entry->isLoadRely = isLoadRely;
    entry->par = par;
    entry->srcType = srcType;
    joinEntry(*entry, retFun, cs);
    loadv_.insert(loadv_.begin(), entry);
}

void ZAssetManager::joinEntry(LoadEntry& entry, const Function& retFun, const Value& cs) {
    if (!retFun) return;
    // An entry that is not loading gets no more waiters; the callback is queued with the object
    // that the entry holds now.
    if (!entry.isLoading) return startLoadCatch_.push_back({retFun, entry.obj, cs});

    // Each function has one waiter, which collects the different `cs` values. The same function
    // asked for with A, B and again A ends up as one waiter holding A and B.
    const auto waiter = std::ranges::find(entry.retArr, retFun, &LoadEntry::Waiter::ret);
    if (waiter == entry.retArr.end()) {
        entry.retArr.push_back({retFun, {cs}});
    } else if (std::ranges::none_of(waiter->csArr, [&](const Value& known) { return known.same(cs); })) {
        waiter->csArr.push_back(cs);
    }
}

}  // namespace quorin
