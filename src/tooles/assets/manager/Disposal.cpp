/*
 * Frees loaded content together with the queue entries that hold it, singly, by kept count or all
 * at once. Requests go through release, which applies the hold rules and picks the way to free by
 * the kind of content. Freeing a library leads on to its dependencies, which come back through
 * disposeLib, so one call can run down a whole chain. The library's own entries must be gone
 * before that step, or it would still count as a user of what it depends on. Libraries that a hold
 * rule keeps collect a disposeNum, by which disposeCatchLib later chooses what to force out.
 */
#include <algorithm>
#include <utility>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "platform/gpu/Texture.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/DisplayLoader.h"
#include "tooles/assets/LibrarySounds.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/assets/textures/LibraryPages.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"

namespace quorin {

using namespace AssetNames;

namespace {

/// A member of content that need not be a record: a book is a text, a table may be a list.
Value field(const Value& content, Key key) {
    return content.isRecord() ? content[key] : Value();
}

void defer(const Value& library) {
    library.set("disposeNum", library["disposeNum"].toInt() + 1);
}

/// Frees the shadows and hit bitmaps that actors and hit tests have hung on a library's clip records.
void disposeClipCaches(const Value& library) {
    // Both shadow members are taken off the clip, while areaObject stays on it and only the bd of
    // each area is disposed.
    for (const Value& clip : field(library, "mcObjs").items()) {
        if (!clip.isRecord()) continue;
        for (const Value& shadow : clip["shadowObj"].items()) LibraryPages::disposeMember(shadow, "t");
        clip.remove("shadowObj");
        clip.remove("shadowCatchArr");
        for (const Value& areas : clip["areaObject"].items()) {
            for (const Value& area : areas.items()) LibraryPages::disposeMember(area, "bd");
        }
    }
}

/// A particle item that was shown names its library, which would so keep itself alive.
void unlinkParticleItems(const Value& library) {
    for (const Value& clip : field(library, "mcObjs").items()) {
        for (const Key kind : {Key("peo"), Key("peo2")}) {
            for (const Value& items : field(field(clip, "frameInfo"), kind).items())
                for (const Value& item : items.items())
                    if (item.isRecord()) item.remove("libObj");
        }
    }
}

// A text matches the file name in any case, and other values match only the very content of the
// entry. The isPresent test keeps an empty slot in the list from matching an entry that has no
// content yet.
bool isOnList(const Value& overcome, const LoadEntry& entry) {
    for (const Value& kept : overcome.items()) {
        if (kept.isText() ? text::toLower(kept.view()) == text::toLower(entry.fileName)
                          : kept.isPresent() && kept.same(entry.obj)) {
            return true;
        }
    }
    return false;
}

bool isPlayed(const Value& library) {
    return std::ranges::any_of(ZWorld::instance->worldSprites,
                               [&](const auto& actor) { return actor->libObj().same(library); });
}

}  // namespace

void ZAssetManager::disposeLib(const Value& lib, bool forceDispose) {
    // An entry still without content passes an absent value, on which release does nothing, so the
    // entry stays queued.
    if (const auto entry = lib.as<LoadEntry>()) return release(entry->obj, forceDispose);
    release(lib.isText() ? getLibObj(lib.view(), false) : lib, forceDispose);
}

// By value, since it is often an entry's own.
void ZAssetManager::release(Value content, bool forceDispose) try {
    if (content.isAbsent()) return;
    if (!forceDispose) {
        // This hook keeps content without counting it, while the folder rule on the next line
        // raises disposeNum and so leaves the library open to disposeCatchLib.
        if (Util::checkIsHoldLib && !content.isText() && Util::checkIsHoldLib(content)) return;
        if (content.isRecord() && Util::checkHoldDirLib(content)) return defer(content);
    }

    // A record that wraps a texture is freed as that texture, and the entries are then matched
    // against the texture instead of the record.
    if (field(content, "obj").peek<Texture>()) content = content["obj"];

    if (const auto bytes = content.as<Bytes>()) {
        releaseEntries(content);
        // Swapping with an empty string gives the memory back at once, even while others still
        // hold the Bytes object; they find it empty.
        std::string().swap(bytes->data);
    } else if (const auto module = content.as<DisplayLoader>()) {
        releaseEntries(content);
        LibrarySounds::dispose(module);
        module->dispose();
    } else if (const auto texture = content.as<Texture>()) {
        releaseEntries(content);
        texture->dispose();
    } else if (!forceDispose && Util::isHoldAllLib() &&
               text::contains(field(content, "path").view(), kLibraryExtension)) {
        // The path test limits this rule to clip libraries, so other tables are freed even while
        // all libraries are held.
        defer(content);
    } else {
        releaseLibrary(content, forceDispose);
    }
} catch (const std::exception& error) {
    // The error stops here, so a walk such as the one in disposeAll goes on with the next entry.
    Util::showErrToStage(fmt::format("disposeLibErr:{}", error.what()));
}

void ZAssetManager::releaseLibrary(const Value& libObj, bool forceDispose) {
    releaseEntries(libObj);
    forgetTable(libObj);
    // A text or a list has no pages, clips or dependencies, so its entries and cached table are
    // all there is to give up.
    if (!libObj.isRecord()) return;

    LibraryPages::dispose(libObj);
    disposeClipCaches(libObj);
    unlinkParticleItems(libObj);
    LibrarySounds::dispose(libObj);
    dropWorkerCopy(libObj);
    releaseDependencies(libObj, forceDispose);
}

/// Takes out the entries that hold this very content. A library that was asked for in two folders has two.
void ZAssetManager::releaseEntries(const Value& content) {
    // Walks a copy, since removeEntry changes loadv_. A listener to the event below may free
    // further entries, which the isDisposed test then passes over.
    for (const auto& entry : oldestFirst()) {
        if (!entry->obj.same(content) || entry->isDisposed()) continue;

        log("销毁:" + entry->fileName);
        if (const auto restore = std::exchange(entry->tr, nullptr)) restore->dispose();
        autoRelyAddLoad.erase(entry->fileName);
        loadCatch.remove(entry->path);
        removeEntry(entry);
        // Sent after the removal, so listeners no longer find the entry in the queue.
        guard("disposeLibErr:", [&] { dispatchEventWith(EVENT_REMOVE_LOAD, false, entry->fileName); });
    }
}

void ZAssetManager::releaseDependencies(const Value& libObj, bool forceDispose) {
    for (const Value& written : lastFirst(libObj["relyArr"])) {
        const std::string name = fileNameOf(written.str());
        // A library that is not marked as queued purely for a dependency stays, even when nothing
        // else names it.
        if (!autoRelyAddLoad.contains(name)) continue;

        const auto needsIt = [&](const auto& entry) { return checkRelayName(*entry, name); };
        // If two libraries both list a third, freeing the first leaves the third in place because
        // the second still names it; freeing the second then lets it go.
        if (std::ranges::none_of(oldestFirst(), needsIt)) disposeLib(name, forceDispose);
    }
}

bool ZAssetManager::checkRelayName(const LoadEntry& entry, std::string_view fileName) {
    if (entry.obj.isPresent()) {
        for (const Value& name : field(entry.obj, "relyArr").items()) {
            if (fileNameOf(name.str()) == fileName) return true;
        }
        return false;
    }

    // An entry without content is asked through getRely, so a dependency is also kept for a
    // library that is still waiting. When that gives nothing, the entry counts as not needing the
    // file.
    std::optional<std::vector<Dependency>> rely;
    guardQuietly([&] { rely = getRely(entry.fileName, false); });
    return rely && std::ranges::any_of(*rely, [&](const Dependency& needed) {
               return withExtension(needed.fileName) == fileName;
           });
}

void ZAssetManager::disposeCatchLib(bool isDisposeAll) {
    if (!isDisposeAll) disposeAllCatch();

    // The counts are ordered as texts, so 10 comes before 9.
    std::set<std::string> counts;
    for (const auto& entry : loadv_) {
        if (const Value count = field(entry->obj, "disposeNum")) counts.insert(count.str());
    }
    // Halves the distinct counts, not the libraries, rounding down. From 1, 10, 2 and 9, in text
    // order, 1 and 10 remain and every library with either count is freed; of three counts one
    // remains, and of a single count none.
    if (!isDisposeAll) counts.erase(std::next(counts.begin(), std::ssize(counts) / 2), counts.end());

    for (const auto& entry : oldestFirst()) {
        // An earlier turn may have freed this entry already, as a dependency of another.
        if (entry->isDisposed() || !counts.contains(field(entry->obj, "disposeNum").str())) continue;
        // Forced, since the hold rules that kept these libraries would otherwise keep them again.
        release(entry->obj, true);
    }
}

void ZAssetManager::disposeAll(const Value& overcome, bool forceDispose) {
    debugLib = {};
    looseReadAhead_ = {};
    // When this plugin is present it takes over: the queue, the tables and the closing event below
    // are left to it.
    if (const Function storyDisposeAll = Util::plugin("storyDisposeAll")) {
        guard("storyDisposeAllErr:", [&] { storyDisposeAll(); });
        return;
    }

    // The caller's list keeps the extensions.
    for (const auto& [index, kept] : overcome.entries()) {
        // isOnList compares whole file names, so a name without an extension would match no entry
        // that has one.
        if (kept.isText()) overcome.put(index, withExtension(kept.str()));
    }
    for (const auto& entry : oldestFirst()) {
        if (!entry->isDisposed() && !isOnList(overcome, *entry)) release(entry->obj, forceDispose);
    }
    stopLoad();

    const auto keepList = overcome.as<List>();
    // With a list, even an empty one, the records of kept entries must last; those of freed
    // entries were already removed one by one in releaseEntries.
    if (!keepList) {
        autoRelyAddLoad.clear();
        loadCatch.as<Record>()->clear();
    }
    for (const auto& [key, table] : readJsonCatch.entries()) {
        if (!keepList || table.isAbsent() || !keepList->contains(table)) readJsonCatch.remove(key);
    }
    lookUps_.clear();

    // Must follow the clearing of readJsonCatch, which would otherwise drop the skin data that
    // this puts there.
    guard("disposeAllErr0:", [&] { keepSkinData(); });
    guard("disposeAllErr:", [&] { dispatchEventWith(EVENT_DISPOSE_ALL); });
}

/// A skin that stays goes on using the clips of its skin data, so that is not read and expanded again.
void ZAssetManager::keepSkinData() {
    for (const auto& entry : loadv_) {
        const Value data = field(entry->obj, "moveDataObj");
        if (!data.isRecord()) continue;
        const std::string name = data["fileName"].str();
        if (getLibObj(name, false).isPresent()) continue;

        // Stored under each spelling a reader may use: for the name "hero" and the path
        // "/res/hero" the keys are "hero", "hero" with the library extension, and "res/hero".
        readJsonCatch.set(name, data);
        readJsonCatch.set(name + std::string(kLibraryExtension), data);
        readJsonCatch.set(withoutLeadingSlash(data["path"].str()), data);
        for (const Value& image : data["imgArr"].items()) {
            image.remove("t");
            image.remove("tr");
        }
    }
}

void ZAssetManager::disposeAllCatch(int type) {
    for (const auto& entry : oldestFirst()) {
        // Held by value, so the library outlives the removal of its entry by disposeLib and its
        // clip caches can still be cleared afterwards.
        const Value library = entry->obj;
        if (library.isAbsent() || entry->isDisposed()) continue;
        if (!text::contains(entry->fileName, kLibraryExtension)) continue;

        guard("disposeAllCatch:", [&] {
            // Not forced, so a hold rule may keep the person; its clip caches are freed on the
            // next line either way.
            if (type == 1 && text::contains(entry->path, "person") && !isPlayed(library)) disposeLib(library);
            disposeClipCaches(library);
        });
    }
}

}  // namespace quorin
