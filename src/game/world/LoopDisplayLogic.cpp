/*
 * Builds a flattened row of tiles from a layer's picture and shifts it each frame by speedX. Once
 * the distance moved exceeds the width of one picture, the row returns to its start, which looks
 * endless because the tiles repeat. A row with speed 0 is built but never joins the animation
 * clock.
 */
#include "game/world/LoopDisplayLogic.h"

#include <cmath>

#include "platform/display/Image.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

using C = LoopDisplayLogic;

/// More tiles than any screen needs: a picture too narrow to measure must not ask for endless ones.
constexpr double kMostTiles = 4096;

const auto kMembers = defineClass<C, ZSprite>("game.LoopDisplayLogic")
                          .field("speedX", &C::speedX)
                          .field("oneNum", &C::oneNum)
                          .field("srcX", &C::srcX)
                          .field("moveNum", &C::moveNum)
                          .field("contSP", &C::contSP);

}  // namespace

void LoopDisplayLogic::construct(const Ref<DisplayObject>& d, double viewW, double speed) {
    setTouchable(false);
    speedX = isNaN(speed) ? 0 : speed;
    contSP = make<ZSprite>();
    addChild(contSP);
    if (!d) return;

    oneNum = d->width();
    moveNum = 0;
    setY(d->y());
    Ref<Image> picture = d.as<Image>();
    if (!picture) {
        if (const auto holder = d.as<Sprite>(); holder && holder->numChildren() > 0) {
            picture = holder->getChildAt(0).as<Image>();
            if (picture) picture->setWidth(d->width());
        }
    }
    const double imageW = picture ? picture->width() : 0;
    if (picture && imageW > 0) {
        // One tile more than needed covers the gap that opens while moving: a view of 960, tiles
        // 250 wide and a speed of 2 give 4 + 1 + 1 = 6.
        const double wanted = std::ceil(viewW / imageW) + std::ceil(speedX / imageW);
        const int count = isNaN(wanted) ? 1 : static_cast<int>(std::clamp(wanted, 0.0, kMostTiles)) + 1;
        double at = 0;
        for (int i = 0; i < count; ++i) {
            const auto tile = make<Image>(picture->texture());
            tile->smoothing = false;
            // The layer's own transformation, which a holder's scale, turn or skew is part of.
            tile->setTransformationMatrix(d->transformationMatrix());
            // Set after the matrix, which carries a position of its own that would otherwise
            // replace this one.
            tile->setPosition(at, 0);
            contSP->addChild(tile);
            at += tile->width();
        }
        contSP->flatten();
    }
    // A row running right starts with its right edge at the view's, so the spare tiles wait on the
    // left: 960 - 1500 gives -540.
    srcX = speedX > 0 ? viewW - width() : 0;
    if (isNaN(srcX)) srcX = 0;
    contSP->setX(srcX);
    if (speedX != 0) AnimationClock::add(this);
}

void LoopDisplayLogic::advanceTime(double) {
    if (!contSP) return;
    contSP->setX(contSP->x() + speedX);
    moveNum += std::abs(speedX);
    // With a width of 250 and a speed of 2, the return comes on frame 126, at 252.
    if (moveNum > oneNum) {
        moveNum = 0;
        contSP->setX(srcX);
    }
}

void LoopDisplayLogic::dispose() {
    AnimationClock::remove(this);
    contSP = nullptr;
    ZSprite::dispose();
}

}  // namespace quorin
