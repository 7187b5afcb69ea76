#pragma once

#include <string>
#include <vector>

#include "platform/storage/File.h"

namespace quorin::pack {

/// A contact sheet: frames of a packed clip, loaded, played and drawn by the engine itself.
struct Preview {
    /// Throws when there is nothing to show, and after writing the sheet when the engine logged an error.
    void draw(const File& installed, const File& shipped) const;

    /// "folder/name"
    std::string library;
    std::string clip = "root";
    std::vector<std::string> labels;
    int framesPerRow = 8;
    int width = 1600;
    bool showsBoxes = false;
    std::string outputPath;
};

}  // namespace quorin::pack
