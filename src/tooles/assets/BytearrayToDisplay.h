#pragma once

#include "tooles/assets/DisplayLoader.h"

namespace quorin {

/// Decodes bytes that are in memory into a picture or a module.
class BytearrayToDisplay {
public:
    // What the bytes may be. All modules share one space of names, so the last two act alike.
    static constexpr int kPicture = 0;
    static constexpr int kModule = 1;
    static constexpr int kSharedModule = 2;

    /// Calls `finFun(loader, o)` a little later, with a `DisplayLoader`, or with null when the bytes cannot
    /// be decoded. Code is loaded only when it bears this build's signature.
    static void loadBinaryData(const Ref<Bytes>& data, const Function& finFun, const Value& o = nullptr,
                               int loadScriptType = kPicture);
    /// The decodes that are pending never call back.
    static void cancelLoad();

    /// Decodes a module or a font at once. Throws for anything else.
    static Ref<DisplayLoader> decodeModule(const Ref<Bytes>& data);
};

}  // namespace quorin
