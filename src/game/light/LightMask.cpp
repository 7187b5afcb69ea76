/*
 * Reads a scene's darkness and light values, lays a blended cover over the stage and keeps redraws
 * down to one pending at a time. A subclass calls attach first, since the later steps use the
 * world and defaults stored there. Changes then go through flush, which either draws at once or
 * leaves a timer id in flushId_, and beginRedraw clears that id when the drawing starts. After
 * release, both flush and beginRedraw refuse to work.
 */
#include "game/light/LightMask.h"

#include <cmath>

#include "game/light/StageLight.h"
#include "game/world/ZWorld.h"
#include "platform/display/Sprite.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Preferences.h"

namespace quorin {
namespace {

/// The margin round the stage, in units of the backdrops' scale, so that a shaking camera shows no edge.
constexpr double kMargin = 50;

/// The mask's area in the light layer.
Rect maskArea(ZWorld& zw) {
    // Whole units only: a backdrop scale of 1.25 gives 62, so the area grows by 124 in each
    // dimension. A scale that is NaN gives no margin instead of spoiling the rectangle.
    const double m = std::trunc(kMargin * zw.bgScale());
    const double margin = isNaN(m) ? 0 : m;
    const Rect stage = zw.getStageRect();
    return {stage.x - margin, stage.y - margin, stage.width + 2 * margin, stage.height + 2 * margin};
}

}  // namespace

double lightNumberKey(const Value& property, Key key, double fallback) {
    const Value value = property.opt(key);
    if (value.isAbsent()) return fallback;
    const double number = value.toNumber();
    return isNaN(number) ? fallback : number;
}

uint32_t lightColorOf(double color) {
    return static_cast<uint32_t>(toInt(color)) & 0xFFFFFF;
}

LightValues readLightValues(const Value& property, const LightValues& defaults) {
    return {.bgColor = lightNumberKey(property, "lbc_col", defaults.bgColor),
            .bgAlpha = lightNumberKey(property, "lba", defaults.bgAlpha),
            .color = lightNumberKey(property, "l_col", defaults.color),
            .alpha = lightNumberKey(property, "la", defaults.alpha),
            .size = lightNumberKey(property, "ls", defaults.size)};
}

void showLightMask(ZWorld& zw, Ref<Sprite>& root, const Ref<DisplayObject>& cover) {
    if (!root) root = make<Sprite>();
    // The parent test is what makes the layout happen once; later calls go straight to showing the
    // root.
    if (cover->parent() != root) {
        // Laid once: the mask is not resized afterwards.
        const Rect area = maskArea(zw);
        cover->setTouchable(false);
        cover->setBlendMode(Util::getBlendMode(StageLight::kMaskBlend));
        cover->setPosition(area.x, area.y);
        cover->setWidth(area.width);
        cover->setHeight(area.height);
        // Index 0 keeps the cover beneath whatever else the root holds.
        root->addChildAt(cover, 0);
    }
    if (const auto layer = zw.getLightSp()) layer->addChild(root);
}

void applyLightProperty(const Value& lightProperty, DisplayObject& display) {
    if (!lightProperty.isRecord() || display.name.empty()) return;
    const Value record = lightProperty[Key(display.name)];
    if (!record.isRecord()) return;
    if (const Value alpha = record["lba"]; alpha.isPresent()) display.setAlpha(alpha.toNumber());
    if (const Value color = record["lbc_col"]; color.isPresent())
        display.setColor(lightColorOf(color.toNumber()));
}

bool deferRedraw(int& flushId, double delayNum, const Function& redraw) {
    if (delayNum == 0) return false;
    // A request made while one is pending starts no timer and keeps the earlier delay. The redraw
    // has to zero flushId when it runs, or no later request would be scheduled.
    if (flushId == 0) flushId = ZSetTimeout::setTimeout(redraw, delayNum);
    return true;
}

std::vector<Value>& worldLights(ZWorld& zw) {
    return zw.lightV;
}

Value LightMaskLayer::attach(const Ref<ZWorld>& zw, const Ref<StageLight>& sl, const LightValues& defaults,
                             double bgDelay) {
    zw_ = zw;
    sl_ = sl;
    bgDelay_ = bgDelay;
    const Value property = zw->mcObj.opt("property");
    const LightValues values = readLightValues(property, defaults);
    // Written straight to the fields, not through the setters, so attaching asks for no redraw.
    _lightBgColor = values.bgColor;
    _lightBgAlpha = values.bgAlpha;
    lightColor_ = values.color;
    lightAlpha_ = values.alpha;
    lightSize_ = values.size;
    return property;
}

void LightMaskLayer::setLightBgColor(double color) {
    _lightBgColor = color;
    flush(bgDelay_);
}

void LightMaskLayer::setLightBgAlpha(double alpha) {
    _lightBgAlpha = alpha;
    flush(bgDelay_);
}

void LightMaskLayer::flush(double delayNum) {
    if (isDispose_) return;
    // At an image level below 1 the mask is drawn once and then left as it is.
    if (isDrawn_ && Util::imglevel() < 1) return;
    if (!flushStep_) flushStep_ = bind(&LightMaskLayer::flushNow);
    if (!deferRedraw(flushId_, delayNum, flushStep_)) flushNow();
}

bool LightMaskLayer::beginRedraw() {
    if (isDispose_) return false;
    // Zeroing the id matters even when the timer itself led here, because deferRedraw takes a
    // nonzero id for a pending redraw.
    if (flushId_ != 0) ZSetTimeout::clearTimeout(std::exchange(flushId_, 0));
    isDrawn_ = true;
    return true;
}

void LightMaskLayer::release() {
    isDispose_ = true;
    if (flushId_ != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(std::exchange(flushId_, 0));
    if (root_) root_->dispose();
    sl_ = nullptr;
    zw_ = nullptr;
    flushStep_ = nullptr;
}

}  // namespace quorin
