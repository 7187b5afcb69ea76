#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/update/BranchTables.h"
#include "platform/storage/File.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

namespace CacheFiles {
struct Path;
}

class HotUpdate;

/// Keeps the files of the cache folder current. Paths are relative to that folder.
class UpdateVersionLogic : public Object {
public:
    static Ref<UpdateVersionLogic> instance;
    static Ref<UpdateVersionLogic> getInstance();
    /// Lets the debug console install the files that are pushed to it.
    void construct();

    // The update at start-up, and repairs (UpdateVersionLogic.cpp).

    /// The version of the installed resources, to be reported to the server. `localVer` is the package's.
    static MaybeText getVersion(const MaybeText& localVer);
    /// Acts on a version reply, and calls `nextFun(cs)` when the start-up may go on.
    void show(const Value& fileData, const MaybeText& serverVer, const Value& rece, const Function& nextFun,
              const Value& cs = nullptr);
    /// Offers to download the suspect files again.
    void errorCatchClear();
    /// Offers to delete the account's records on this device, so that the server's are taken.
    static void catchClear();
    static void askForRestart(std::string_view text);

    /// Where the application packages lie.
    std::string updatePath;

    // Installation (Installation.cpp).

    /// The key that leaves no install record.
    static constexpr const char* kNoRecord = "update";
    /// The install record of a file that did not come from the update server.
    static constexpr const char* kPushed = "del";

    /// Installs one downloaded or pushed file, empties `bytes`, and then keeps `key` as the file's install
    /// record. Gives the file if it was written under its own path.
    ///
    /// Logs and throws, and keeps no record, for an unsafe name, a module that is not signed, a damaged clip
    /// package, or a write that fails. A fault inside a table is only logged.
    std::optional<File> saveFileFun(const Ref<Bytes>& bytes, std::string_view fileName,
                                    const MaybeText& key = {});
    /// Installs a table: merges its branches, then derives the game's files from it or stores it. Without
    /// `dirPath` the hooks are asked first. Faults are logged; false tells that a file could not be written.
    bool updateJobj(const Ref<Bytes>& bytes, std::string_view fileName, const MaybeText& dirPath = {});
    /// Deletes the file of an entry {fileName} of a version reply. True if anything went, or a hook took it.
    bool removeFile(const Value& entry);

    /// Deletes a file and its install record, so that the next version reply brings it again.
    void forgetFile(std::string_view fileName);
    /// False, and logged, for a name that would leave the cache folder.
    static bool isInstallable(std::string_view fileName);

    /// A hook is `fun(fileName, bytes)`, with null bytes for a deletion, and answers true when it has dealt
    /// with the file itself.
    void addUpdateFileListener(const Function& fun);
    void removeUpdateFileListener(const Function& fun);
    /// Asks the hooks, the last added first.
    bool updateFile(std::string_view fileName, const Ref<Bytes>& bytes);

    /// Writes each value of `o` to a table of its own in the sub-folder `parseKey`.
    static void parse(const Value& o, std::string_view parseKey);

private:
    std::optional<File> install(const Ref<Bytes>& bytes, const CacheFiles::Path& path);
    void installTable(Value table, std::string fileName, std::string_view dirPath);
    void storeTable(Value table, const std::string& fileName, std::string_view dirPath);
    void removeVariant(std::string_view fileName);

    std::vector<Function> updateFileListeners_;
    BranchTables branches_;
    Ref<HotUpdate> run_;
};

}  // namespace quorin
