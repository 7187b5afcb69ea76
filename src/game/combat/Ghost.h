#pragma once

#include "platform/display/Image.h"

namespace quorin {

class ZGameSprite;

/// An afterimage.
class Ghost : public Image {
public:
    void construct(const Ref<Texture>& texture, const Ref<ZGameSprite>& owner = {},
                   const Value& options = {});
    void start();
};

}  // namespace quorin
