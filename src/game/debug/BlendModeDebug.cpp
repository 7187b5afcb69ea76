#include "game/debug/BlendModeDebug.h"

#include <array>
#include <string_view>

#include "platform/display/NativeStage.h"
#include "platform/gpu/BlendMode.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "tooles/Log.h"
#include "tooles/util/Stage.h"

namespace quorin {
namespace {

struct Factor {
    BlendFactor factor;
    std::string_view name;
};

/// The ten factors in the order in which the cycle meets them.
constexpr std::array<Factor, 10> kFactors{{
    {BlendFactor::destinationAlpha, "destinationAlpha"},
    {BlendFactor::destinationColor, "destinationColor"},
    {BlendFactor::one, "one"},
    {BlendFactor::oneMinusDestinationAlpha, "oneMinusDestinationAlpha"},
    {BlendFactor::oneMinusDestinationColor, "oneMinusDestinationColor"},
    {BlendFactor::oneMinusSourceAlpha, "oneMinusSourceAlpha"},
    {BlendFactor::oneMinusSourceColor, "oneMinusSourceColor"},
    {BlendFactor::sourceAlpha, "sourceAlpha"},
    {BlendFactor::sourceColor, "sourceColor"},
    {BlendFactor::zero, "zero"},
}};
constexpr int kCount = static_cast<int>(kFactors.size());

Weak<DisplayObject> cycled;
bool isListeningToKeys = false;

/// One place further or back, wrapping the destination factor into the source factor.
void move(int& i, int& j, int direction) {
    j += direction;
    if (j >= kCount) {
        j = 0;
        if (++i >= kCount) i = 0;
    } else if (j < 0) {
        j = kCount - 1;
        if (--i < 0) i = kCount - 1;
    }
}

}  // namespace

void BlendModeDebug::debug(const Ref<DisplayObject>& display, const Ref<DisplayObject>& root) {
    cycled = display;
    const Ref<DisplayObject> touched = root ? root : Ref<DisplayObject>(Util::root());
    if (touched) touched->addEventListener(TouchEvent::TOUCH, Function(&BlendModeDebug::touchHandle));
    if (!isListeningToKeys) {
        isListeningToKeys = true;
        NativeStage::instance()->addEventListener(KeyEvent::KEY_DOWN, Function(&BlendModeDebug::keyHandle));
    }
}

// A step applies the present pair, and then moves on.
void BlendModeDebug::step(int direction) {
    const Factor& source = kFactors[i];
    const Factor& destination = kFactors[j];
    const std::string name = fmt::format("{}_{}", i, j);
    const BlendMode mode = BlendMode::add(name, {source.factor, destination.factor});
    Log::debug(fmt::format("{},{},{},{}", i, j, source.name, destination.name), Log::TIP);
    if (const auto display = cycled.lock()) display->setBlendMode(mode);
    move(i, j, direction);
}

void BlendModeDebug::keyHandle(const Event& event) {
    const int code = static_cast<const KeyEvent&>(event).keyCode;
    if (code == KeyCode::UP) step(1);
    if (code == KeyCode::DOWN) step(-1);
}

void BlendModeDebug::touchHandle(const Event& event) {
    const auto& touches = static_cast<const TouchEvent&>(event);
    if (touches.touch()->phase == TouchPhase::began) step(1);
}

}  // namespace quorin
