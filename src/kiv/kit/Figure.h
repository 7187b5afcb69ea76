#pragma once

#include "platform/geometry/Rect.h"
#include "runtime/Value.h"

namespace quorin {

class ZGameSprite;

/// The partner figures that screens bring on stage: they stand idle, show off when touched, and go back to
/// standing once a label has played.
namespace kit {

/// A figure of the person library, touchable and idle.
Ref<ZGameSprite> makeFigure(const Value& libObj);
/// Plays "挑衅", or "攻击" for a figure without it; nothing for one that has neither.
void taunt(const Ref<ZGameSprite>& figure);
/// The middle of the area's bottom edge, where a figure stands.
Point feetOf(const Rect& area);

}  // namespace kit
}  // namespace quorin
