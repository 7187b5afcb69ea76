/*
 * Keeps the scene's light values and hands them to the plain mask drawn here, to the tint mask or
 * to the render mask. construct reads the values from the world's property, then setStageStype
 * picks the mask; before that a setter only stores its value, because drawMask finds no sprite to
 * fill. The plain mask follows one actor through its move events and pulses in a tween that
 * restarts itself, and dispose ends both. The glow texture is static, so it is shared by all scene
 * lights and redrawn by the next caller after anyone disposes it.
 */
#include "game/light/StageLight.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/light/LightMask.h"
#include "game/light/StageLight2.h"
#include "game/light/StageLight3.h"
#include "game/world/ZWorld.h"
#include "movie/ZGameClip.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/Picture.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

using C = StageLight;

/// The plain mask is drawn at this many pixels a side, and then stretched over twice the stage.
constexpr double kMaskPixels = 1000;
constexpr double kGlowSide = 200;
// Type 1 cuts the glow out of the darkness while the texture is drawn. Type 2 draws the glow
// normally and blends the finished mask with the scene. Type 0 does neither and simply lies on
// top.
constexpr int kEraseType = 1;
constexpr int kBlendType = 2;
constexpr double kFollowSeconds = 0.3;
constexpr double kPulseSeconds = 1;
constexpr double kPulseScale = 1.1;

// The default arguments given here repeat those in the header (1 ms for flushLight, 1000 ms for
// lightAlphaTo), so change both together. Reading stageStype gives an empty value; it can only be
// set.
const auto kMembers = defineClass<C, Object>("game.light.StageLight")
                          .method("flushLight", &C::flushLight, {1})
                          .method("lightAlphaTo", &C::lightAlphaTo, {{}, 1000})
                          .method("init", &C::init)
                          .method("getLightDisplayObjectContainer", &C::getLightDisplayObjectContainer)
                          .method("getLightObjByName", &C::getLightObjByName)
                          .method("dispose", &C::dispose)
                          .property(
                              "stageStype", [](C&) { return Value(); }, &C::setStageStype)
                          .property("lba", &C::lba, &C::setLba)
                          .property("lbc_col", &C::lbcCol, &C::setLbcCol)
                          .property("lightBgColor", &C::lightBgColor, &C::setLightBgColor)
                          .property("lightBgAlpha", &C::lightBgAlpha, &C::setLightBgAlpha)
                          .property("lightColor", &C::lightColor, &C::setLightColor)
                          .property("lightAlpha", &C::lightAlpha, &C::setLightAlpha)
                          .property("lightSize", &C::lightSize, &C::setLightSize)
                          .property("lightStrength", &C::lightStrength, &C::setLightStrength)
                          .field("lightProperty", &C::lightProperty);

/// The kept glow, shared by every scene light and both masks.
Ref<Texture> glowTexture;

}  // namespace

// Without a world the property is an absent value. A strength below 1 is raised to 1, because the
// tint mask stacks that many clips for each person and 0 would leave a person unlit.
void StageLight::construct(const Ref<ZWorld>& zw) {
    zw_ = zw;
    const Value property = zw ? zw->mcObj.opt("property") : Value();
    const LightValues values = readLightValues(
        property, {.bgColor = 0x000000, .bgAlpha = 0.5, .color = 0xFFFFFF, .alpha = 0.5, .size = 1});
    lightBgColor_ = values.bgColor;
    lightBgAlpha_ = values.bgAlpha;
    lightColor_ = values.color;
    lightAlpha_ = values.alpha;
    lightSize_ = values.size;
    const int strength = toInt(lightNumberKey(property, "lstr", 1));
    lightStrength_ = strength < 1 ? 1 : strength;
    lightProperty = property.opt("lobj");
}

// Types 6 and 7 go to the render mask, 3 to 5 to the tint mask, and every other number to the
// plain mask. Each mask is made on first use and then reused.
void StageLight::setStageStype(int type) {
    if (isDispose_ || !zw_) return;
    if (type == 6 || type == 7) {
        if (!sl2_) sl2_ = make<StageLight2>(zw_, Ref(this));
        // The render mask ignores this number, so types 6 and 7 look the same.
        sl2_->setStageStype(5);
        return;
    }
    if (type >= 3 && type <= 5) {
        if (!sl3_) sl3_ = make<StageLight3>(zw_, Ref(this));
        sl3_->setStageStype(type);
        return;
    }

    lightType_ = type;
    if (!root_) root_ = make<Sprite>();
    // The sprite must exist before drawMask, which returns at once without it. The pulse starts
    // only here, with the first mask, so that setting the type again does not start a second loop
    // on the same sprite.
    if (!maskImg_) {
        maskSp_ = make<Sprite>();
        drawMask();
        root_->addChild(maskSp_);
        pulse();
    }
    if (const auto layer = zw_->getLightSp()) layer->addChild(root_);

    // Only the actor followed at this moment is tracked.
    guardQuietly([&] {
        const auto camera = zw_->followDisplay;
        const auto actor = camera ? camera->followDisplay.as<ZGameSprite>() : nullptr;
        if (!actor) return;
        // moveHandle reads followed_ and not the event's target, so a listener left on the former
        // actor would start needless tweens whenever that actor moved.
        if (followed_)
            followed_->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveHandle));
        followed_ = actor;
        actor->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveHandle));
        // The mask jumps to the middle of the body at first and glides only on later moves. With
        // superY 400 and height 181 the centre is at 400 - 90 = 310.
        maskSp_->setPosition(actor->x(), actor->superY() - std::trunc(actor->height() / 2));
    });
}

// Builds the whole mask anew from the current fields: darkness first, the glow in its middle, then
// the texture stretched to twice the stage. At that size the mask reaches a full stage width and
// height to each side of its centre.
void StageLight::drawMask() {
    if (isDispose_ || !zw_ || !maskSp_) return;
    disposeMaskImage();

    const Rect stage = zw_->getStageRect();
    const double w2 = 2 * stage.width;
    const double h2 = 2 * stage.height;
    maskTexture_ = make<RenderTexture>(kMaskPixels, kMaskPixels, 1);
    maskTexture_->clear(lightColorOf(lightBgColor_), lightBgAlpha_);

    const auto color = Value::list({lightColor_, lightColor_, lightColor_});
    const auto glowT = getMaskLightT(color);
    const auto glow = make<Image>(glowT);
    // The glow is shrunk by the factor by which the mask is later stretched, so it ends up
    // lightSize_ wide and high and stays round on a stage that is not square. On a 1000 by 500
    // stage with size 400 it is 200 by 400 pixels here, and the stretch by 2 and 1 gives 400 by
    // 400. An empty stage gives 0 and not a division by zero.
    const double width = w2 > 0 ? kMaskPixels / w2 * lightSize_ : 0;
    const double height = h2 > 0 ? kMaskPixels / h2 * lightSize_ : 0;
    glow->setWidth(width);
    glow->setHeight(height);
    glow->setAlpha(lightAlpha_);
    // Erasing takes away a share of the darkness equal to the glow's alpha: with both alphas at
    // 0.5, the middle keeps 0.5 * (1 - 0.5) = 0.25.
    if (lightType_ == kEraseType) glow->setBlendMode(BlendMode::ERASE);
    glow->setPosition(std::trunc((kMaskPixels - width) / 2), std::trunc((kMaskPixels - height) / 2));
    maskTexture_->draw(glow);
    // The next glow is drawn again, in the colours then asked.
    if (glowT == glowTexture)
        disposeMaskLightT();
    else if (glowT)
        glowT->dispose();
    glow->dispose();

    maskImg_ = make<Image>(maskTexture_);
    if (lightType_ == kBlendType) maskImg_->setBlendMode(Util::getBlendMode(kMaskBlend));
    // With the pivot in the middle, the position of maskSp_ is the centre of the light, and the
    // pulse grows the mask around that point.
    maskImg_->setPivot(kMaskPixels / 2, kMaskPixels / 2);
    maskImg_->setWidth(w2);
    maskImg_->setHeight(h2);
    maskSp_->addChild(maskImg_);
}

void StageLight::disposeMaskImage() {
    if (const auto image = std::exchange(maskImg_, nullptr)) image->dispose();
    if (const auto texture = std::exchange(maskTexture_, nullptr)) texture->dispose();
}

void StageLight::moveHandle(const Event&) {
    if (isDispose_ || !followed_ || !maskSp_) return;
    // Earlier moves are left to run.
    Tween::to(maskSp_, kFollowSeconds,
              {{"x", followed_->x()}, {"y", followed_->superY() - std::trunc(followed_->height() / 2)}},
              {.transition = "easeOut"});
}

// Each finished tween calls this again, so the scale swings between 1 and 1.1 until dispose
// cancels it. Any scale other than exactly 1 counts as enlarged and is sent back to 1.
void StageLight::pulse() {
    if (isDispose_ || !maskSp_) return;
    const double target = maskSp_->scaleX() == 1 ? kPulseScale : 1;
    pulseTween_ = Tween::to(maskSp_, kPulseSeconds, {{"scaleX", target}, {"scaleY", target}},
                            {.onComplete = bind(&C::pulse)});
}

void StageLight::flushLight(double delayNum) {
    if (isDispose_) return;
    if (sl2_) {
        sl2_->flush(delayNum);
    } else if (sl3_) {
        sl3_->flush(delayNum);
    }
}

// Fades the darkness from its present alpha to `num` over `time` ms. The tween runs on a small
// record, and each update copies the number through setLba and then flushes at once, as setLba
// alone shows nothing new. The callback holds a Ref to this light, and cancelling the former fade
// keeps two of them from writing the same alpha.
void StageLight::lightAlphaTo(double num, double time) {
    if (isDispose_) return;
    Tween::cancel(alphaTween_);
    alphaRecord_ = Value::record({{"a", lightBgAlpha_}});
    const Value record = alphaRecord_;
    const Ref<StageLight> self(this);
    alphaTween_ = Tween::to(record, time / 1000, {{"a", num}}, {.onUpdate = Function([self, record] {
                                                                    self->setLba(record["a"].toNumber());
                                                                    self->flushLight(0);
                                                                })});
}

void StageLight::init() {
    setLightBgAlpha(0.5);
    setLightBgColor(0xFFFFFF);
    flushLight();
}

void StageLight::setLba(double alpha) {
    lightBgAlpha_ = alpha;
    if (sl2_) {
        sl2_->_lightBgAlpha = alpha;
    } else if (sl3_) {
        sl3_->_lightBgAlpha = alpha;
    }
}

void StageLight::setLbcCol(double color) {
    lightBgColor_ = color;
    if (sl2_) {
        sl2_->_lightBgColor = color;
    } else if (sl3_) {
        sl3_->_lightBgColor = color;
    }
}

// The field is written before forward is called, because drawMask takes no argument and reads the
// fields. The four setters after this one rely on the same order.
void StageLight::setLightBgColor(double color) {
    lightBgColor_ = color;
    forward(&StageLight3::setLightBgColor, &StageLight2::setLightBgColor, color);
}

void StageLight::setLightBgAlpha(double alpha) {
    lightBgAlpha_ = alpha;
    forward(&StageLight3::setLightBgAlpha, &StageLight2::setLightBgAlpha, alpha);
}

void StageLight::setLightColor(double color) {
    lightColor_ = color;
    forward(&StageLight3::setLightColor, &StageLight2::setLightColor, color);
}

void StageLight::setLightAlpha(double alpha) {
    lightAlpha_ = alpha;
    forward(&StageLight3::setLightAlpha, &StageLight2::setLightAlpha, alpha);
}

void StageLight::setLightSize(double size) {
    lightSize_ = size;
    forward(&StageLight3::setLightSize, &StageLight2::setLightSize, size);
}

void StageLight::forward(void (StageLight3::*tint)(double), void (StageLight2::*render)(double),
                         double value) {
    if (sl3_) {
        (sl3_.get()->*tint)(value);
    } else if (sl2_) {
        (sl2_.get()->*render)(value);
    } else {
        drawMask();
    }
}

// Only the tint mask uses the strength. One made later reads the stored number in its construct.
void StageLight::setLightStrength(int strength) {
    lightStrength_ = strength < 1 ? 1 : strength;
    if (sl3_) sl3_->setLightStrength(lightStrength_);
}

Ref<Sprite> StageLight::getLightDisplayObjectContainer() const {
    if (sl2_) return sl2_->getLightDisplayObjectContainer();
    if (sl3_) return sl3_->getLightDisplayObjectContainer();
    return nullptr;
}

// The masks look at these records while they redraw, so a change made to the returned record shows
// at the next flush and not before.
Value StageLight::getLightObjByName(std::string_view lightName) {
    if (!lightProperty.isRecord()) lightProperty = Value::record();
    const Key name(lightName);
    if (!lightProperty[name].isRecord()) lightProperty.set(name, Value::record());
    return lightProperty[name];
}

Ref<Texture> StageLight::getMaskLightT(const Value& colorArr, const Value& alArr) {
    if (glowTexture && !glowTexture->isDisposed()) return glowTexture;

    Gradient gradient{.shape = Gradient::Shape::Radial,
                      .matrix = Gradient::box({0, 0, kGlowSide, kGlowSide})};
    // The glow is solid up to 150 / 255 of its radius, about 59 of 100 pixels, and then fades to
    // nothing at the rim.
    constexpr double kRatios[] = {0, 150, 255};
    constexpr double kAlphas[] = {1, 1, 0};
    for (int i = 0; i < 3; ++i) {
        const Value color = colorArr.isList() ? colorArr[i] : Value();
        const Value alpha = alArr.isList() ? alArr[i] : Value();
        gradient.stops.push_back({.color = lightColorOf(color.numberOr(0)),
                                  .alpha = alpha.numberOr(kAlphas[i]),
                                  .ratio = kRatios[i]});
    }
    Drawing drawing;
    drawing.beginGradientFill(gradient);
    drawing.drawCircle({kGlowSide / 2, kGlowSide / 2}, kGlowSide / 2);
    drawing.endFill();
    const auto side = static_cast<int>(kGlowSide);
    glowTexture = Texture::fromPicture(*drawing.toPicture(side, side));
    return glowTexture;
}

void StageLight::disposeMaskLightT() {
    if (const auto texture = std::exchange(glowTexture, nullptr)) texture->dispose();
}

// The flag is set early so that a late tween or move callback returns without touching a freed
// sprite. Members are emptied before they are disposed, so a call coming back in meanwhile finds
// null.
void StageLight::dispose() {
    Tween::cancel(alphaTween_);
    isDispose_ = true;
    if (const auto actor = std::exchange(followed_, nullptr)) {
        actor->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveHandle));
    }
    Tween::cancel(pulseTween_);
    if (maskSp_) Tween::stopAllOf(maskSp_);
    disposeMaskLightT();
    if (const auto mask = std::exchange(sl2_, nullptr)) mask->dispose();
    if (const auto mask = std::exchange(sl3_, nullptr)) mask->dispose();
    disposeMaskImage();
    if (const auto sprite = std::exchange(maskSp_, nullptr)) sprite->dispose();
    if (const auto sprite = std::exchange(root_, nullptr)) sprite->dispose();
    zw_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
