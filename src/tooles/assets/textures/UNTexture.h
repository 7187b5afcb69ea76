#pragma once

#include "runtime/Value.h"

namespace quorin {

class Texture;
class Xml;

/// Cuts an atlas page into its named pictures.
class UNTexture {
public:
    /// Enters a record {t, rect, src_t} into `ts` for each child of `xml`. `scale` is the library's: the
    /// pixels of the page to a point.
    static void unTexture(const Ref<Texture>& t, const Xml& xml, const Value& ts, double scale);
};

}  // namespace quorin
