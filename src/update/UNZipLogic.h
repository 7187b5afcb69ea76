#pragma once

#include <optional>
#include <vector>

#include "platform/display/Image.h"
#include "platform/font/TextField.h"
#include "platform/storage/BackgroundIo.h"
#include "runtime/codec/Zip.h"

namespace quorin::launcher {

/// Unpacks the resource archive into the cache folder behind a picture and a count. The bookkeeping file is
/// written last and only if all else was, so an unpack that is cut short is done again at the next start.
class UNZipLogic : public Object {
public:
    /// With `isOver`, files that look current are overwritten too. `nextLogic` is called once at the end,
    /// also when there is no archive that can be read.
    static void show(std::string_view tmpDirectoryPath, bool isOver, const Function& nextLogic);

    UNZipLogic(File folder, bool isOver, Function nextLogic);
    void construct();

private:
    void showLabel(std::string_view text);
    void loadArchive();
    void loadRet(BackgroundIo::Result& result);
    void openArchive();
    void writeMore();
    void write(const ZipEntry& entry);
    void startWriting(const ZipEntry& entry);
    void finish();

    const File folder_;
    const bool isOver_;
    Function nextLogic_;
    Ref<Image> picture_;
    Ref<TextField> label_;

    std::string bytes_;
    std::optional<ZipReader> archive_;
    /// Taken from the end.
    std::vector<ZipEntry> waiting_;
    std::optional<ZipEntry> bookkeeping_;
    int writesInFlight_ = 0;
    bool hasFailed_ = false;
};

}  // namespace quorin::launcher
