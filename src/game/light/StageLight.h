#pragma once

#include "runtime/Object.h"

namespace quorin {

class Sprite;
class Texture;
class ZWorld;

/// The scene light: it darkens or tints the whole scene and lets the registered lights shine through,
/// drawing the plain mask itself (types 0 to 2) or showing the tint mask (3 to 5) or the render mask (6, 7).
class StageLight : public Object {
public:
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
    /// The glow: null arguments mean black three times and alphas 1, 1, 0.
    static Ref<Texture> getMaskLightT(const Value& colorArr = nullptr, const Value& alArr = nullptr);

    /// The scene's per-light records, by light display name.
    Value lightProperty;
};

}  // namespace quorin
