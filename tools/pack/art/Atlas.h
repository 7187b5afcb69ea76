#pragma once

#include <string>
#include <vector>

#include "art/Artist.h"

namespace quorin::pack {

/// One texture with many pictures on it.
struct AtlasPage {
    /// The longest side of a picture that fits on a page, in pixels.
    static constexpr int kLargestPicture = 2044;

    struct Region {
        std::string name;
        /// In pixels of the page.
        Rect area;
        /// In units.
        double shownWidth;
        double shownHeight;
    };

    /// The atlas file that the engine reads.
    std::string xml(std::string_view imagePath) const;

    std::string png;
    std::vector<Region> regions;
};

struct NamedArt {
    std::string name;
    Art art;
};

/// Lays the pictures out on as many pages as they need.
std::vector<AtlasPage> packPages(std::vector<NamedArt> pictures);

}  // namespace quorin::pack
