/*
 * Paints the darkness and every registered light into one 1000 by 1000 texture, whose image lies
 * over the scene. setStageStype makes the texture and must come first, since flushNow does nothing
 * without it. After that, flushNow either books its own next run for as long as the world has
 * lights or, with nafl set, waits for a flush or for a frame of an animated light. What was
 * measured or started for a light is noted in its record, so later redraws do not repeat it.
 */
#include "game/light/StageLight2.h"

#include <cmath>

#include "game/light/LightMask.h"
#include "game/light/StageLight.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/RenderTexture.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Preferences.h"

namespace quorin {

namespace {

using C = StageLight2;

constexpr double kTexturePixels = 1000;

const auto kMembers = defineClass<C, Object>("game.light.StageLight2")
                          .method("flush", &C::flush, {10})
                          .method("getLightDisplayObjectContainer", &C::getLightDisplayObjectContainer)
                          .method("dispose", &C::dispose)
                          .field("_lightBgColor", &C::_lightBgColor)
                          .field("_lightBgAlpha", &C::_lightBgAlpha)
                          .field("nafl", &C::nafl);

}  // namespace

void StageLight2::construct(const Ref<ZWorld>& zw, const Ref<StageLight>& sl) {
    const Value property =
        attach(zw, sl, {.bgColor = 0xFFFFFF, .bgAlpha = 0.05, .color = 0xFFFFFF, .alpha = 1, .size = 900}, 0);
    nafl = property.opt("nafl").truthy();
}

// The number is ignored. Texture and image are made once, and later calls only show the image
// again and redraw.
void StageLight2::setStageStype(int) {
    if (isDispose_) return;
    if (!rt_) {
        rt_ = make<RenderTexture>(kTexturePixels, kTexturePixels, 1);
        maskImg_ = make<Image>(rt_);
        StageLight::getMaskLightT();
    }
    showLightMask(*zw_, root_, maskImg_);
    flush(0);
}

void StageLight2::lightFrame(const Event&) {
    flush();
}

// Runs every 10 ms while lights exist: it reads the records in place and makes nothing.
void StageLight2::flushNow() {
    if (!rt_ || !beginRedraw()) return;
    // Starting again from plain darkness wipes the lights of the last redraw, which would
    // otherwise leave trails as they move.
    rt_->clear(lightColorOf(_lightBgColor), _lightBgAlpha);

    const Value lightProperty = sl_ ? sl_->lightProperty : Value();
    eachLight([&](const Value& record) {
        const auto* d = record["d"].peek<DisplayObject>();
        const auto* p = record["p"].peek<Sprite>();
        // A light or a container that is gone would be drawn from freed state: it goes first.
        if (!d || d->isDisposed() || !p || p->isDisposed()) return false;
        const Ref<DisplayObject> light(const_cast<DisplayObject*>(d));
        applyLightProperty(lightProperty, *light);
        // The points p1 and p2 are opposite corners of the light in its container, converted here
        // to the mask image's own space. The position is renewed at each redraw, but the size is
        // measured only while pw or ph is absent: corners landing at x 100 and 180.6 give a width
        // of 80. A rotated or skewed light keeps the position and size it has.
        if (light->rotation() == 0 && light->skewX() == 0 && light->skewY() == 0) {
            const Value p1 = record["p1"];
            const Value p2 = record["p2"];
            const Point a = p->localTo(maskImg_, {p1["x"].toNumber(), p1["y"].toNumber()});
            const Point b = p->localTo(maskImg_, {p2["x"].toNumber(), p2["y"].toNumber()});
            light->setPosition(a);
            if (record["pw"].isAbsent()) {
                const double width = std::trunc(std::abs(b.x - a.x));
                record.set("pw", width);
                light->setWidth(width);
            }
            if (record["ph"].isAbsent()) {
                const double height = std::trunc(std::abs(b.y - a.y));
                record.set("ph", height);
                light->setHeight(height);
            }
        }
        // Runs once per record. Without the mark, each redraw would call play again and add the
        // frame listener again.
        if (!record["init"].truthy()) {
            record.set("init", true);
            if (auto* clip = dynamic_cast<ZClip*>(light.get()); clip && clip->isMovie()) {
                clip->play();
                if (nafl) clip->addEventListener(ZClip::EVENT_ENTER_FRAME, bind(&C::lightFrame));
            }
        }
        // Drawn hidden or not: an erase light stays hidden in its own container.
        rt_->draw(light);
        return true;
    });
    // This keeps the loop going. When the last light is gone it stops, and a new light shows only
    // after someone calls flush.
    if (!nafl && !zw_->lightV.empty()) flush();
}

// The listeners are found through the world's light list, so they are removed before release lets
// go of what attach set up.
void StageLight2::dispose() {
    isDispose_ = true;
    if (zw_ && nafl) {
        for (const Value& record : zw_->lightV) {
            if (const auto clip = record["d"].as<ZClip>())
                clip->removeEventListener(ZClip::EVENT_ENTER_FRAME, bind(&C::lightFrame));
        }
    }
    if (rt_) rt_->dispose();
    if (maskImg_) maskImg_->dispose();
    release();
    Object::dispose();
}

}  // namespace quorin
