#pragma once

#include "platform/gpu/Texture.h"

namespace quorin {

/// A region of another texture, such as one picture of an atlas. It has no pixels of its own, so
/// disposing it frees nothing, and it goes blank with its root.
class SubTexture : public Texture {
public:
    /// `region` is in the points of `parent`, and all of it when not given. The region is shown at its
    /// size divided by `scaleModifier`; `frame` is in the points of the result.
    void construct(const Ref<Texture>& parent, std::optional<Rect> region = {},
                   std::optional<Rect> frame = {}, double scaleModifier = 1);

    const Ref<Texture>& parent() const { return parent_; }
    const Rect& region() const { return region_; }
    RootTexture& root() override { return *root_; }

private:
    Ref<Texture> parent_;
    /// Kept alive by `parent_`.
    RootTexture* root_ = nullptr;
    Rect region_;
};

}  // namespace quorin
