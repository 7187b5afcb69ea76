#pragma once

#include <cstdint>

#include "platform/geometry/Rect.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class Function;
class Sprite;
class ZWorld;

// What the tint mask and the render mask share.

/// A scene property as a number; the default where it is absent or no number.
double lightNumberKey(const Value& property, Key key, double fallback);

/// A colour number of the scene's data as the colour of a display.
uint32_t lightColorOf(double color);

/// The scene's darkness and light as a mask reads them from the scene clip's property block, each key
/// absent or no number taking the mask's own default.
struct LightValues {
    double bgColor;
    double bgAlpha;
    double color;
    double alpha;
    double size;
};
LightValues readLightValues(const Value& property, const LightValues& defaults);

/// Makes a mask's root once, lays the mask's cover over the stage and a margin round it the first time, in
/// the blend that tints the scene, and shows the root in the world's light layer.
void showLightMask(ZWorld& zw, Ref<Sprite>& root, const Ref<DisplayObject>& cover);

/// Gives a light display the alpha and colour of its record in the scene's per-light records.
void applyLightProperty(const Value& lightProperty, DisplayObject& display);

/// Redraws later on the game clock, with at most one redraw pending: true when the redraw was put off (or one
/// already was), false when it is due now.
bool deferRedraw(int& flushId, double delayNum, const Function& redraw);

}  // namespace quorin
