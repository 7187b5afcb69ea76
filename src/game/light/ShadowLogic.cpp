/*
 * Draws an actor's shadows as thrown by the lights in the world's lightShadowV list. Each
 * flushShadowPosition call readies the actor's own shadow image, then walks the lights and places
 * one image per light in range, or moves the own shadow for lights marked "ums". The image and its
 * numbers live in the light's record under "sd", keyed by actor, so they last between calls.
 * Between those calls advanceTime reads the same entries and varies the shadow lengths, which is
 * why it depends on a placement having stored "srcH" first.
 */
#include "game/light/ShadowLogic.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "movie/display/ZImage.h"
#include "platform/gpu/Texture.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Chance.h"

namespace quorin {
namespace {

using C = ShadowLogic;

constexpr int kEllipse = 0;
constexpr int kSilhouette = 1;
constexpr double kSilhouetteAlpha = 0.4;
constexpr double kStrength = 0.6;
// Shadow length in actor heights, used when the light gives no "minHS" or "maxHS": the first
// applies right at the light, the second at the edge of its range.
constexpr double kMinHS = 1;
constexpr double kMaxHS = 1.3;
/// A shadow leans at most 80 degrees from straight down.
constexpr double kLeastLean = 1.7453292519943295;
constexpr double kFlickerMs = 30;

const auto kMembers = defineClass<C, Object>("game.light.ShadowLogic")
                          .method("flushShadowPosition", &C::flushShadowPosition)
                          .property("visible", &C::visible, &C::setVisible)
                          .method("dispose", &C::dispose);

// Only an absent key takes the fallback; a value that is present is converted as it stands.
double numberOr(const Value& o, Key key, double fallback) {
    const Value value = o[key];
    return value.isAbsent() ? fallback : value.toNumber();
}

/// Gives the image the vertical extent `height` on the screen as drawn with its skew; negative turns it over.
void setShownHeight(Image& image, double height) {
    // The skew shortens the drawn height by its cosine, so the scale makes up for it: for a height
    // of 100, a 50-high texture and a skew of 120 degrees, it is 100 / (50 * 0.5) = 4. The skew
    // must therefore be set before this call. Without a texture height or with a zero cosine the
    // scale is left alone.
    const auto& texture = image.texture();
    const double natural = texture ? texture->frameHeight() : 0;
    const double lean = std::abs(std::cos(image.skewX()));
    if (natural <= 0 || lean == 0) return;
    image.setScaleY(height / (natural * lean));
}

/// The height of a shadow: its length, and the flicker's offset away from or towards the feet.
double shadowHeight(const Value& o, const Value& shadow) {
    // With "lp" the stored length is negative, so subtracting lengthens it: a length of 120 with
    // an offset of 15 gives -135, and 135 without "lp".
    const double srcH = shadow["srcH"].toNumber();
    const Value offset = shadow["currH"];
    if (offset.isAbsent()) return srcH;
    return o["lp"].truthy() ? srcH - offset.toNumber() : srcH + offset.toNumber();
}

}  // namespace

std::string ShadowLogic::shadowKey(const ZGameSprite& actor) {
    // The address tells living actors apart, so each finds its own entry in a light's "sd" record.
    return fmt::format("@{}", static_cast<const void*>(&actor));
}

void ShadowLogic::construct(const Ref<ZGameSprite>& actor) {
    actor_ = actor;
    visible_ = actor ? actor->visible() : true;
}

void ShadowLogic::flushShadowPosition() {
    if (!actor_ || isDisposed()) return;
    ZGameSprite& a = *actor_;
    const auto world = a.world();
    if (!world || !a.shadowImg) return;
    const int type = a.shadowType();
    // Other shadow types are left untouched, and so is the ellipse when the world has no second
    // shadow texture to swap in.
    if (type != kSilhouette && !(type == kEllipse && world->shadowT2)) return;

    const Value records = world->lightShadowV;
    if (!records.isList()) return;
    if (records.size() == 0) {
        restoreBlob(*world, type);
        return;
    }
    // This must come first: castShadows copies the own shadow's texture, pivot and horizontal
    // scale to the lights' images.
    prepareOwnShadow(*world, type);
    castShadows(*world, records, type);
}

void ShadowLogic::restoreBlob(const ZWorld& world, int type) const {
    const auto& s = actor_->shadowImg;
    // An image that already has the plain texture needs nothing, so the reset happens once after
    // the last light has gone.
    if (type != kEllipse || !world.shadowT || s->texture() == world.shadowT) return;
    s->setTexture(world.shadowT);
    s->readjustSize();
    s->setAlpha(1);
    s->setScaleY(actor_->shadowImgY);
    s->setSkewX(0);
}

void ShadowLogic::prepareOwnShadow(const ZWorld& world, int type) const {
    const ZGameSprite& a = *actor_;
    const auto& s = a.shadowImg;
    if (type == kEllipse && world.shadowT && s->texture() == world.shadowT) {
        s->setTexture(world.shadowT2);
        s->readjustSize();
        const auto& t2 = world.shadowT2;
        // The pivot sits at the middle of the bottom edge, so scaling and skewing leave that point
        // in place.
        s->setPivot(std::trunc(t2->frameWidth() / 2), t2->frameHeight());
        s->setWidth(a.shadow.opt("w").numberOr(a.width()) * a.shadowWScale);
    }
    // Reset on each pass, because the previous one may have faded, stretched or leaned this image
    // for a light.
    s->setAlpha(type == kEllipse ? 1 : kSilhouetteAlpha);
    s->setScaleY(a.shadowImgY);
    s->setSkewX(0);
}

double ShadowLogic::distanceTo(const Value& record) const {
    return std::hypot(actor_->x() - record["x"].toNumber(), actor_->superY() - record["y"].toNumber());
}

// Each light in range casts a shadow; of the lights that move the actor's own shadow only the nearest counts.
void ShadowLogic::castShadows(ZWorld& world, const Value& records, int type) {
    ZGameSprite& a = *actor_;
    const auto& s = a.shadowImg;
    const std::string key = shadowKey(a);
    const Key name(key);
    double nearest = kNaN;
    bool sawUms = false;
    bool cast = false;
    for (int i = records.size() - 1; i >= 0; --i) {
        const Value record = records[i];
        const Value o = record["o"];
        if (!o["visible"].truthy() || o["ps"].truthy()) continue;
        const double d = distanceTo(record);

        Ref<Image> image;
        Value shadow;
        if (o["ums"].truthy()) {
            // The flag is needed because nearest starts as NaN, and no distance is less than NaN.
            // With such lights met at 300, 120 and 200, the first is used, the second replaces it
            // and the third is skipped.
            if (sawUms && !(d < nearest)) continue;
            sawUms = true;
            nearest = d;
            image = s;
            // Gives the own shadow a record of the same shape as a light's entry, so placeShadow
            // can treat both alike.
            if (!a.siObj.isRecord()) a.siObj = Value::record({{"si", Value(s)}});
            shadow = a.siObj;
        } else {
            shadow = record["sd"].isRecord() ? record["sd"][name] : Value();
            image = shadow.opt("si").as<Image>();
        }

        // Written as a negation so that a NaN distance or range counts as out of range.
        if (!(d < record["lr"].toNumber())) {
            // Kept for when the actor comes back into range.
            if (image && image != s && image->parent()) image->removeFromParent();
            continue;
        }
        if (!image) {
            image = make<ZImage>(s->texture());
            image->setTouchable(false);
            shadow = Value::record({{"si", Value(image)}});
            if (!record["sd"].isRecord()) record.set("sd", Value::record());
            record["sd"].set(name, shadow);
        } else if (image->texture() != s->texture()) {
            // The own shadow's texture can change between calls, and the lights' images have to
            // follow it.
            image->setTexture(s->texture());
            image->readjustSize();
        }
        if (image != s) {
            image->setVisible(visible_);
            setUpFlicker(o, shadow);
        }
        placeShadow(world, record, *image, shadow, d, type);
        cast = true;
    }
    // The plain blob gives way to the lights' shadows.
    if (cast && !sawUms) s->setAlpha(0);
}

void ShadowLogic::setUpFlicker(const Value& o, const Value& shadow) {
    // "maxH" marks a shadow already set up; starting over at each flush would put the flicker back
    // to zero.
    if (shadow["maxH"].isPresent()) return;
    if (o["ssmaxs"].isAbsent() && o["ssmins"].isAbsent()) return;
    if (o["ssrmax"].isAbsent() && o["ssrmin"].isAbsent()) return;

    const double h = actor_->height();
    // Either bound stands in for the other. A height of 100 with "ssrmax" 0.3 and "ssrmin" 0.1
    // gives offsets from 10 to 30; with only one of them given, the offset no longer varies
    // between cycles.
    const double rmax = numberOr(o, "ssrmax", o["ssrmin"].toNumber());
    const double rmin = numberOr(o, "ssrmin", rmax);
    // The missing speed bound is written back to the light itself, since pickCycle reads "ssmins"
    // from there.
    if (o["ssmaxs"].isAbsent()) o.set("ssmaxs", o["ssmins"]);
    if (o["ssmins"].isAbsent()) o.set("ssmins", o["ssmaxs"]);
    shadow.set("maxH", h * rmax);
    shadow.set("minH", h * rmin);
    shadow.set("randAddS", std::abs(o["ssmaxs"].toNumber() - o["ssmins"].toNumber()));
    shadow.set("randAddH", std::abs(h * rmax - h * rmin));
    shadow.set("currH", 0);
    shadow.set("isToSmall", false);
    pickCycle(o, shadow);
    hasFlicker_ = true;
    if (visible_) joinClock();
}

void ShadowLogic::placeShadow(ZWorld& world, const Value& record, Image& image, const Value& shadow, double d,
                              int type) const {
    const ZGameSprite& a = *actor_;
    const auto& s = a.shadowImg;
    const Value o = record["o"];
    const double h = a.height();
    if (type == kSilhouette) image.setColor(0x000000);
    image.setPivot(s->pivotX(), s->pivotY());
    image.setScaleX(s->scaleX());
    // The caller has checked d < lr, and a distance is not negative, so q runs from 0 up to but
    // not including 1. With d 100, lr 400, a height of 100 and the defaults, q is 0.25, the alpha
    // 0.75 * 0.6 = 0.45 and the length 100 + 30 * 0.25 = 107.5.
    const double q = d / record["lr"].toNumber();
    image.setAlpha((1 - q) * numberOr(o, "strength", kStrength));
    const double base = h * numberOr(o, "minHS", kMinHS);
    const double length = base + (h * numberOr(o, "maxHS", kMaxHS) - base) * q;

    // The lean reads the light's x only: the scenes' lights were placed for this look.
    double theta = std::atan2(record["x"].toNumber() - a.x(), -a.superY());
    // Straight down is 180 degrees here, so at least 100 is kept on either side. A light 400 to
    // the side with superY 30 gives about 94 and is raised to 100. This also keeps the cosine that
    // setShownHeight divides by away from zero.
    if (std::abs(theta) < kLeastLean) theta = theta >= 0 ? kLeastLean : -kLeastLean;
    const bool lp = o["lp"].truthy();
    image.setSkewX(lp ? theta : -theta);
    // Stored before shadowHeight reads it, and kept for the flicker steps that follow.
    shadow.set("srcH", lp ? -length : length);
    setShownHeight(image, shadowHeight(o, shadow));
    if (!image.parent() && world.shadowSp) world.shadowSp->addChild(Ref<Image>(&image));
    const double jump = a.jumpY();
    image.setPosition(a.x(), lp ? a.y() + jump : a.y() - jump * q);
}

void ShadowLogic::pickCycle(const Value& o, const Value& shadow) const {
    // One draw sets both height and step count. With offsets from 10 to 30, "ssmins" 4 and
    // "randAddS" 4, a draw of 0.5 gives a peak of 20 in 6 steps of about 3.33. A step count of
    // zero gives no movement instead of a division by zero.
    const double r = Util::getRandom();
    const double maxH = shadow["minH"].toNumber() + shadow["randAddH"].toNumber() * r;
    const double sss = o["ssmins"].toNumber() + shadow["randAddS"].toNumber() * r;
    shadow.set("maxH", maxH);
    o.set("sss", sss);
    shadow.set("moveH", sss != 0 ? maxH / sss : 0);
}

void ShadowLogic::advanceTime(double) {
    if (!actor_ || isDisposed()) return;
    const double now = Clock::now();
    // Each step has a fixed size whatever time has passed, so slow frames slow the flicker and
    // nothing is caught up.
    if (now - lastStep_ < kFlickerMs) return;
    lastStep_ = now;

    const auto world = actor_->world();
    if (!world || !world->lightShadowV.isList()) return;
    const std::string key = shadowKey(*actor_);
    const Key name(key);
    for (const Value& record : world->lightShadowV.items()) {
        const Value o = record["o"];
        if (!o["visible"].truthy() || o["ums"].truthy() || !record["sd"].isRecord()) continue;
        if (!(distanceTo(record) < record["lr"].toNumber())) continue;
        const Value shadow = record["sd"][name];
        // Only entries that setUpFlicker has prepared carry "currH".
        if (!shadow.isRecord() || shadow["currH"].isAbsent()) continue;
        flickerShadow(o, shadow);
    }
}

void ShadowLogic::flickerShadow(const Value& o, const Value& shadow) const {
    double current = shadow["currH"].toNumber();
    const double step = shadow["moveH"].toNumber();
    if (shadow["isToSmall"].truthy()) {
        current -= step;
        if (current <= 0) {
            current = 0;
            shadow.set("isToSmall", false);
            // A new cycle is picked only at the bottom, where the offset is 0, so a different peak
            // causes no jump. A peak of 20 with a step of 8 runs 8, 16, 20, 12, 4, 0.
            if (shadow["randAddH"].toNumber() != 0 || shadow["randAddS"].toNumber() != 0)
                pickCycle(o, shadow);
        }
    } else {
        current += step;
        const double most = shadow["maxH"].toNumber();
        if (current >= most) {
            current = most;
            shadow.set("isToSmall", true);
        }
    }
    shadow.set("currH", current);
    if (const auto image = shadow["si"].as<Image>()) setShownHeight(*image, shadowHeight(o, shadow));
}

void ShadowLogic::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (actor_) {
        if (const auto world = actor_->world(); world && world->lightShadowV.isList()) {
            const std::string key = shadowKey(*actor_);
            const Key name(key);
            for (const Value& record : world->lightShadowV.items()) {
                const Value shadow = record["sd"].isRecord() ? record["sd"][name] : Value();
                if (const auto image = shadow.opt("si").as<DisplayObject>()) image->setVisible(visible);
            }
        }
    }
    // Hidden shadows take no clock time; hasFlicker_ remembers whether there is anything to
    // resume, including a flicker set up while hidden.
    if (visible && hasFlicker_) {
        joinClock();
    } else if (!visible) {
        leaveClock();
    }
}

void ShadowLogic::joinClock() {
    // Several lights can each set up a flicker for one actor, and the flag keeps this object on
    // the clock just once.
    if (isOnClock_) return;
    isOnClock_ = true;
    AnimationClock::add(this);
}

void ShadowLogic::leaveClock() {
    if (!isOnClock_) return;
    isOnClock_ = false;
    AnimationClock::remove(this);
}

void ShadowLogic::dispose() {
    // Leaves the clock before the actor is dropped, so no further steps are asked of a disposed
    // object.
    leaveClock();
    actor_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
