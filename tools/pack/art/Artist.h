#pragma once

#include <string>

#include "platform/picture/Picture.h"
#include "source/Macros.h"

namespace quorin::pack {

/// A finished picture.
struct Art {
    Ref<Picture> pixels;
    /// What it covers, in the coordinates in which it was drawn.
    Rect box;
};

/// Draws the pictures that sources describe.
class Artist {
public:
    /// `ownPictures` are those of the library at hand, by name.
    explicit Artist(Macros& macros, Node ownPictures = {})
        : macros_(macros), ownPictures_(std::move(ownPictures)) {}

    /// The description of an own or a shared picture; missing when there is none.
    Node find(const std::string& name);
    /// `density` is in pixels to a unit.
    Art draw(const Node& picture, double density);

private:
    std::string svgOf(const Node& picture);
    std::string svgOfFile(const Node& name);

    Macros& macros_;
    Node ownPictures_;
    int depth_ = 0;
};

}  // namespace quorin::pack
