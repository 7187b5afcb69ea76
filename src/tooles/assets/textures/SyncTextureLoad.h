#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class Picture;
class TextureRestore;

/// A decoded picture on its way into the textures that are restored from it.
class TextureData : public Object {
public:
    /// Null when the file could not be read, and once released.
    Ref<Picture> bd;
    /// Those that still need it.
    std::vector<Ref<TextureRestore>> tArr;
};

/// Reads and decodes each picture file once for all who want it at the same time: the parallel loaders, which
/// get a texture, and the restores, which get the picture.
class SyncTextureLoad {
public:
    /// Calls `loadRet(texture, finArgas...)`, with null when there is none to be had, or else hands the
    /// picture to `tr`. The scale `s` and the colour adjustment `par` are those of the first to ask for the
    /// path.
    static void load(const std::string& path, const Function& loadRet, std::vector<Value> finArgas = {},
                     double s = 1, const Value& par = nullptr, const Ref<TextureRestore>& tr = nullptr);
    /// Withdraws every request made with this function.
    static void cancel(const Function& loadRet);
    /// Releases the picture, or only `tr`'s share of it.
    static void disposeObj(TextureData& o, const Ref<TextureRestore>& tr = nullptr);
    /// Forgets every request. Only the restores are told.
    static void stopLoad();
    static void showDebug(const std::string& path);
};

}  // namespace quorin
