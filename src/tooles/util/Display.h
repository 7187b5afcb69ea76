#pragma once

#include <string_view>

#include "platform/geometry/Point.h"
#include "runtime/Value.h"

namespace quorin {
class DisplayObject;
class Sprite;
}  // namespace quorin

/// Searching, releasing and moving the displays of a tree. A null container holds nothing.
namespace quorin::Util {

/// Takes the display, if there is one, from its parent and disposes it. A failure is logged.
void disposeDisplay(const Ref<DisplayObject>& display);
/// The same for every child, the topmost first. The container stays.
void clearDisposeDisplay(const Ref<Sprite>& container);

/// A direct child of that name, or else the first found inside the children, from the topmost down.
Ref<DisplayObject> findDisplayByName(const Ref<Sprite>& container, std::string_view name);
/// A named point in any frame of the container or of a clip inside it, as {o: the point, dc: the clip in
/// whose space it lies}; or null.
Value getPointByName(const Ref<Sprite>& container, Key name);
/// Has every clip inside the container make the displays of that area anew.
void flushAreaClip(const Ref<Sprite>& container, std::string_view aoID);

/// The point `p` of the space of `d`, in the space of `d2`.
Point getPointByOtherDisplay(const Ref<DisplayObject>& d, Point p, const Ref<DisplayObject>& d2);
/// Puts `d1` just in front of `d2`, or just behind it, keeping its place and size on the screen.
void setDisplayDepth(const Ref<DisplayObject>& d1, const Ref<DisplayObject>& d2, bool isFront = true);
/// Tweens `d` to the point `p` of the space of `dc`. The options are {t: seconds, type: the easing, fin:
/// called with `d` at the end, o: {cf: the camera follows}}.
void moveDisplayTo(const Ref<DisplayObject>& d, const Ref<DisplayObject>& dc, Point p,
                   const Value& options = {});

/// Shows or hides one light shadow of the live world.
void setLightShadowVisible(std::string_view id, bool visible);

}  // namespace quorin::Util
