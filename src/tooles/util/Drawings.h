#pragma once

#include "runtime/Value.h"

namespace quorin {
class Drawing;
class ZShap;
}  // namespace quorin

/// Replays the drawing lists ("igd") of clip data: fills {color, alpha}, gradients {colors, alphas, …}, paths
/// {commands, data} and "ef", the end of a fill.
namespace quorin::Util {

/// Adds the list to a shape, or to a new one. A gradient shows as its first colour.
Ref<ZShap> getDrawCanvas(const Value& igd, Ref<ZShap> shape = nullptr);
/// Replaces the drawing by the list, for hit tests: plain fills come in a marker colour, with an outline.
void draw(const Value& igd, Drawing& drawing);

}  // namespace quorin::Util
