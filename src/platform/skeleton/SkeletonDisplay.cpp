/*
 * Draws a skeleton as one mesh for each visible slot, from back to front. `advanceTime` passes
 * scaled time to the animation state; `render` then sorts the slot indices and `drawSlot` places
 * the corners from the skeleton's current world matrices.
 */
#include "platform/skeleton/SkeletonDisplay.h"

#include <algorithm>
#include <numeric>

#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<SkeletonDisplay, DisplayObject>("platform.SkeletonDisplay")
                        .property("timeScale", &SkeletonDisplay::timeScale, &SkeletonDisplay::setTimeScale);

// Works on a copy of the look, so the slot's own levels stay as they are. A red of 0.5 under a
// tint byte of 128 becomes about 0.251, which packs as 64.
uint32_t tinted(SlotLook look, uint32_t tint) {
    look.red *= (tint >> 16 & 0xFF) / 255.0;
    look.green *= (tint >> 8 & 0xFF) / 255.0;
    look.blue *= (tint & 0xFF) / 255.0;
    return look.color();
}

}  // namespace

void SkeletonDisplay::construct(const Ref<SkeletonData>& data) {
    state_ = make<AnimationState>(data);
    drawOrder_.resize(data->slots().size());
    std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
}

void SkeletonDisplay::dispose() {
    // Leaves the clock first, so that it cannot advance a disposed state.
    AnimationClock::remove(this);
    if (state_) state_->dispose();
    drawOrder_.clear();
    DisplayObject::dispose();
}

void SkeletonDisplay::advanceTime(double time) {
    state_->advance(time * timeScale_);
}

Rect SkeletonDisplay::boundsUnder(const Matrix& matrix) const {
    return skeleton().bounds(matrix).value_or(DisplayObject::boundsUnder(matrix));
}

void SkeletonDisplay::render(Painter& painter) {
    const auto& slots = skeleton().slots();
    std::sort(drawOrder_.begin(), drawOrder_.end(), [&](int a, int b) {
        // Equal orders fall back to the slot index, so the result does not depend on how the last
        // frame left the list.
        return std::pair(givenOr(slots[a].look.order, 0), a) < std::pair(givenOr(slots[b].look.order, 0), b);
    });
    for (const int index : drawOrder_) drawSlot(painter, index);
}

void SkeletonDisplay::drawSlot(Painter& painter, int index) const {
    const Skeleton& figure = skeleton();
    const Skeleton::Slot& slot = figure.slots()[index];
    // Written this way round, the test also skips an alpha that is not a number.
    if (!slot.attachment || !(slot.look.alpha > 0)) return;

    // Kept between calls to reuse its memory; the contents last until the next slot is drawn.
    static std::vector<Vertex> vertices;
    vertices.clear();
    const uint32_t color = tinted(slot.look, color_);
    for (const auto& corner : slot.attachment->corners) {
        const Point at = figure.worldPosition(corner);
        vertices.push_back({static_cast<float>(at.x), static_cast<float>(at.y),
                            static_cast<float>(corner.uv.x), static_cast<float>(corner.uv.y), color});
    }

    const Painter::Scope scope(painter, {}, std::min(slot.look.alpha, 1.0),
                               figure.data().slots()[index].blendMode);
    painter.drawMesh(slot.attachment->texture.get(), vertices, slot.attachment->triangles);
}

}  // namespace quorin
