#pragma once

#include "runtime/Function.h"

namespace quorin {

class Picture;
class Texture;

/// Makes textures, and makes room for them when texture memory has run out.
class ZTexture {
public:
    /// Null, after an error line on the screen, when even that did not help. Otherwise `async(texture)` is
    /// called before this returns. Textures never have mipmaps.
    static Ref<Texture> fromBitmapData(const Ref<Picture>& data, double scale = 1,
                                       const Function& async = nullptr);
    /// Compressed GPU textures cannot be read: this says so on the screen, and gives null.
    static Ref<Texture> fromAtfData(const Ref<Bytes>& data);
};

}  // namespace quorin
