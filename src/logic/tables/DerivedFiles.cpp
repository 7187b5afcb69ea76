/*
 * Names from tables reach the disk through `pathInside`, and `writeAt` turns an `Error` raised
 * while storing into a `WriteError`. Faults raised before that, in reading rows or encoding, stay
 * plain `Error`s. `isolate` relies on this difference: it traces a plain fault and lets the
 * `WriteError` through to end the caller's work. The row helpers hand out rows bottom up, so
 * callers that `put` them into a record let the upper of two equal keys win.
 */
#include "logic/tables/DerivedFiles.h"

#include <algorithm>

#include "logic/storage/SaveToTmpLogic.h"
#include "platform/storage/File.h"
#include "platform/storage/SafePath.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "tooles/Log.h"
#include "tooles/assets/TableFile.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::DerivedFiles {
namespace {

MaybeText pathInside(std::string_view folder, std::string_view name) {
    const MaybeText path = tryJoinSafely(folder, name);
    if (!path) Log::debug(fmt::format("Skipped \"{}\": it does not lie inside {}", name, folder), Log::ERROR);
    return path;
}

// For a refused name `store` is not called and nothing is thrown, so the caller cannot tell this
// from a finished write.
void writeAt(std::string_view folder, std::string_view name,
             const std::function<void(const std::string&)>& store) {
    const MaybeText path = pathInside(folder, name);
    try {
        if (path) store(*path);
    } catch (const Error& error) {
        throw WriteError(error.what());
    }
}

}  // namespace

// Joins text only and checks nothing. Without a sub-folder there is no trailing slash, and a file
// name passed as `subFolder` gives that file's path.
std::string tableFolder(std::string_view subFolder) {
    return fmt::format("res/{}{}{}", Util::vmDir, subFolder.empty() ? "" : "/", subFolder);
}

// The content is encoded before `writeAt` is entered, so a value that cannot be encoded is a plain
// fault, not a `WriteError`.
void write(std::string_view folder, std::string_view name, const Value& content) {
    if (content.isPresent()) return writeBytes(folder, name, make<Bytes>(amf3::encode(content)));

    // `save` refuses a table without content, but an older file must not stay in its place.
    writeAt(folder, name, [](const std::string& path) {
        File(Util::tmpDirectoryPath).child(path).write(TableFile::encode(nullptr), File::Survives::Kill);
    });
}

void writeBytes(std::string_view folder, std::string_view name, const Ref<Bytes>& bytes) {
    // Raised outside `writeAt`, so `isolate` can swallow it like other table faults.
    if (!bytes) fail("{} has no bytes", name);
    writeAt(folder, name, [&](const std::string& path) { SaveToTmpLogic::save(path, bytes); });
}

void clear(std::string_view folder, std::string_view name) {
    if (const MaybeText path = pathInside(folder, name)) guardQuietly([&] { SaveToTmpLogic::del(*path); });
}

Value readBack(std::string_view path) {
    const auto assets = ZAssetManager::getInstance();
    // The file is looked for in the cache folder and then in the application folder; if it is in
    // neither, the library object named by the last piece of the path is asked for instead.
    const auto liesIn = [&](const std::string& folder) { return File(folder).child(path).exists(); };
    if (liesIn(Util::tmpDirectoryPath) || liesIn(Util::applicationDirectoryPath))
        return assets->readJson(path);
    return assets->getLibObj(text::afterLast(path, "/"), false);
}

// The caller's own table loses the sheet. Parsers use this to leave behind just the sheets that
// they handle alike.
Value takeSheet(const Value& table, Key name) {
    Value sheet = table[name];
    table.remove(name);
    return sheet;
}

std::vector<Value> lastToFirst(const Value& rows) {
    if (rows.isAbsent()) return {};
    if (!rows.isList()) fail("expected a list of rows");

    // A copy is reversed, so the list in the table keeps its order.
    std::vector<Value> reversed = rows.as<List>()->snapshot();
    std::ranges::reverse(reversed);
    return reversed;
}

Value boxesOf(const Value& page) {
    const Value boxes = Value::record();
    for (const Value& box : lastToFirst(page["arr"])) boxes.put(box["boxid"], box["arr"]);
    return boxes;
}

void isolate(const std::function<void()>& step) {
    try {
        // `WriteError` is itself an `Error`, so its handler has to come first. What the step did
        // before it threw is not undone.
        step();
    } catch (const WriteError&) {
        throw;
    } catch (const Error& error) {
        trace(error.what());
    }
}

}  // namespace quorin::DerivedFiles
