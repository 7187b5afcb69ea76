#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The one registry of loaded libraries, tables, textures and sounds.
class ZAssetManager : public EventDispatcher {
public:
    static Ref<ZAssetManager> instance;
    static Ref<ZAssetManager> getInstance();

    Value readJson(std::string_view path, bool isAbsPath = false);
};

}  // namespace quorin
