#pragma once

#include <functional>
#include <string_view>

#include "platform/storage/File.h"
#include "runtime/Object.h"

namespace quorin::launcher {

/// The launcher's file reader: the cache folder first, then the resources that came with the application.
class LoadFile {
public:
    using BytesRet = std::function<void(const Ref<Bytes>& bytes)>;
    using ModuleRet = std::function<void(const Ref<Object>& entry)>;

    /// The folder "gameres" of the application.
    static File applicationResources();

    /// Answers with null when the file is nowhere. A file in the first place looked at is answered at once,
    /// anything else in a later turn. With a `loadPath`, only that folder is searched.
    static void load(std::string_view path, BytesRet loadRet, const std::optional<File>& loadPath = {});
    /// Answers in a later turn with the module's entry object; null for one that is missing or not trusted.
    static void loadModule(std::string_view path, ModuleRet loadRet);
};

}  // namespace quorin::launcher
