#pragma once

#include <vector>

#include "platform/geometry/Matrix.h"
#include "runtime/Value.h"

namespace quorin {

/// What one layer shows in one frame, as far as every frame needs it. The rare keys are read from `cfo`.
struct LayerItem {
    /// The item's record (current frame object), the same one in every frame of a hold. Absent where the
    /// layer has no item.
    Value cfo;
    /// The link name, and the instance name.
    Text libName;
    Text mcName;
    Matrix matrix;
    Point pivot;
    double alpha = 1;
    /// It has a link name and a placement, and nothing else.
    bool isPlain = false;
};

/// The decoded frames of a clip record, read when first shown and shared by all clips of that record.
class ClipFrames final : public Digest {
public:
    static Ref<const ClipFrames> of(const Value& mcObj);
    explicit ClipFrames(const Record& mcObj);

    size_t layerCount() const { return layerCount_; }
    /// Absent for a frame that is not decoded, or that the record does not have.
    Value content(int frameIndex) const;
    /// One for each layer, from the bottom up. They stay where they are for as long as this object lives.
    std::span<const LayerItem> items(int frameIndex) const;

private:
    struct Frame {
        Value content;
        std::vector<LayerItem> items;
    };

    const Frame* frame(int frameIndex) const;
    LayerItem readItem(const Value& cfo, int frameIndex, int layer) const;
    Point keyframePivot(int frameIndex, int layer) const;

    Value frameLayer_;
    size_t layerCount_;
    mutable std::vector<Frame> frames_;
};

}  // namespace quorin
