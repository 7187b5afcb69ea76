#pragma once

#include <string_view>

#include "runtime/Value.h"

/// Writes and deletes files of the cache folder, the writable copy of the game's resources. Paths are
/// relative to it and may come from outside. Every failure throws, as does a path that does not lie inside
/// the folder.
namespace quorin::SaveToTmpLogic {

/// A null buffer deletes the path. A designer table (".jobj") is stored as `formatJobjByteArray` gives it;
/// bytes that hold none are refused, and the file that is there stays.
void save(std::string_view path, const Ref<Bytes>& ba);
/// Deletes a file, or a folder with all it holds. A missing one is no error.
void del(std::string_view path);

/// A table of any form in the stored form: scrambled JSON and its trailer, compressed. Empties `ba`.
/// Throws, and leaves `ba` alone, when it holds no table.
Ref<Bytes> formatJobjByteArray(Bytes& ba);

}  // namespace quorin::SaveToTmpLogic
