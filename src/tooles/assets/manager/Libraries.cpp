/*
 * Takes the stored form of a clip library through decoding, expansion of its clips and queueing of
 * its dependencies, up to the loading of its textures. An entry's data comes from memory, from
 * decoding on the spot or from a worker, and all three ways meet in zmcNext, which prepares the
 * library, attaches it to its entry, or does both. Libraries can also be read before their turn:
 * the bare data then waits in the entry's relyLibObj, or in looseReadAhead_ when there is no
 * entry, until startFromMemory uses it. An exception on any of the three ways ends in failLibrary,
 * so that the queue moves on.
 */
#include <algorithm>
#include <utility>

#include "platform/time/Clock.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/LibrarySounds.h"
#include "tooles/assets/SyncLoadLogic.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/assets/textures/PageLoader.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/WorkerBridge.h"

namespace quorin {

using namespace AssetNames;

namespace {

/// A library file holds the library itself, or its JSON text.
Value asLibrary(const Value& stored) {
    Value library = stored.isText() ? json::parse(stored.view()) : stored;
    // belongsTo, loadEffect and the end of the load read this name as text without checking it
    // again.
    if (!library.isRecord() || !library["fileName"].isText()) fail("this is no clip library");
    return library;
}

/// `wasLoaded`: the library's name has been lower-cased since.
bool belongsTo(const Value& library, const LoadEntry& entry, bool wasLoaded) {
    // A finished library that came as "Hero" is now called "hero", so the entry's spelling has to
    // be lowered too, or the two would not match.
    const auto spelled = [&](const std::string& name) { return wasLoaded ? text::toLower(name) : name; };
    std::string name = library["fileName"].str();
    if (!entry.fileName.empty() && !entry.isAbsPath) return spelled(entry.fileName).starts_with(name);

    // Here the whole path is searched. With the extension added, a library "hero" is not found in
    // a path that merely has a folder of that name.
    if (!text::contains(name, kLibraryExtension)) name += kLibraryExtension;
    return text::contains(spelled(entry.path), name);
}

/// The blade lights and the common effects are loaded elsewhere, for everybody.
bool isSharedEffect(std::string_view name) {
    return name == "daoguang" || name == "effect";
}

// Collects the effect names in pinyin, each once, in the order they are met, with each frame's
// list read from its end. Frames [a, b] and [b, c] give b, a, c.
std::vector<std::string> effectsOf(const Value& library) {
    std::vector<std::string> names;
    for (const Value& clip : library["mcObjs"].items()) {
        for (const Value& frame : clip.opt("effects").items()) {
            for (const Value& effect : lastFirst(frame)) {
                const Value libName = effect.opt("libName");
                if (!libName) continue;
                std::string name = PinYinUtil::toPinyin(libName.str());
                if (std::ranges::count(names, name) == 0) names.push_back(std::move(name));
            }
        }
    }
    return names;
}

/// Scenes are large, and wait for their first use; a placeholder stands for a skeleton.
bool isExpandedAtLoad(const Value& clip) {
    // Any number in floorHeight marks a scene, even 0, because only a missing number falls back to
    // NaN.
    return isNaN(clip["floorHeight"].numberOr(kNaN)) && !clip["init"];
}

}  // namespace

// Returns true once the entry has been dealt with, even if that meant failing it; only on false
// does the caller have to read the file.
bool ZAssetManager::startFromMemory(const Ref<LoadEntry>& entry) {
    if (entry->relyLibObj.isAbsent() && !entry->isAbsPath) adoptLooseReadAhead(entry, true);
    const Value readAhead = std::exchange(entry->relyLibObj, {});
    // A finished library of the same name comes before data read ahead. It has been prepared
    // already, so it is only attached; preparing it again would repeat the work on its
    // dependencies and sounds.
    const auto namesake =
        text::contains(entry->fileName, kLibraryExtension) ? lookUp(entry->fileName).entry.lock() : nullptr;
    const bool isLoaded = namesake && namesake->isLibrary() && !namesake->isLoading;
    if (!isLoaded && readAhead.isAbsent()) return false;

    try {
        zmcNext(isLoaded ? namesake->obj : readAhead,
                isLoaded ? LibrarySteps::Attach : LibrarySteps::PrepareAndAttach, true, entry);
    } catch (const std::exception& error) {
        failLibrary(entry, error.what());
    }
    return true;
}

void ZAssetManager::decodeLibrary(const Ref<Bytes>& content, const Ref<LoadEntry>& entry) {
    const double began = Clock::stopwatch();
    try {
        // The worker's result arrives in workerRet, which carries on from there. Entries whose
        // isSyncLoad is 0 are decoded right here.
        if (Util::workByteArray && entry->isSyncLoad != 0) {
            return Util::workerExec(content, "zmc", bind(&ZAssetManager::workerRet), entry,
                                    entry->isSyncLoad);
        }
        zmcNext(asLibrary(amf3::decode(content->view())), LibrarySteps::PrepareAndAttach, entry->isLoadRely,
                entry);
        log(fmt::format("转换耗时:{}", toInt(Clock::stopwatch() - began)));
    } catch (const std::exception& error) {
        failLibrary(entry, error.what());
    }
}

// The entry may have been dropped or filled while the worker was busy. Its copy is then disposed
// of instead of being attached.
void ZAssetManager::workerRet(const Value& libObj, const Ref<LoadEntry>& entry) {
    if (!isUnderWay(entry) || entry->obj.isPresent()) return dropWorkerCopy(libObj);
    try {
        zmcNext(asLibrary(libObj), LibrarySteps::PrepareAndAttach, entry->isLoadRely, entry);
    } catch (const std::exception& error) {
        failLibrary(entry, error.what());
    }
}

void ZAssetManager::dropWorkerCopy(const Value& libObj) {
    if (const Value tid = libObj.opt("tid"); tid.isPresent() && Util::workByteArray) {
        Util::getWorkerObject(Value::record({{"tid", tid}, {"type", "dispose"}}));
    }
}

void ZAssetManager::failLibrary(const Ref<LoadEntry>& entry, std::string_view reason) {
    log(fmt::format("解析zmc错误:{} {}", reason, entry->path), Severity::Error);
    failLoad(entry);
}

// Prepare works on a library that gets no entry of its own, Attach on one that is prepared
// already, and PrepareAndAttach on fresh data. In Prepare the entry may be null, which is why both
// conditions test `steps` before they touch it.
void ZAssetManager::zmcNext(const Value& zmcObj, LibrarySteps steps, bool isLoadRely,
                            Ref<LoadEntry> currLoad) {
    if (!currLoad) currLoad = currLoad_;
    // Before anything is queued or decoded for it.
    if (steps != LibrarySteps::Prepare && !currLoad->syncLoadLogic &&
        !belongsTo(zmcObj, *currLoad, steps == LibrarySteps::Attach)) {
        fail("the file holds the library \"{}\"", zmcObj["fileName"]);
    }
    if (steps != LibrarySteps::Attach) prepareLibrary(zmcObj, isLoadRely, currLoad);
    // Preparing can start other loads, so the entry is checked again: if it was dropped in the
    // meantime, nothing may be attached to it.
    if (steps != LibrarySteps::Prepare && isUnderWay(currLoad)) attachLibrary(zmcObj, currLoad);
}

void ZAssetManager::prepareLibrary(const Value& libObj, bool isLoadRely, const Ref<LoadEntry>& entry) {
    if (isLoadRely) {
        // Has to come before `rely` is read, because it adds the effects' files to that very
        // field.
        loadEffect(libObj);
        if (const Value rely = libObj["rely"]) {
            parseRely(rely.str(), libObj, entry);
            // In the parallel mode the dependencies just queued start now, without waiting for
            // this entry to finish.
            if (entry && entry->syncLoadLogic) syncLoadStart();
        }
    }
    if (const Value moveData = libObj["moveData"]) {
        libObj.set("moveDataObj", loadSkinData(moveData.str(), {}, "/res", entry));
    }

    if (libObj["mcObjs"].isAbsent()) libObj.set("mcObjs", Value::record());
    for (const Value& clip : libObj["mcObjs"].items()) {
        if (isExpandedAtLoad(clip)) unMcObject(clip);
    }
    // Last, since the sound player would keep the sounds of a library that then fails.
    LibrarySounds::decode(libObj);
}

// The content has to be set first, since the texture steps are counted from the entry's `obj`. The
// textures then go to the entry's own loader in the parallel mode, or to the shared page loader if
// this is the current entry.
void ZAssetManager::attachLibrary(const Value& libObj, const Ref<LoadEntry>& entry) {
    setContent(*entry, libObj);
    libObj.set("path", entry->path);
    if (entry->progress) {
        planTextureSteps(*entry);
        addTextureLoad(entry);
    }

    if (const auto loader = entry->syncLoadLogic) {
        loader->loadCurrTexture();
    } else if (entry == currLoad_) {
        loadCurrTexture();
    }
}

void ZAssetManager::loadCurrTexture() {
    // The local reference keeps the loader alive through the call, even if the entry finishes
    // meanwhile and dropLoader empties pageLoader_.
    const auto loader = pageLoader_ = make<PageLoader>(currLoad_);
    loader->loadCurrTexture();
}

// Returns the library that holds the skin data, from memory if it is loaded, or else read from
// JSON and prepared without an entry of its own. It throws if the data is unreadable or fails to
// prepare.
Value ZAssetManager::loadSkinData(std::string_view fileName, std::string_view fileDir,
                                  std::string_view resDir, const Ref<LoadEntry>& currLoad) {
    const std::string name = PinYinUtil::toPinyin(fileName);
    if (Value loaded = getLibObj(text::afterLast(name, "/"), false); loaded.isPresent()) return loaded;

    const std::string path = requestPath(withoutLeadingSlash(name), fileDir, resDir);
    const Value stored = readJson(path);
    if (stored.isAbsent()) fail("the skin data {} cannot be read", path);
    const Value library = asLibrary(stored);
    cacheTable(path, library);
    library.set("path", path);

    // preparing_ holds the libraries whose preparation is still running, so meeting one again
    // means a circle. This throw lies outside the try block, so the mark stays for the outer call
    // that set it, which removes it as the exception passes.
    if (!preparing_.insert(library.identity()).second) fail("the skin data {} borrows from itself", path);
    try {
        zmcNext(library, LibrarySteps::Prepare, true, currLoad);
    } catch (...) {
        preparing_.erase(library.identity());
        // Otherwise the half-prepared table would stay cached and be handed out as if it were
        // complete.
        forgetTable(library);
        throw;
    }
    preparing_.erase(library.identity());
    return library;
}

// Adds the effects that the clips use to the library's `rely` list. With the check on, it leaves
// out the shared effects and the library itself, and does nothing if relyEffectArr is already set.
void ZAssetManager::loadEffect(const Value& libObj, bool isCheckNoLoadEffect) {
    if (isCheckNoLoadEffect && (libObj["relyEffectArr"] || libObj["noAutoLoadEffect"])) return;

    std::vector<std::string> effects = effectsOf(libObj);
    if (isCheckNoLoadEffect) {
        const std::string ownName = PinYinUtil::toPinyin(libObj["fileName"].str());
        std::erase_if(effects, [&](const auto& name) { return isSharedEffect(name) || name == ownName; });
    }
    libObj.set("relyEffectArr", effects);
    if (effects.empty()) return;

    std::vector<std::string> items;
    if (const Value rely = libObj["rely"]) items = text::split(PinYinUtil::toPinyin(rely.str()), ";");
    for (auto effect = effects.rbegin(); effect != effects.rend(); ++effect) {
        const std::string file = *effect + std::string(kLibraryExtension);
        // Only the part after the last slash counts, so an effect that is listed under another
        // folder is not added a second time.
        const auto namesFile = [&](const std::string& item) { return text::afterLast(item, "/") == file; };
        if (std::ranges::none_of(items, namesFile)) items.push_back("/effect/" + file);
    }
    libObj.set("rely", text::join(items, ";"));
}

// Records every dependency in relyArr, but queues only those that are neither loaded nor in
// loadCatch. They inherit isSyncLoad from the entry that needs them, or get 0 without one.
void ZAssetManager::parseRely(std::string_view str, const Value& libObj, const Ref<LoadEntry>& currLoad) {
    const auto relyArr = make<List>();
    libObj.set("relyArr", relyArr);

    for (const Dependency& needed : splitRely(str)) {
        relyArr->push(needed.fileName);
        const std::string queuedName = fileNameOf(needed.fileName);
        if (getLibObj(needed.fileName, false).isPresent()) continue;
        if (loadCatch.has(requestPath(queuedName, needed.dir, "/res"))) continue;

        addLoad(needed.fileName, needed.dir, nullptr, nullptr, nullptr, "/res", false,
                currLoad ? currLoad->isSyncLoad : 0);
        autoRelyAddLoad.insert(queuedName);
    }
}

// Gives nothing if the library has no entry, cannot be read or needs no other. Otherwise the list
// is kept with the entry, so that later calls return it without reading anything.
std::optional<std::vector<Dependency>> ZAssetManager::getRely(std::string_view fileName, bool isAutoToPinin) {
    const std::string name = isAutoToPinin ? fileNameOf(fileName) : withExtension(std::string(fileName));
    const auto entry = text::contains(name, kLibraryExtension) ? entryNamed(name) : nullptr;
    if (!entry) return std::nullopt;
    if (entry->relyArr) return entry->relyArr;

    Value library = getLibObj(name);
    // The data read here stays with the entry, and its later load starts from it.
    if (library.isAbsent()) library = readAhead(entry->path, entry->isAbsPath, entry, "getRelyErr:");
    if (!library.isRecord()) return std::nullopt;

    loadEffect(library);
    if (library["rely"].isAbsent()) return std::nullopt;
    entry->relyArr = splitRely(library["rely"].str());
    for (Dependency& needed : *entry->relyArr) {
        needed = {PinYinUtil::toPinyin(needed.fileName), std::string(withoutLeadingSlash(needed.dir))};
    }
    return entry->relyArr;
}

Value ZAssetManager::readLibObj(std::string_view fileName, std::string_view dir) {
    const std::string name = fileNameOf(fileName);
    if (Value loaded = getLibObj(name); loaded.isPresent()) return loaded;
    return readAhead(requestPath(name, dir, "/res"), false, entryNamed(name), "解析zmc错误:");
}

/// Reads a library's bare data, and leaves it with its entry, if any, so that the queue need not read it
/// again.
Value ZAssetManager::readAhead(std::string_view path, bool isAbsPath, const Ref<LoadEntry>& entry,
                               std::string_view errorLabel) {
    if (entry && entry->relyLibObj.isPresent()) return entry->relyLibObj;
    if (entry && !isAbsPath && looseReadAhead_.path == path && adoptLooseReadAhead(entry, false)) {
        return entry->relyLibObj;
    }

    const Found file = isAbsPath ? Found{readByteArray(path, false, true), {}, false} : readFromFolders(path);
    if (!file.bytes) return nullptr;

    Value library = nullptr;
    try {
        library = asLibrary(amf3::decode(file.bytes->view()));
    } catch (const std::exception& error) {
        log(fmt::format("{}{} {}", errorLabel, error.what(), path), Severity::Error);
        return nullptr;
    }
    if (entry) {
        keepReadAhead(entry, library, file.isInApplication, false);
    } else if (!isAbsPath) {
        // There is room for one library only; the next one read without an entry replaces it.
        looseReadAhead_ = {std::string(path), library, file.isInApplication};
    }
    return library;
}

// An entry under way keeps its folder, except as it starts: startNext makes it the current one
// before startFromMemory runs, so isUnderWay is already true then, and `isStarting` has to
// override it.
void ZAssetManager::keepReadAhead(const Ref<LoadEntry>& entry, const Value& library, bool isInApplication,
                                  bool isStarting) {
    entry->relyLibObj = library;
    // Its pictures lie beside it.
    if (isInApplication && (isStarting || !isUnderWay(entry)))
        entry->loadType = LoadEntry::kApplicationFolder;
}

// Emptying the slot hands the library to a single entry, so two entries never take over the same
// data.
bool ZAssetManager::adoptLooseReadAhead(const Ref<LoadEntry>& entry, bool isStarting) {
    if (looseReadAhead_.library.isAbsent() || looseReadAhead_.path != entry->path) return false;
    const LooseReadAhead read = std::exchange(looseReadAhead_, {});
    keepReadAhead(entry, read.library, read.isInApplication, isStarting);
    return true;
}

}  // namespace quorin
