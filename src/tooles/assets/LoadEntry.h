#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class SyncLoadLogic;
class TextureRestore;

/// A library that another one needs.
struct Dependency {
    std::string fileName;
    std::string dir;

    bool operator==(const Dependency&) const = default;
};

/// One requested path in the asset manager's queue. It stays there, holding its content, until that is freed.
class LoadEntry : public Object {
public:
    // Where a file is looked for.
    static constexpr int kEitherFolder = 0;
    static constexpr int kCacheFolder = 1;
    static constexpr int kApplicationFolder = 2;

    /// A callback and the distinct contexts for which it waits.
    struct Waiter {
        Function ret;
        std::vector<Value> csArr;
    };

    bool isLibrary() const { return type == "zmc"; }
    bool isInCache() const { return loadType != kApplicationFolder; }

    /// Below the cache or application folder, unless `isAbsPath`.
    std::string path;
    std::string fileName;
    /// The extension, which chooses the decoder; "dir" for none.
    std::string type;
    int loadType = kEitherFolder;
    bool isAbsPath = false;
    /// 1 for a background load.
    int isSyncLoad = 0;
    bool isLoadRely = true;
    /// The colour adjustment.
    Value par;
    /// The module marker, for a library that stands in for a module, and that module's file name.
    std::string srcType;
    std::string srcFileName;

    /// The content, or null. A library is here while its pages are still loading. Only the manager sets it.
    Value obj = nullptr;
    bool isLoading = true;
    bool loadErr = false;
    /// It counts for the progress of the current run.
    bool progress = false;
    /// When its picture went to the decoder.
    double decodeStartTime = 0;
    std::vector<Waiter> retArr;

    /// The library's data, when somebody has read it ahead of the queue.
    Value relyLibObj;
    std::optional<std::vector<Dependency>> relyArr;
    /// Its loader in the parallel mode.
    Ref<SyncLoadLogic> syncLoadLogic;
    /// Refills the texture of a single picture.
    Ref<TextureRestore> tr;
};

}  // namespace quorin
