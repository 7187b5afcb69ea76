#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace quorin {
class Image;
class Picture;
}  // namespace quorin

namespace quorin::Util {

/// A deep copy of the plain data in `o`, so that a cached row can be changed. What was shared stays shared
/// within the copy; functions and engine objects are left behind.
Value clone(const Value& o);

/// The number of entries that a zip archive claims, or -1 when it has no end record.
int getZipFileNums(std::string_view b);
/// "1.50 KB"
std::string formatByteArraySize(double num);

/// The text of the QR code in a picture.
MaybeText getQRStr(const Picture& bd);
/// Throws for a text that is too long.
Ref<Image> getQRBitmap(std::string_view str, int size = 400);

}  // namespace quorin::Util
