#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// The forms of a designer table's file: AMF3, or JSON that may be scrambled and may be compressed.
namespace quorin::TableFile {

/// The record, list or text (a book's page) that the bytes hold in any of the forms, or null. Never throws.
Value decode(std::string_view bytes);
/// The stored form: scrambled JSON and its trailer, compressed. Throws for a table that holds itself.
std::string encode(const Value& table);

}  // namespace quorin::TableFile
