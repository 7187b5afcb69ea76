#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// How the table post-processors read their sheets and write into the cache folder. A `folder` is relative to
/// the cache folder and is the game's own; a `name` holds pieces of a downloaded table, and one that would
/// leave its folder is logged and passed over.
namespace quorin::DerivedFiles {

/// The disk refused a file. Unlike a fault in a table, this fails the installation.
class WriteError : public Error {
public:
    using Error::Error;
};

/// The designer-table folder, or a sub-folder of it.
std::string tableFolder(std::string_view subFolder = {});

/// A ".jobj" file gets the stored table form, any other is AMF3.
void write(std::string_view folder, std::string_view name, const Value& content);
void writeBytes(std::string_view folder, std::string_view name, const Ref<Bytes>& bytes);
/// Deletes a sub-folder with all it holds; a failure is ignored.
void clear(std::string_view folder, std::string_view name);
/// A table that an earlier installation may have left; null, and no complaint, when there is none.
Value readBack(std::string_view path);

/// Removes a sheet from a table and gives it.
Value takeSheet(const Value& table, Key name);
/// The rows of a list from the last to the first. An absent list has none; anything else throws.
std::vector<Value> lastToFirst(const Value& rows);
/// A shop page's boxes, rows of `boxid` and `arr`, as a record from box id to its candidates.
Value boxesOf(const Value& page);

/// Runs one step whose faults concern nothing else. They go to the trace output; a `WriteError` is passed on.
void isolate(const std::function<void()>& step);

}  // namespace quorin::DerivedFiles
