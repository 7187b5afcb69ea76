/*
 * Lays copies of an effect side by side and reveals them with a clip rectangle as the owner clip
 * moves away from `srcX`. `construct` takes over the effect as the first tile and notes the
 * starting point; each `flushMove` then measures the distance, adds the tiles it needs and resizes
 * the mask. `delayDispose` leads through a timer and a fade to `dispose`, which can also come
 * early and then cancels both.
 */
#include "movie/FollowTileX.h"

#include <cmath>

#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

using C = FollowTileX;

/// Neighbouring tiles overlap by 30 %.
constexpr double kTileSpacing = 0.7;
constexpr double kLingerMs = 500;
constexpr double kFadeSeconds = 1;
/// More tiles than a trail can use: a zero-width effect must not ask for endless ones.
constexpr int kMostTiles = 4096;

const auto kMembers = defineClass<C, ZSprite>("movie.FollowTileX")
                          .method("flushMove", &C::flushMove)
                          .method("delayDispose", &C::delayDispose, {nullptr})
                          .field("p", &C::p)
                          .field("srcZM", &C::srcZM)
                          .field("wNum", &C::wNum)
                          .field("addW", &C::addW)
                          .field("znum", &C::znum);

}  // namespace

void FollowTileX::construct(const Ref<ZClip>& zm, const Value& record, const Ref<ZClip>& pzm) {
    p = record;
    srcZM = zm;
    pzm_ = pzm;
    if (zm) {
        setTransformationMatrix(zm->transformationMatrix());
        // The trail has taken over the effect's transformation, so the effect must lose it or it
        // would apply twice. Measuring after this keeps `addW` and `maskH_` in the trail's own
        // units.
        zm->setTransformationMatrix(Matrix());
        addChildAt(zm, 0);
        addW = kTileSpacing * zm->width();
        maskH_ = zm->height();
        tileLib_ = zm->defSkinObj.isPresent() ? zm->defSkinObj : zm->libObj();
    }
    wNum = 0;
    applyMask();
    Util::addTurnStageDispose(Ref<FollowTileX>(this));
    // Without an owner the mask keeps its zero width, since `flushMove` returns at once.
    if (!pzm) return;

    if (record.opt("bind").isAbsent()) {
        srcX = pzm->x();
        pzm->addEventListener(ZClip::EVENT_MC_DISPOSE, Function(this, &FollowTileX::delayDispose));
        return;
    }
    if (const auto at = bindPoint()) {
        srcX = at->x;
        setPosition(at->x, at->y);
    }
}

std::optional<Point> FollowTileX::bindPoint() const {
    if (!pzm_) return std::nullopt;
    const Value point = pzm_->getBindData(p["bind"].toKey());
    if (!point.isRecord()) return std::nullopt;
    const Point local{point.opt("x").numberOr(0), point.opt("y").numberOr(0)};
    const auto holder = pzm_->parent();
    // The trail's position and `srcX` are in the space of the owner's parent, so the point is
    // taken there by way of global space.
    return holder ? holder->globalToLocal(pzm_->localToGlobal(local)) : local;
}

void FollowTileX::applyMask() {
    setClipRect(Rect{0, 0, std::max(0.0, wNum), maskH_});
}

void FollowTileX::flushMove() {
    if (isDisposed() || !pzm_) return;
    double travelled = 0;
    if (p.opt("bind").isAbsent()) {
        travelled = std::abs(pzm_->x() - srcX);
    } else {
        const auto at = bindPoint();
        if (!at) return;
        travelled = std::abs(at->x - srcX);
    }
    const double scale = std::abs(scaleX());
    // The distance is in the parent's space and the mask in the trail's: 300 travelled at a scale
    // of 2 shows 150.
    wNum = scale == 0 ? 0 : travelled / scale;

    // With `addW` 70, a length of 150 gives 2 tiles, at 70 and 140, beside the first at 0. The cap
    // is applied before the cast, so a huge quotient cannot overflow the int.
    const int count = addW > 0 ? static_cast<int>(std::min(std::trunc(wNum / addW), double(kMostTiles))) : 0;
    if (count > znum && srcZM) {
        for (int j = znum + 1; j <= count; ++j) {
            // A tile of an effect made through a skin wears that skin too.
            const auto tile = make<ZClip>(tileLib_, srcZM->mcName());
            tile->setAlpha(srcZM->alpha());
            tile->setBlendMode(srcZM->blendMode());
            tile->setColor(srcZM->color());
            tile->setX(addW * j);
            addChild(tile);
        }
        znum = count;
    }
    // Runs even when no tile was added: if the owner turns back the mask shrinks, while the tiles
    // stay for later.
    applyMask();
}

void FollowTileX::delayDispose(const Value&) {
    if (isDisposed() || isEnding_) return;
    isEnding_ = true;
    delayID_ = ZSetTimeout::setTimeout(Function(this, &FollowTileX::fade), kLingerMs);
}

void FollowTileX::fade() {
    delayID_ = 0;
    if (isDisposed()) return;
    // The callback's strong reference keeps the trail alive through the fade; `dispose` drops the
    // tween and so breaks the cycle.
    t_ = Tween::to(Ref<FollowTileX>(this), kFadeSeconds, {{"alpha", 0}},
                   {.onComplete = Function([self = Ref<FollowTileX>(this)] { self->dispose(); })});
}

void FollowTileX::dispose() {
    if (isDisposed()) return;
    setClipRect(std::nullopt);
    if (delayID_ != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(delayID_);
    delayID_ = 0;
    if (t_) t_->stop();
    t_ = nullptr;
    if (pzm_) pzm_->removeEventListener(ZClip::EVENT_MC_DISPOSE, Function(this, &FollowTileX::delayDispose));
    pzm_ = nullptr;
    tileLib_ = nullptr;
    removeFromParent();
    Util::removeTurnStageDispose(Ref<FollowTileX>(this));
    srcZM = nullptr;
    ZSprite::dispose();
}

}  // namespace quorin
