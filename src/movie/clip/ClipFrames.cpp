/*
 * Decodes a clip record's frames into layer items on demand and keeps the result for reuse. A
 * lookup of content or items goes through frame(), which reads the layers of a frame at the first
 * request and returns the stored frame afterwards. An item without a pivot borrows one from an
 * earlier frame, either decoded or still raw.
 */
#include "movie/clip/ClipFrames.h"

#include <algorithm>

#include "movie/clip/ZClip.h"

namespace quorin {
namespace {

/// The keys that ask for more than showing a link name in its place.
constexpr Key kStyleKeys[] = {"color", "filters", "blendMode", "obj3d"};

Point pivotOf(const Value& cfo) {
    return {cfo["cx"].numberOr(0), cfo["cy"].numberOr(0)};
}

bool hasPivot(const Value& cfo) {
    return cfo["cx"].isPresent() || cfo["cy"].isPresent();
}

}  // namespace

Ref<const ClipFrames> ClipFrames::of(const Value& mcObj) {
    return mcObj.as<Record>()->digest<ClipFrames>();
}

ClipFrames::ClipFrames(const Record& mcObj)
    : frameLayer_(mcObj.get("frameLayer")), layerCount_(mcObj.get("layers").size()) {
    // Far above any real clip, so that a damaged count cannot exhaust the memory.
    constexpr int kMostFrames = 1 << 20;
    // The vector gets its size here and keeps it, so the spans handed out by items() stay valid. A
    // negative count gives no frames.
    frames_.resize(std::clamp(mcObj.get("totalFrame").toInt(), 0, kMostFrames));
}

Value ClipFrames::content(int frameIndex) const {
    const Frame* const found = frame(frameIndex);
    return found ? found->content : Value();
}

std::span<const LayerItem> ClipFrames::items(int frameIndex) const {
    const Frame* const found = frame(frameIndex);
    return found ? found->items : std::span<const LayerItem>();
}

const ClipFrames::Frame* ClipFrames::frame(int frameIndex) const {
    if (frameIndex < 0 || frameIndex >= std::ssize(frames_)) return nullptr;

    Frame& frame = frames_[frameIndex];
    // Present content doubles as the mark of a decoded frame.
    if (frame.content.isPresent()) return &frame;

    const Value content = frameLayer_.isPresent() ? frameLayer_[frameIndex] : Value();
    if (content.isAbsent()) return nullptr;

    std::vector<LayerItem> items;
    // A layer without a record still adds an empty item, so an item's index equals its layer
    // number.
    for (const Value& cfo : content["frame"].items())
        items.push_back(readItem(cfo, frameIndex, static_cast<int>(items.size())));
    frame = {content, std::move(items)};
    return &frame;
}

LayerItem ClipFrames::readItem(const Value& cfo, int frameIndex, int layer) const {
    if (!cfo.isRecord()) return {};

    LayerItem item{.cfo = cfo,
                   .libName = fromValue<Text>(cfo["libName"]),
                   .mcName = fromValue<Text>(cfo["mcName"]),
                   .matrix = ZClip::getObjMatrix(cfo),
                   .alpha = givenOr(cfo["al"].numberOr(1), 1)};
    if (item.libName.empty()) return item;

    // One of cx and cy is enough: with only cx = 12 the pivot is (12, 0).
    item.pivot = hasPivot(cfo) ? pivotOf(cfo) : keyframePivot(frameIndex, layer);
    item.isPlain = item.mcName.empty() && !cfo["isTf"] &&
                   std::ranges::none_of(kStyleKeys, [&](Key key) { return cfo[key].isPresent(); });
    return item;
}

// The in-between items of a tween have no pivot of their own, and would make it jump without their
// keyframe's.
Point ClipFrames::keyframePivot(int frameIndex, int layer) const {
    // Goes back from the nearest frame. A decoded frame ends the search, since its pivot is
    // already resolved: if frame 0 gave (4, 6) to frame 1, frame 2 takes it from frame 1.
    for (int earlier = frameIndex - 1; earlier >= 0; --earlier) {
        const auto& known = frames_[earlier].items;
        if (layer < std::ssize(known)) return known[layer].pivot;

        const Value items = frameLayer_[earlier].opt("frame");
        const Value cfo = items.isPresent() ? items[layer] : Value();
        if (!cfo.isRecord()) break;
        if (hasPivot(cfo)) return pivotOf(cfo);
    }
    return {};
}

}  // namespace quorin
