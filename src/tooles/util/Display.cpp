/*
 * Works on the tree of displays: disposes of parts, searches it by name, and moves or reorders
 * displays. Conversion between coordinate systems rests on `getPointByOtherDisplay`, which
 * `refitFor` and `moveDisplayTo` use. The searches call themselves for each nested sprite and end
 * at a null container, which is what the cast gives for a child that is no sprite. Removal and
 * disposal can run listeners that change the tree, so those functions hold references of their
 * own.
 */
#include "tooles/util/Display.h"

#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"

namespace quorin::Util {
namespace {

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("disposeDisplay", disposeDisplay)
                          .staticFunction("clearDisposeDisplay", clearDisposeDisplay)
                          .staticFunction("findDisplayByName", findDisplayByName)
                          .staticFunction("getPointByName", getPointByName)
                          .staticFunction("flushAreaClip", flushAreaClip)
                          .staticFunction("getPointByOtherDisplay", getPointByOtherDisplay)
                          .staticFunction("setDisplayDepth", setDisplayDepth, {{}, {}, true})
                          .staticFunction("moveDisplayTo", moveDisplayTo)
                          .staticFunction("setLightShadowVisible", setLightShadowVisible);

/// `guard` at the plain level.
template <class Work>
void attempt(std::string_view label, Work&& work) {
    // The failure is logged and swallowed, so the caller goes on with its next step.
    try {
        work();
    } catch (const std::exception& error) {
        Log::debug(fmt::format("{}{}", label, error.what()));
    }
}

/// The point of that name in any frame of a clip record. Points that are stored as JSON text stay parsed.
Value pointInFrames(const Value& mcObj, Key name) {
    for (const Value& frame : mcObj.opt("frameInfo").items()) {
        if (frame.opt("position").isText()) frame.set("position", json::parse(frame["position"].view()));
        // Frames are searched in order, and the first that has the name wins.
        if (Value point = frame.opt("position").opt(name); point.isPresent()) return point;
    }
    return {};
}

/// Gives `display` the position and scale with which it will look the same inside `newParent`.
void refitFor(DisplayObject& display, const Ref<Sprite>& newParent) {
    // The width and height set below carry no mirroring, so the signs are noted first and
    // multiplied back in at the end.
    const double signX = display.scaleX() < 0 ? -1 : 1;
    const double signY = display.scaleY() < 0 ? -1 : 1;
    const Point size{display.width(), display.height()};
    // Both corners are converted from the old parent, so this must run before the display changes
    // parents. If that parent is scaled by 2 and the new one is not, x 10 and width 50 give
    // corners at 20 and 120, hence width 100.
    const Point corner = getPointByOtherDisplay(display.parent(), display.position(), newParent);
    const Point opposite = getPointByOtherDisplay(display.parent(), display.position() + size, newParent);

    display.setPosition(corner);
    display.setWidth(opposite.x - corner.x);
    display.setHeight(opposite.y - corner.y);
    display.setScaleX(display.scaleX() * signX);
    display.setScaleY(display.scaleY() * signY);
}

void moveCameraTo(const Ref<DisplayObject>& display) {
    const auto world = ZWorld::instance;
    if (!world) return;
    const Point place = world->getWorldPosition(display);
    world->cameraMoveToP(place.x, place.y);
}

}  // namespace

void disposeDisplay(const Ref<DisplayObject>& display) {
    // A listener may overwrite the variable that the caller passed.
    const Ref<DisplayObject> leaving = display;
    if (!leaving) return;
    // Two guards, so that a failure during removal does not prevent the disposal.
    guard("销毁显示对象异常:", [&] { leaving->removeFromParent(); });
    guard("销毁显示对象异常:", [&] { leaving->dispose(); });
}

void clearDisposeDisplay(const Ref<Sprite>& container) {
    // Held here because a listener may clear the caller's variable during the loop.
    const Ref<Sprite> parent = container;
    if (!parent) return;

    // By index, which for a scroll panel gives its items.
    std::vector<Ref<DisplayObject>> children;
    // Collected before anything is removed, since each removal shifts the indexes.
    for (int i = parent->numChildren() - 1; i >= 0; --i) children.push_back(parent->getChildAt(i));
    for (const auto& child : children) {
        // The disposal of a sibling may have taken it away.
        if (parent->getChildIndex(child) < 0) continue;
        attempt("clearDisposeDisplay2:", [&] { parent->removeChild(child); });
        attempt("clearDisposeDisplay:", [&] { child->dispose(); });
    }
}

Ref<DisplayObject> findDisplayByName(const Ref<Sprite>& container, std::string_view name) {
    if (!container) return nullptr;
    // The container's own children come first, so a direct child wins over a deeper one of the
    // same name. After that each branch is searched to its end, from the last child down.
    if (auto child = container->getChildByName(name)) return child;
    for (int i = container->numChildren() - 1; i >= 0; --i) {
        if (auto found = findDisplayByName(container->getChildAt(i).as<Sprite>(), name)) return found;
    }
    return nullptr;
}

Value getPointByName(const Ref<Sprite>& container, Key name) {
    if (!container) return nullptr;
    if (const auto clip = container.as<ZClip>()) {
        // A clip's own frames go before its children. The point is returned together with the clip
        // that holds it, since it means nothing without knowing whose it is.
        const Value point = pointInFrames(clip->mcObj(), name);
        if (point.isPresent()) return Value::record({{"o", point}, {"dc", clip}});
    }
    for (const auto& child : container->childrenFromTop()) {
        if (Value found = getPointByName(child.as<Sprite>(), name)) return found;
    }
    return nullptr;
}

void flushAreaClip(const Ref<Sprite>& container, std::string_view aoID) {
    if (!container) return;
    for (const auto& child : container->childrenFromTop()) {
        if (const auto clip = child.as<ZClip>()) clip->flushAreaClip(aoID);
        // Goes on into the clips as well, which may hold further clips. The container that was
        // passed in is not flushed itself.
        flushAreaClip(child.as<Sprite>(), aoID);
    }
}

Point getPointByOtherDisplay(const Ref<DisplayObject>& d, Point p, const Ref<DisplayObject>& d2) {
    // Goes by way of global coordinates. With `d` at x 100 and `d2` at x 30, both unscaled under
    // one root, x 5 in `d` is 105 globally and 75 in `d2`.
    return d2->globalToLocal(d->localToGlobal(p));
}

void setDisplayDepth(const Ref<DisplayObject>& d1, const Ref<DisplayObject>& d2, bool isFront) {
    const Ref<Sprite> parent = d2->parent();
    // In front means one place above `d2`; behind means taking its place, which pushes `d2` up.
    // Within one parent, `d1` at 1 and `d2` at 4 give 5, lowered to 4 below because `d2` itself
    // drops to 3.
    int index = parent->getChildIndex(d2) + (isFront ? 1 : 0);
    if (d1->parent() == parent) {
        // Those above it move down as it leaves its place.
        if (parent->getChildIndex(d1) < index) --index;
    } else if (d1->parent()) {
        // Needs the old parent, so it comes before `addChildAt`. A display without a parent keeps
        // its position and scale.
        refitFor(*d1, parent);
    }
    parent->addChildAt(d1, index);
}

void moveDisplayTo(const Ref<DisplayObject>& d, const Ref<DisplayObject>& dc, Point p, const Value& options) {
    guard("err:", [&] {
        // Converted once, at the start: if `dc` moves during the tween, the target does not
        // follow.
        const Point target = getPointByOtherDisplay(dc, p, d->parent());
        const std::string easing = options.opt("type").textOr("easeOut");
        const auto tween = Tween::to(d, options.opt("t").numberOr(1), {{"x", target.x}, {"y", target.y}},
                                     {.transition = easing});
        if (options.opt("o").opt("cf")) tween->onUpdate = [d] { moveCameraTo(d); };
        if (const Value fin = options.opt("fin"); fin.isPresent()) {
            // Has its own guard because it runs when the tween ends, long after the outer guard
            // has been left.
            tween->onComplete = [d, fin] { guard("err:", [&] { fin(d); }); };
        }
    });
}

void setLightShadowVisible(std::string_view id, bool visible) {
    const auto world = ZWorld::instance;
    if (!world) return;

    // Searches from the newest entry and stops at the first with this id, so an older one with the
    // same id is left as it is. Returning right after the removal also keeps the index from going
    // stale.
    for (int i = world->lightShadowV.size() - 1; i >= 0; --i) {
        const Value entry = world->lightShadowV[i];
        const Value data = entry["o"];
        if (data.opt("id") != id) continue;
        // Nothing to change, so the shadows are not flushed either.
        if (data["visible"] == visible) return;

        // The flag is set before the flush, so the flush already finds the new state. Only hiding
        // removes the entry's shadow first.
        data.set("visible", visible);
        if (!visible) world->removeLightShadow(entry);
        world->flushShadowPosition();
        return;
    }
}

}  // namespace quorin::Util
