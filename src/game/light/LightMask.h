#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry/Rect.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class Sprite;
class StageLight;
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

/// The base of the tint mask and the render mask: the darkness and the light that the scene gives, the root
/// that shows in the world's light layer, and at most one pending redraw.
class LightMaskLayer : public Object {
public:
    void flush(double delayNum = 10);
    void setLightBgColor(double color);
    void setLightBgAlpha(double alpha);
    /// The render mask keeps these and does not use them.
    void setLightColor(double color) { lightColor_ = color; }
    void setLightAlpha(double alpha) { lightAlpha_ = alpha; }
    Ref<Sprite> getLightDisplayObjectContainer() const { return root_; }

    /// The darkness, which the scene light may set without a redraw.
    double _lightBgColor = 0xFFFFFF;
    double _lightBgAlpha = 0.5;

protected:
    /// Keeps the world and the scene light and reads the scene's values, `defaults` standing in for what it
    /// leaves out; a change of the darkness is drawn after `bgDelay` ms. Returns the scene's property block.
    Value attach(const Ref<ZWorld>& zw, const Ref<StageLight>& sl, const LightValues& defaults,
                 double bgDelay);
    virtual void flushNow() = 0;
    /// The start of every redraw: false once the mask is gone; drops the redraw that was pending.
    bool beginRedraw();
    /// Walks the world's light records from the last; a record that `visit` refuses is dropped. The visit may
    /// shorten the list.
    template <class Visit>
    void eachLight(Visit visit);
    /// Drops the pending redraw and what the mask holds; the subclass has let its displays go.
    void release();

    Ref<ZWorld> zw_;
    Ref<StageLight> sl_;
    double lightColor_ = 0xFFFFFF;
    double lightAlpha_ = 1;
    double lightSize_ = 1;
    Ref<Sprite> root_;
    bool isDispose_ = false;
    bool isDrawn_ = false;

private:
    int flushId_ = 0;
    double bgDelay_ = 10;
    /// Made once: a redraw can be asked for every 10 ms.
    Function flushStep_;
};

std::vector<Value>& worldLights(ZWorld& zw);

template <class Visit>
void LightMaskLayer::eachLight(Visit visit) {
    auto& records = worldLights(*zw_);
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(records.size())) continue;
        const Value record = records[i];
        if (!visit(record) && i < static_cast<int>(records.size())) records.erase(records.begin() + i);
    }
}

}  // namespace quorin
