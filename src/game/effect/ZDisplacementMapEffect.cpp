/*
 * Warps the world's picture around a point with a displacement filter whose strength rises in one
 * tween and falls in a second. show with a point begins a run; without one, it only refits the
 * map, which the camera events and the first tween ask for. The filter, the map view and the
 * listeners last until disposeEffect, while the disc texture is kept for later runs. world_
 * remembers which world carries the filter.
 */
#include "game/effect/ZDisplacementMapEffect.h"

#include <cmath>

#include "game/world/ZWorld.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/filters/DisplacementMapFilter.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/Picture.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZDisplacementMapEffect;

constexpr double kMapSide = 300;
constexpr double kRefreshMs = 30;

const auto kMembers = defineClass<C, Object>("game.effect.ZDisplacementMapEffect")
                          .staticFunction("getInstance", [] { return ZDisplacementMapEffect::getInstance(); })
                          .method("disposeEffect", &C::disposeEffect)
                          .method("dispose", &C::dispose);

}  // namespace

Ref<ZDisplacementMapEffect> ZDisplacementMapEffect::instance;

Ref<ZDisplacementMapEffect> ZDisplacementMapEffect::getInstance() {
    return Util::managedInstance(instance);
}

// A red disc, opaque to half its radius and fading to nothing at the rim.
void ZDisplacementMapEffect::buildMap() {
    Gradient gradient{.shape = Gradient::Shape::Radial, .matrix = Gradient::box({0, 0, kMapSide, kMapSide})};
    gradient.stops = {{.color = 0xFF0000, .alpha = 1, .ratio = 0},
                      {.color = 0xFF0000, .alpha = 1, .ratio = 127},
                      {.color = 0xFF0000, .alpha = 0, .ratio = 255}};
    Drawing drawing;
    drawing.beginGradientFill(gradient);
    drawing.drawCircle({kMapSide / 2, kMapSide / 2}, kMapSide / 2);
    drawing.endFill();
    const auto side = static_cast<int>(kMapSide);
    // A powerScale of 0 or less falls back to 1, which keeps the division valid.
    const double unit = Util::powerScale > 0 ? Util::powerScale : 1;
    t = Texture::fromPicture(*drawing.toPicture(side, side), 1 / unit);
}

void ZDisplacementMapEffect::show(std::optional<Point> p, double ts, double seconds, double size) {
    const auto world = ZWorld::instance;
    if (!Util::isShowParticle() || !world || world->noShowMapEffect || !world->mosterSp) return;
    // A new point stops the running tween and restarts at once. Calls without a point are limited:
    // after an update at 1000 ms, one at 1020 is dropped and one at 1030 goes through.
    if (p) {
        time = seconds;
        if (tw) tw->stop();
        tw = nullptr;
    } else if (ZSetTimeout::getNow() - showTime < kRefreshMs) {
        return;
    }
    showTime = ZSetTimeout::getNow();
    if (p) showP = *p;
    if (!t || t->isDisposed()) buildMap();

    // A refresh takes the current scale from the tween's record; a new run begins at 1.
    const double s = !p && tw && pObj.isRecord() ? pObj["s"].toNumber() : 1;
    // Only the view on the disc is replaced; the disc itself stays in t.
    if (const auto old = std::exchange(mt, make<SubTexture>(t, std::nullopt, std::nullopt, 1 / s)))
        old->dispose();
    // A restart during a run reuses the filter, so filter and listeners are added once.
    if (!dmf) {
        dmf = Ref<DisplacementMapFilter>::adopt(
            new DisplacementMapFilter(mt, DisplacementMapFilter::RED, DisplacementMapFilter::RED));
        world_ = world;
        world->addFilter(dmf);
        world->addEventListener(ZWorld::EVENT_CAMERA_SCALE, bind(&C::refresh));
        world->addEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&C::refresh));
        world->addEventListener(ZWorld::EVENT_DISPOSE, bind(&C::worldGone));
    } else {
        dmf->mapTexture = mt;
    }

    const Point screen = world->mosterSp->localToGlobal(showP);
    const Rect bounds = world->getBounds(nullptr);
    // Centres the map on the point, relative to the world's top left corner: screen x 500, bounds
    // x -200 and a map 300 wide give 500 + 200 - 150 = 550.
    dmf->mapX = screen.x - bounds.x - std::floor(mt->width() / 2);
    dmf->mapY = screen.y - bounds.y - std::floor(mt->height() / 2);

    // Refreshes find a tween in place and leave it running. A new run takes half of its time to
    // bring sx from 0 to size and sy to -size, so a size of 20 ends at 20 and -20.
    if (!tw) {
        pObj = Value::record({{"sx", 0}, {"sy", 0}, {"s", 1}});
        tw = Tween::to(pObj, time * 0.5, {{"sx", size}, {"sy", -size}, {"s", ts}},
                       {.onUpdate = bind(&C::firstHalfStep), .onComplete = bind(&C::secondHalf)});
    }
}

void ZDisplacementMapEffect::refresh(const Event&) {
    show();
}

void ZDisplacementMapEffect::firstHalfStep() {
    if (!dmf) return;
    dmf->scaleX = pObj["sx"].toNumber();
    dmf->scaleY = pObj["sy"].toNumber();
    // The scale s changes during this half, so the map has to be rebuilt along with the strength.
    show();
}

void ZDisplacementMapEffect::secondHalf() {
    if (!dmf) return;
    // Leaves s out, so the disc keeps its full size while the warp fades; the second step
    // therefore needs no call to show.
    tw = Tween::to(pObj, time * 0.5, {{"sx", 0}, {"sy", 0}},
                   {.onUpdate = bind(&C::secondHalfStep), .onComplete = bind(&C::disposeEffect)});
}

void ZDisplacementMapEffect::secondHalfStep() {
    if (!dmf) return;
    dmf->scaleX = pObj["sx"].toNumber();
    dmf->scaleY = pObj["sy"].toNumber();
}

void ZDisplacementMapEffect::worldGone(const Event&) {
    disposeEffect();
}

// Can be called repeatedly, since each field is emptied as it is released. It serves as the normal
// end of a run, as the answer to a disposed world and as the first part of dispose.
void ZDisplacementMapEffect::disposeEffect() {
    if (tw) tw->stop();
    tw = nullptr;
    if (const auto view = std::exchange(mt, nullptr)) view->dispose();
    const auto world = std::exchange(world_, nullptr);
    if (world) {
        world->removeEventListener(ZWorld::EVENT_CAMERA_SCALE, bind(&C::refresh));
        world->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&C::refresh));
        world->removeEventListener(ZWorld::EVENT_DISPOSE, bind(&C::worldGone));
    }
    if (const auto filter = std::exchange(dmf, nullptr)) {
        // The filter leaves the world before it is disposed, so the world is not left with a dead
        // one.
        if (world) world->removeFilter(filter);
        filter->dispose();
    }
}

void ZDisplacementMapEffect::dispose() {
    disposeEffect();
    // Follows disposeEffect, because the map view draws on this texture.
    if (const auto map = std::exchange(t, nullptr)) map->dispose();
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
