#include "logic/storage/SaveToTmpLogic.h"

#include "platform/storage/File.h"
#include "platform/storage/SafePath.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/TableFile.h"
#include "tooles/util/State.h"

namespace quorin::SaveToTmpLogic {
namespace {

File cacheFile(std::string_view path) {
    return File(Util::tmpDirectoryPath).child(path);
}

/// Where `save` writes `path`: split at "/", or at "\" only when it holds no "/", since beside a "/" a "\"
/// is part of a name.
File savedFile(std::string_view path) {
    const Separators separators = text::contains(path, "/") ? Separators::slash : Separators::both;
    return File(joinSafely(Util::tmpDirectoryPath, path, separators));
}

Value requireTable(const Bytes& ba, std::string_view name) {
    Value table = TableFile::decode(ba.view());
    if (table.isAbsent()) fail("{} holds no table", name);
    return table;
}

Ref<Bytes> convert(const Value& table, Bytes& source) {
    auto stored = make<Bytes>(TableFile::encode(table));
    source.data = {};
    return stored;
}

Ref<Bytes> convertIfPossible(const Value& table, const Ref<Bytes>& source) {
    try {
        return convert(table, *source);
    } catch (const Error& error) {
        // A table that JSON cannot carry is still readable in the form in which it came.
        trace(fmt::format("saveErr:{}", error.what()));
        return source;
    }
}

}  // namespace

void save(std::string_view path, const Ref<Bytes>& ba) {
    if (!ba) return del(path);

    const File file = savedFile(path);
    const bool isTable = text::toLower(path).ends_with(".jobj");
    const Ref<Bytes> content = isTable ? convertIfPossible(requireTable(*ba, path), ba) : ba;
    Log::debug("写入缓存数据:" + file.nativePath());
    file.write(content->view(), File::Survives::Kill);
}

void del(std::string_view path) {
    cacheFile(path).remove();
}

Ref<Bytes> formatJobjByteArray(Bytes& ba) {
    return convert(requireTable(ba, "The buffer"), ba);
}

}  // namespace quorin::SaveToTmpLogic
