#pragma once

#include <string_view>

#include "runtime/Ref.h"

namespace quorin {
class Sprite;
class Stage;
}  // namespace quorin

/// The display root and the device under it.
namespace quorin::Util {

/// Where screens, alerts and overlays are added: the container given to `setStage`, or else the stage.
Ref<Sprite> root();
/// The stage given to `setStage`.
Ref<Stage> stage();
/// Measures the screen, where the metrics are still NaN. Only the first call for a stage does anything, so
/// whatever needs the metrics can call it.
void setStage(const Ref<Stage>& stage, const Ref<Sprite>& root = nullptr);

/// "linux" (which means an Android phone), "windows", "iphone" or "mac os".
std::string_view getCurrOS();
bool isOnPC();
uint32_t mmToPixels(double mm);

}  // namespace quorin::Util
