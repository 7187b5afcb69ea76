#pragma once

#include "platform/display/Image.h"

namespace quorin {

/// The silhouette of an actor, as its shadow.
class ZShadowImg : public Image {
public:
    using Image::Image;
};

}  // namespace quorin
