/*
 * Finds data files, decodes them into tables and keeps these in `readJsonCatch` under several
 * names. `readJson` looks in that cache, then for a library with the same base name, then on disk,
 * where the cache folder comes before the application's own; `hasTable` asks the same places
 * without reading anything. `forgetTable` undoes what `cacheTable` entered.
 */
#include "platform/storage/File.h"
#include "runtime/Strings.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/TableFile.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"

namespace quorin {

using namespace AssetNames;

namespace {

// Null when no hook is set, or when the hook throws or yields something other than bytes.
Ref<Bytes> readFile(const std::string& path) {
    Ref<Bytes> bytes;
    if (Util::getFileByteArray)
        guard("readByteArrayErr:", [&] { bytes = Util::getFileByteArray(path).as<Bytes>(); });
    return bytes;
}

}  // namespace

ZAssetManager::Found ZAssetManager::readFromFolders(std::string_view path) {
    const std::string inCache = fullPath(path, false, true);
    const std::string inApplication = fullPath(path, false, false);

    // The hook logs a missing file as an error, and a file that was never updated is none.
    const bool wasNeverUpdated = !File(inCache).exists() && File(inApplication).exists();
    // The updated copy wins, and the application's copy also steps in when the updated one cannot
    // be read. A file that exists in neither folder is asked for in both.
    if (const auto bytes = wasNeverUpdated ? nullptr : readFile(inCache)) return {bytes, inCache, false};
    return {readFile(inApplication), inApplication, true};
}

Ref<Bytes> ZAssetManager::readByteArray(std::string_view path, bool isAddRes, bool isAbsPath) {
    if (isAbsPath) return readFile(std::string(path));
    return readFromFolders(fmt::format("{}{}", isAddRes ? "res/" : "", withoutLeadingSlash(path))).bytes;
}

Value ZAssetManager::readJson(std::string_view path, bool) {
    path = withoutLeadingSlash(path);
    // A null left by an earlier failure does not count as a hit, so a missing file is looked for
    // again on the next call.
    if (Value cached = readJsonCatch[path]; cached.isPresent()) return cached;
    if (Value namesake = getLibObj(text::afterLast(path, "/"), false); namesake.isPresent()) return namesake;

    Value table = nullptr;
    if (const Found file = readFromFolders(path); file.bytes) {
        trace("读取数据文件:" + file.fullPath);
        table = getJobjFromeByteArray(file.bytes->view());
        if (table.isAbsent()) log(fmt::format("读取文件错误!:{}", path), Severity::Error);
    }
    cacheTable(path, table);
    return table;
}

bool ZAssetManager::hasTable(std::string_view path) {
    path = withoutLeadingSlash(path);
    return readJsonCatch[path].isPresent() || getLibObj(text::afterLast(path, "/"), false).isPresent() ||
           File(fullPath(path, false, true)).exists() || File(fullPath(path, false, false)).exists();
}

void ZAssetManager::cacheTable(std::string_view path, const Value& table) {
    // `cfg/shop.json` is entered as `cfg/shop.json` and as `shop.json`. A later table with the
    // same base name from another folder takes over the short key.
    const std::string baseName = text::afterLast(path, "/");
    readJsonCatch.set(withoutLeadingSlash(path), table);
    readJsonCatch.set(baseName, table);
    if (holds(baseName, kLibraryExtension))
        readJsonCatch.set(text::before(baseName, kLibraryExtension), table);
}

void ZAssetManager::forgetTable(const Value& table) {
    // Compares the tables and not the keys, since one table sits under two or three names.
    for (const auto& [key, cached] : readJsonCatch.entries()) {
        if (cached.same(table)) readJsonCatch.remove(key);
    }
}

Value ZAssetManager::getJobjFromeByteArray(std::string_view ba) {
    return TableFile::decode(ba);
}

}  // namespace quorin
