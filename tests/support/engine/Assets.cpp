/*
 * Gives tables and libraries to the code under test by two routes. The provide functions put
 * values straight into the asset manager, while the write functions encode them as AMF3 files and
 * install the hooks that read files. Both routes build their paths with the same helpers, so a
 * name leads to the same place either way.
 */
#include "support/engine/Assets.h"

#include "logic/storage/AirLoadFile.h"
#include "runtime/codec/Amf3.h"
#include "support/engine/EngineTest.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

// The extension is added only if missing, so a table can be named with or without it.
std::string tableFile(std::string_view name) {
    return PinYinUtil::toPinyin(name) + (name.ends_with(".jobj") ? "" : ".jobj");
}

std::string tablePath(std::string_view name, std::string_view dir) {
    return Util::tablePath(AssetNames::requestPath(tableFile(name), dir, {}));
}

/// Gives the library its name, and tells where it lies.
std::string nameLibrary(std::string_view name, std::string_view dir, const Value& library) {
    const std::string fileName = AssetNames::fileNameOf(name);
    // This changes the caller's library. Only the last extension is cut off, so "a.b.swf" becomes
    // "a.b", and a name without a dot stays whole.
    library.set("fileName", fileName.substr(0, fileName.rfind('.')));
    return AssetNames::requestPath(fileName, dir, "/res");
}

}  // namespace

Value provideTable(std::string_view name, const Value& table, std::string_view dir) {
    const Value cache = ZAssetManager::getInstance()->readJsonCatch;
    // The table is stored under its full path and under its bare file name, to answer both kinds
    // of look-up. Tables of the same name in different folders share the second key, where the
    // later one wins.
    cache.set(AssetNames::withoutLeadingSlash(tablePath(name, dir)), table);
    cache.set(tableFile(name), table);
    return table;
}

Value provideLibrary(std::string_view name, std::string_view dir, const Value& library) {
    const auto assets = ZAssetManager::getInstance();
    // Drops an earlier library of that name, so that a repeated call loads the new value.
    assets->disposeLib(name, true);
    const std::string path = nameLibrary(name, dir, library);
    assets->addLoadPath(path, nullptr, nullptr, nullptr, false, AssetNames::fileNameOf(name));
    for (const auto& entry : assets->loadv()) {
        // The library has to be on its queue entry before loadStart() handles the queue.
        if (entry->path == path) entry->relyLibObj = library;
    }

    // Without the hooks the queue leaves the parallel mode, which the test may want later.
    const bool wasParallel = ZAssetManager::isSyncLoadFile;
    assets->loadStart();
    ZAssetManager::isSyncLoadFile = wasParallel;
    return library;
}

// Calling this again only assigns the same functions, so each writer can call it for itself.
void installFileHooks() {
    Util::getFileByteArray = AirLoadFile::getFileByteArray;
    Util::getFileByteArraySync = AirLoadFile::getFileByteArraySync;
    Util::cancelSyncLoad = AirLoadFile::cancelSyncLoad;
}

void writeTable(std::string_view name, const Value& table, std::string_view dir) {
    installFileHooks();
    // The folder comes from a path that the EngineTest constructor sets, so a fixture has to exist
    // by now.
    EngineTest::writeAppFile(tablePath(name, dir), amf3::encode(table));
}

void writeLibrary(std::string_view name, std::string_view dir, const Value& library) {
    installFileHooks();
    // Must come before the encoding, because it sets the fileName that belongs in the written
    // bytes.
    const std::string path = nameLibrary(name, dir, library);
    EngineTest::writeAppFile(path, amf3::encode(library));
}

}  // namespace quorin::test
