#pragma once

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class Event;
class Image;
class RenderTexture;
class Sprite;
class StageLight2;
class StageLight3;
class Texture;
class Tween;
class ZGameSprite;
class ZWorld;

/// The scene light: it darkens or tints the whole scene and lets the registered lights shine through,
/// drawing the plain mask itself (types 0 to 2) or showing the tint mask (3 to 5) or the render mask (6, 7).
class StageLight : public Object {
public:
    /// Names of blend modes made of two factors: the mask doubles what is under it where it is bright and
    /// halves it where it is dark; a light brightens what it falls on.
    static constexpr std::string_view kMaskBlend = "destinationColor_sourceColor";
    static constexpr std::string_view kLightBlend = "destinationColor_one";

    void construct(const Ref<ZWorld>& zw);
    void dispose() override;

    void setStageStype(int type);
    /// Asks the active mask to redraw in `delayNum` ms; 0 is now.
    void flushLight(double delayNum = 1);
    void lightAlphaTo(double num, double time = 1000);
    void init();
    /// Where a display shows above the darkness; null for the plain mask.
    Ref<Sprite> getLightDisplayObjectContainer() const;
    /// The per-light record of a name, made empty when missing.
    Value getLightObjByName(std::string_view lightName);
    /// The glow: null arguments mean black three times and alphas 1, 1, 0. While one is kept, every call
    /// gives it, whatever the colours asked.
    static Ref<Texture> getMaskLightT(const Value& colorArr = nullptr, const Value& alArr = nullptr);
    /// Lets go of the kept glow, so that the next call draws it again.
    static void disposeMaskLightT();

    /// Background (darkness) alpha and colour: set straight into the render or tint mask, with no redraw.
    double lba() const { return lightBgAlpha_; }
    void setLba(double alpha);
    double lbcCol() const { return lightBgColor_; }
    void setLbcCol(double color);

    /// These redraw: through the tint mask, else the render mask, else the plain mask.
    double lightBgColor() const { return lightBgColor_; }
    void setLightBgColor(double color);
    double lightBgAlpha() const { return lightBgAlpha_; }
    void setLightBgAlpha(double alpha);
    double lightColor() const { return lightColor_; }
    void setLightColor(double color);
    double lightAlpha() const { return lightAlpha_; }
    void setLightAlpha(double alpha);
    double lightSize() const { return lightSize_; }
    void setLightSize(double size);
    int lightStrength() const { return lightStrength_; }
    void setLightStrength(int strength);

    const Ref<StageLight3>& tintMask() const { return sl3_; }
    const Ref<StageLight2>& renderMask() const { return sl2_; }

    /// The scene's per-light records, by light display name.
    Value lightProperty;

private:
    void drawMask();
    /// A value goes to the tint mask, else to the render mask, else into a new plain mask.
    void forward(void (StageLight3::*tint)(double), void (StageLight2::*render)(double), double value);
    void moveHandle(const Event& event);
    void moveTo(const Ref<ZGameSprite>& actor);
    void pulse();
    void disposeMaskImage();

    ZWorld* world() const { return zw_.get(); }

    Ref<ZWorld> zw_;
    int lightType_ = 0;
    double lightBgColor_ = 0;
    double lightBgAlpha_ = 0.5;
    double lightColor_ = 0xFFFFFF;
    double lightAlpha_ = 0.5;
    double lightSize_ = 1;
    int lightStrength_ = 1;
    Ref<Sprite> root_;
    Ref<Sprite> maskSp_;
    Ref<Image> maskImg_;
    Ref<RenderTexture> maskTexture_;
    Ref<StageLight3> sl3_;
    Ref<StageLight2> sl2_;
    Ref<ZGameSprite> followed_;
    Ref<Tween> alphaTween_;
    Value alphaRecord_;
    Ref<Tween> pulseTween_;
    bool isDispose_ = false;
};

}  // namespace quorin
