#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace quorin {
class ByteReader;
class ByteWriter;
}  // namespace quorin

/// AMF3, the binary form of clip libraries, tables and bookkeeping files. What is shared or cyclic stays so.
///
/// Objects of any class and dictionaries are read as records, arrays and vectors as lists (an array with
/// named members as a record), dates as `DateValue`, byte arrays as `Bytes` and XML as `Xml`.
/// Functions and other engine objects are left out of a record, and are undefined elsewhere.
namespace quorin::amf3 {

/// The one value that the bytes hold, with nothing after it. Throws an `Error` for anything else, so a
/// failure tells that the bytes are in another form.
Value decode(std::string_view bytes);
std::string encode(const Value& value);

/// One value within a longer stream.
Value read(ByteReader& reader);
void write(ByteWriter& writer, const Value& value);

/// Empties every record and list that `value` reaches. What was read may hold itself, which reference counts
/// never free; a reader that is done with such a value lets go of it this way.
void release(const Value& value);

}  // namespace quorin::amf3
