/*
 * Turns the scene record mcObj and the view's size into the numbers that the world is laid out
 * with. Setting the width or the height runs checkBgScale, which does its work once both sizes and
 * the main background group exist, and which starts from the scale because nearly every later
 * value is multiplied by it. The results go into the world's fields, then to the background
 * groups, the content and the camera. The small accessors at the end read what that pass has left
 * behind.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/camera/CameraLogic.h"
#include "game/world/LoopDisplayLogic.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "game/world/ZWorldContent.h"
#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

// The scene's metrics: its scale to the screen, the floor band and the lanes, the stage's height and the
// content's width, on which actors, camera, lights and areas rely.

namespace quorin {
namespace {

using C = ZWorld;

/// The scatter of effect texts, and the height up to which a fire trail follows a jump, in design units.
constexpr double kScatter = 200;
constexpr double kFireHeight = 400;
/// The vertical parallax of a group's first layer, and what each further one adds.
constexpr double kFirstLayerRise = 0;
constexpr double kLayerRiseStep = 0.1;
constexpr uint32_t kFloorBandColor = 0x00FFFF;
constexpr double kFloorBandAlpha = 0.5;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .property("width", &C::width, &C::setWidth)
                          .property("height", &C::height, &C::setHeight)
                          .property("bgScale", &C::bgScale)
                          .property("stageUp", &C::stageUp)
                          .property("backgroundHeight", &C::backgroundHeight)
                          .property("backgroundWidth", &C::backgroundWidth)
                          .property("contentWidth", &C::contentWidth)
                          .property("contentHeight", &C::contentHeight)
                          .property("floor", &C::floor, &C::setFloor)
                          .property("floorHeight", &C::floorHeight, &C::setFloorHeight)
                          .property("floorBottom", &C::floorBottom)
                          .method("getStageRect", &C::getStageRect)
                          .method("formatPower", &C::formatPower)
                          .method("getWorldPosition", &C::getWorldPosition)
                          .field("line1", &C::line1)
                          .field("line2", &C::line2)
                          .field("line", &C::line)
                          .field("stageHeight", &C::stageHeight)
                          .field("floorWidth", &C::floorWidth)
                          .field("positionBgX", &C::positionBgX)
                          .field("gravity", &C::gravity)
                          .field("force", &C::force)
                          .field("powerScale", &C::powerScale)
                          .field("randMathNum", &C::randMathNum)
                          .field("MIN_JUMP_FIRE", &C::MIN_JUMP_FIRE)
                          .field("minCameraScale", &C::minCameraScale)
                          .field("leftBorder", &C::leftBorder)
                          .field("rightBorder", &C::rightBorder)
                          .field("isCheckLeftBorder", &C::isCheckLeftBorder)
                          .field("isCheckRightBorder", &C::isCheckRightBorder);

/// A quotient whose divisor may be 0 in scene data: then it is 0.
double share(double a, double b) {
    // A NaN divisor gives 0 as well, while a NaN dividend passes through. So share(720, 0) is 0
    // and not infinity.
    return b == 0 || isNaN(b) ? 0 : a / b;
}

/// Wraps the first child of each looping layer of a group into an endless row.
void wrapLoops(const Ref<ZBackground>& group, double viewW, double bgScale) {
    if (!group) return;
    for (int i = 0; i < group->numChildren(); ++i) {
        const auto layer = group->getChildAt(i).as<ZWorldBackground>();
        // NaN in loopH marks a layer that does not loop. A layer whose loopSp is set has been
        // wrapped by an earlier pass, and without this test every change of size would put a loop
        // inside a loop.
        if (!layer || isNaN(layer->loopH) || layer->loopSp || layer->numChildren() == 0) continue;
        guardQuietly([&] {
            // The picture leaves the layer first, so that it is shown through the loop alone. The
            // mark loopSp comes last, when the loop is in its place.
            const auto picture = layer->getChildAt(0);
            layer->removeChild(picture);
            const auto loop = make<LoopDisplayLogic>(picture, viewW, layer->loopH * bgScale);
            layer->addChild(loop);
            layer->loopSp = loop;
        });
    }
}

}  // namespace

// Width and height may come in either order, because checkBgScale returns until both are known.
void ZWorld::setWidth(double width) {
    w_ = width;
    checkBgScale();
}

void ZWorld::setHeight(double height) {
    h_ = height;
    checkBgScale();
}

// Works everything out anew from mcObj, so it can run again at each change of size. The order
// matters: scale, then the group's position, then the floor and the stage, which use both, and
// last the camera, which takes the finished sizes.
void ZWorld::checkBgScale() {
    if (isNaN(w_) || isNaN(h_) || !bgSp) return;

    // With a view 720 high and a screenH of 480 the scale is 1.5. A screenH that is 0 or not a
    // number fails the comparison and gives 1.
    const double screenH = mcObj.opt("screenH").toNumber();
    // A scene without a design height is shown at its own size.
    bgScale_ = screenH > 0 ? h_ / screenH : 1;
    contentHeight_ = h_;
    bgSp->setScale(bgScale_);
    // Kept in design units: the fallback divides the group's width by the scale that was set on it
    // just before. It is multiplied by the scale again for backgroundWidth_.
    floorWidth = mcObj.opt("floorWidth").numberOr(share(bgSp->width(), bgScale_));

    bgSp->setX(0);
    positionBgX = 0;
    const Value screenY = mcObj.opt("screenY");
    if (screenY.isPresent()) {
        // A screenY of 40 at scale 1.5 gives a cameraY of 60 and puts the group at -60.
        cameraY = screenY.toNumber() * bgScale_;
        bgSp->setY(-cameraY);
    } else {
        bgSp->setY(0);
        cameraY = 0;
    }
    // The other groups take the main group's scale and position, so that they stay in line with
    // it.
    for (const auto& group : {fBgSp, mBgSp, bBgSp, lfBgSp}) {
        if (!group) continue;
        group->setScale(bgScale_);
        group->setPosition(bgSp->x(), bgSp->y());
    }

    // With floor 300, floorHeight 100, scale 1.5 and the group at -60, the band runs from 390 to
    // 540. Front-lane actors then stand on line1 at 540, those of the back lane on line2 at 390,
    // and line, for actors without a lane of their own, is also 390.
    floor_ = mcObj.opt("floor").numberOr(0) * bgScale_ + bgSp->y();
    floorHeight_ = mcObj.opt("floorHeight").numberOr(0) * bgScale_;
    floorBottom_ = floor_ + floorHeight_;
    line1 = floor_ + floorHeight_;
    line2 = floor_;
    line = floor_;
    if (ZGameSprite::isDebugArea && floorSp) {
        const auto band =
            floorSp->addNew<Quad>(std::max(1.0, floorWidth), std::max(1.0, floorHeight_), kFloorBandColor);
        band->setAlpha(kFloorBandAlpha);
        band->setY(floor_);
    }

    const Value stageY = mcObj.opt("stageY");
    if (stageY.isPresent()) {
        // stageUp_ is the distance from the world's zero up to the stage's top, hence the minus
        // sign. A stageY of -20 at scale 1.5 with the group at -60 lies at -90, so stageUp_ is 90.
        stageUp_ = -(stageY.toNumber() * bgScale_ + bgSp->y());
        stageHeight = mcObj.opt("stageHeight").numberOr(0) * bgScale_;
    } else {
        stageHeight = screenH > 0 ? screenH * bgScale_ : h_;
        stageUp_ = 0;
    }
    backgroundHeight_ = stageHeight;
    backgroundWidth_ = floorWidth * bgScale_;
    if (touchQuad) {
        // Sizes are kept at 1 or more, so that the quad never has an empty side.
        touchQuad->setWidth(std::max(1.0, backgroundWidth_));
        touchQuad->setHeight(std::max(1.0, bgSp->height()));
        touchQuad->setY(bgSp->y());
    }
    // At this scale the full stage height fits the view: 720 over a stage of 1440 gives 0.5.
    minCameraScale = share(h_, stageHeight);
    randMathNum = kScatter * powerScale;
    // Negative, since up is towards smaller y.
    MIN_JUMP_FIRE = -kFireHeight * powerScale;
    contentWidth_ = mcObj.opt("screenW").numberOr(0) * bgScale_;

    bgSp->resize(w_, h_, floorWidth, kFirstLayerRise, kLayerRiseStep);
    for (const auto& group : {fBgSp, mBgSp, bBgSp, lfBgSp})
        if (group) group->resize(w_, h_, floorWidth, kFirstLayerRise, kLayerRiseStep);
    if (zwc) zwc->floorScale = bgSp->floorScale;
    // Dividing by the scale gives back screenW in design units, 0 if the scene names none.
    for (const auto& group : {bgSp, fBgSp, mBgSp, lfBgSp})
        wrapLoops(group, share(contentWidth_, bgScale_), bgScale_);

    // The camera is made in the first pass that finds the content, and its listeners are added
    // with it, so later passes merely resize it and no event is handled twice.
    if (!cl && zwc) {
        cl = make<CameraLogic>(zwc);
        cl->addEventListener(CameraLogic::EVENT_CAMERA_SCALE, Function(this, &ZWorld::cameraScaleHandle));
        cl->addEventListener(CameraLogic::EVENT_CAMERA_MOVE, Function(this, &ZWorld::cameraMoveHandle));
    }
    if (cl) {
        cl->resize(w_, h_, contentWidth_, stageHeight, stageUp_, stageDown(),
                   Function(zwc, &ZWorldContent::cameraUpdate));
    }
    cameraBack();
    // NaN means that no border has been set. A border that already has a value is left alone.
    if (isNaN(leftBorder)) leftBorder = 0;
    if (isNaN(rightBorder)) rightBorder = contentWidth_;
}

Rect ZWorld::getStageRect() {
    // Built at the first call from values that checkBgScale fills, and kept from then on. The top
    // is -stageUp_, so a stageUp_ of 90 gives a y of -90.
    if (!stageRect_) {
        stageRect_ = Rect{mcObj.opt("screenX").numberOr(0) * bgScale_, -stageUp_, contentWidth_, stageHeight};
    }
    return *stageRect_;
}

double ZWorld::formatPower(double num) const {
    // NaN counts as 0, so a missing number does not spread through later sums.
    return isNaN(num) ? 0 : num * Util::powerScale;
}

Point ZWorld::getWorldPosition(const Ref<DisplayObject>& d) {
    // Converts the display's own origin into floorSp's coordinates. Without a display or a floor
    // the answer is a default Point.
    if (!d || !floorSp) return {};
    return d->localTo(floorSp, {0, 0});
}

}  // namespace quorin
