#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Quad;
class Tween;
class ZImage;
class ZTextField;

/// The layered health bar of the hero and partner panels. Health above the maximum stacks in layers of
/// their own colours: 250 of 100 is a cyan bar filled to half over a full green one, counted "X3".
/// A change eases over a second from what is shown at that moment.
class HpLayers : public Object {
public:
    /// How the bar shows its fill.
    enum class Fill { Mask, Width };

    /// The bar's present width is its full width.
    void bind(const Ref<DisplayObject>& bar, const Ref<ZTextField>& counter, Fill fill, bool isNoPause);
    /// Draws the first value at once, and eases to every other one.
    void change(double hp, double maxHP);
    void dispose() override;

    /// The colour of a layer: red for the first, then the quality colours.
    static uint32_t getHPColor(int num);

private:
    void draw(double hp);

    Ref<DisplayObject> bar_;
    Ref<ZTextField> counter_;
    Ref<ZImage> under_;
    Ref<Quad> mask_;
    Fill fill_ = Fill::Mask;
    bool isNoPause_ = false;
    double fullW_ = 0;
    /// The eased value, the maximum and the value drawn last; NaN before the first.
    double hp_ = kNaN;
    double maxHP_ = kNaN;
    double thp_ = kNaN;
    Ref<Tween> t_;
};

}  // namespace quorin
