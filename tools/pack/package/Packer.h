#pragma once

#include <string>

#include "platform/storage/File.h"

namespace quorin::pack {

/// Turns a folder of sources into the files of the game.
struct Packer {
    /// Throws a `Mistake` that lists what is wrong, one fault to a line, and then writes nothing.
    /// Gives how many jobs the cache could not serve.
    int run() const;

    File content;
    /// Gets "installed", and "updates" with its list "updates.json".
    File output;
    /// Gets "gameres", "zres/res.zip" and whatever else the sources put there.
    File application;
    File cache;
    /// Only the launcher needs the archive, which is slow to make.
    bool withArchive = true;
    /// More than one makes that many processes share the work.
    int workers = 1;
};

}  // namespace quorin::pack
