#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/storage/File.h"

/// Reads and writes files off the game thread, one after another in the order asked, and does other work
/// there, such as decoding what was read. Each callback runs on the game thread in a later turn, in that same
/// order among the reads and writes and among the other work, and may hold `Ref`s.
namespace quorin::BackgroundIo {

struct Result {
    /// What was read; the callback may move it away.
    std::string bytes;
    std::string error;

    bool ok() const { return error.empty(); }
};

using Callback = std::function<void(Result& result)>;
/// Never 0.
using Id = uint64_t;

Id read(File file, Callback done);
/// As `read`, but a missing file fails without an exception on the worker, for paths where absence is normal.
Id readIfExists(File file, Callback done);
Id write(File file, std::string bytes, File::Survives survives, Callback done);
/// Runs `work` on a thread of its own, so that it never waits for the disk. It must hold no `Ref` or `Value`,
/// and hands its outcome over through what it shares with `done`; the result's error is the message of what
/// it threw.
Id run(std::function<void()> work, Callback done);
/// The callback will not come, and work that has not begun is dropped. Safe with 0 or an id that is gone.
void cancel(Id id);

}  // namespace quorin::BackgroundIo
