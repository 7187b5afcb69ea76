/*
 * Routes a point through two lists held in the world's touch facet: displays registered with a
 * handler, then areas that can be entered. setTouchPoint asks the registrations first and turns to
 * the areas when none of them claims the point; the chosen area is announced through EVENT_IN with
 * its name, so the entering itself is left to the listeners. checkIco feeds the area list from the
 * hero's x: it records in a small state record whether he stands inside, and isOpen reads that
 * same record when a point arrives. An area must therefore have passed through checkIco before a
 * touch or key can enter it.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/geometry/Rect.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/Display.h"

// What a touch on the scene means before the player's controls see it: a tappable display, an icon area
// or a portal area that the hero stands in. The up and down keys enter the nearest such area.

namespace quorin {
namespace {

using C = ZWorld;

// An area id that contains this word anywhere gets an icon; an id without it makes a portal. So
// "ico_shop" leads to showIcon and "door2" to addPortal.
constexpr std::string_view kIconWord = "ico";
constexpr double kFadeSeconds = 1;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("touchHandle", &C::touchHandle)
                          .method("setTouchPoint", &C::setTouchPoint, {{}, {}, 0, false})
                          .method("addTouchDisplay", &C::addTouchDisplay, {{}, {}, nullptr})
                          .method("removeTouchDisplay", &C::removeTouchDisplay)
                          .method("getTouchDisplay", &C::getTouchDisplay)
                          .method("touchDisplayFun", &C::touchDisplayFun)
                          .method("touchDisplayCheck", &C::touchDisplayCheck)
                          .method("checkIco", &C::checkIco)
                          .field("checkTouch", &C::checkTouch)
                          .field("isTouchIn", &C::isTouchIn)
                          .field("isTouchEventIn", &C::isTouchEventIn);

/// The handler's arguments: the display, then a copy of the registration's own.
Value callHandler(const Value& registration) {
    const Value args = registration["argas"];
    // Built anew for each call, so the stored argas keeps its length: with argas [7, 8] the
    // handler gets (d, 7, 8) on the first call and on the tenth.
    std::vector<Value> values{registration["d"]};
    for (const Value& item : args.items()) values.push_back(item);
    return registration["retFun"].apply(Args(values.data(), values.size()));
}

bool stageHit(const Ref<DisplayObject>& d, Point gp) {
    return ZHitCheck::checkHitDisplay(d, gp.x, gp.y);
}

}  // namespace

// The two lists are independent. registrations grows in addTouchDisplay and shrinks in
// removeTouchDisplay; touchAreaArr grows under checkIco and shrinks in dropTouchEntry. Both are
// appended to at the end and searched from the end, so what was added last is asked first.
struct ZWorld::Touch : WorldFacet {
    using WorldFacet::WorldFacet;

    void onLeaveStage(const Event& event);
    bool tryRegistrations(Point p, Point gp, bool isTouch);
    /// For a touch: 1 entered, 0 passed over, -1 ends the routing.
    int touchEntry(const Value& entry, Point gp) const;
    /// The entry that a touch at `gp` enters, or nothing.
    Value touchedEntry(Point gp) const;
    /// The open entry whose middle is nearest `x`, for the up and down keys.
    Value nearestEntry(double x) const;
    /// Its area is on, enabled and stood in.
    bool isOpen(const Value& entry) const;
    Ref<BasicPerson> mainFollower() const;
    void fade(const Value& state, const Ref<DisplayObject>& icon, double alpha);
    /// The icon stands centred over its area.
    void centre(const Value& o2, const Ref<DisplayObject>& icon);
    void addEntry(const Value& state, std::string_view id, const Value& o2, const Rect& box);
    Ref<DisplayObject> iconFor(const Value& o2, std::string_view id);
    void showIcon(const Value& o2, const Value& area, const Value& state, std::string_view id);
    void addPortal(const Value& o2, const Value& state, std::string_view id);

    /// {d, retFun, argas}, oldest first.
    std::vector<Value> registrations;
    /// The areas that can be entered: {tobj, name, o, x, y, w, h}.
    std::vector<Value> touchAreaArr;
};

bool ZWorld::touchHandle(const Ref<TouchEvent>& e) {
    // checkTouch gates this entrance alone; a direct call of setTouchPoint does not look at it.
    if (!checkTouch || !e || e->touches().empty()) return false;
    const auto& touch = e->touch();
    // Only the start of a touch is routed. Its moves and its end would otherwise run the same
    // handler or enter the same area again.
    if (touch->phase != TouchPhase::began) return false;
    const Point gp = touch->global;
    // Both forms of the point travel on: gp for hit tests on the stage, p in the space of
    // mosterSp, where the key search compares x. Without mosterSp they are the same.
    const Point p = mosterSp ? mosterSp->globalToLocal(gp) : gp;
    return setTouchPoint(p, gp, 0, true);
}

bool ZWorld::setTouchPoint(Point p, Point gp, int checkType, bool isTouch) {
    auto& facet = *touch_.operator->();
    // A checkType of 1 skips the registered displays and goes straight to the areas. A claimed
    // point stops here, so one touch cannot both run a handler and enter an area.
    if (checkType != 1 && facet.tryRegistrations(p, gp, isTouch)) return true;
    // isTouchIn holds back touches but not keys, which arrive with isTouch false and go on to the
    // areas.
    if (isTouch && !isTouchIn) return false;

    if (const auto follower = facet.mainFollower()) follower->checkWordIco();
    if (facet.touchAreaArr.empty() || !isTouchEventIn) return false;
    // A finger must land on the icon or within the portal's width; a key has no place on the
    // stage, so the open area nearest to p.x is taken.
    const Value entered = isTouch ? facet.touchedEntry(gp) : facet.nearestEntry(p.x);
    if (entered.isAbsent()) return false;
    dispatchEventWith(EVENT_IN, false, entered["name"]);
    return true;
}

// The latest entry first. A touch above or below an icon that it meets sideways ends the search.
Value ZWorld::Touch::touchedEntry(Point gp) const {
    for (int i = static_cast<int>(touchAreaArr.size()) - 1; i >= 0; --i) {
        // The length is read again on each pass, so the index stays valid if the list gets shorter
        // during the walk.
        if (i >= static_cast<int>(touchAreaArr.size())) continue;
        const Value entry = touchAreaArr[i];
        int result = 0;
        try {
            if (!isOpen(entry)) continue;
            result = touchEntry(entry, gp);
        } catch (const std::exception& error) {
            // A failed test enters nothing: the area is passed over.
            Log::debug(std::string("ZWorldTouchErr:") + error.what(), Log::ERROR);
            continue;
        }
        if (result == 1) return entry;
        // The touch lies in this icon's column but misses it, so older entries are not asked
        // either. Falling through would let the touch enter another area that shares the column.
        if (result < 0) return {};
    }
    return {};
}

// On a tie the entry met first, the later one, stays.
Value ZWorld::Touch::nearestEntry(double x) const {
    Value nearest;
    // NaN stands for "nothing found yet", so the first open entry is accepted at whatever distance
    // it lies.
    double nearestDistance = kNaN;
    for (int i = static_cast<int>(touchAreaArr.size()) - 1; i >= 0; --i) {
        const Value entry = touchAreaArr[i];
        if (!isOpen(entry)) continue;
        const double centre = entry["x"].toNumber() + std::trunc(entry["w"].toNumber() / 2);
        // Fractions are dropped before comparing. An area with x 200 and w 81 has its middle at
        // 240; from x 229.5 the distance is 10.5, cut to 10, and an older area at 10.2 counts as a
        // tie and does not replace it.
        const double distance = std::trunc(std::abs(centre - x));
        if (isNaN(nearestDistance) || distance < nearestDistance) {
            nearestDistance = distance;
            nearest = entry;
        }
    }
    return nearest;
}

bool ZWorld::Touch::tryRegistrations(Point p, Point gp, bool isTouch) {
    for (int i = static_cast<int>(registrations.size()) - 1; i >= 0; --i) {
        // A handler may remove registrations, its own among them, so the index is checked against
        // the present length before it is used.
        if (i >= static_cast<int>(registrations.size())) continue;
        const Value registration = registrations[i];
        const auto d = registration["d"].as<DisplayObject>();
        // A display that has no parent cannot be touched; its registration is passed over but
        // stays in the list.
        if (!d || !d->parent()) continue;
        if (const auto actor = d.as<ZGameSprite>()) {
            // A caller that knows only the world point passes NaN as gp.x; the stage point is then
            // worked out from p.
            const Point stagePoint = isNaN(gp.x) && world.mosterSp ? world.mosterSp->localToGlobal(p) : gp;
            const double w = std::abs(actor->waitWidth() * actor->scaleX());
            const double h = actor->waitHeight() * actor->scaleY();
            // The box is measured from the waiting size, not the current frame, with x at its
            // middle and y at its foot. With waitWidth 80, scaleX -1, waitHeight 120, scaleY 1, x
            // 300, y 500 and jumpY -50 it spans 260 to 340 across and 330 to 450 down. The
            // absolute value keeps the width positive for an actor that faces the other way.
            const double left = actor->x() - std::trunc(w / 2);
            const double top = actor->y() - h + actor->jumpY();
            const auto holder = actor->parent();
            const Point a = holder->localToGlobal({left, top});
            const Point b = holder->localToGlobal({left + w, top + h});
            // The corners are ordered here because a mirrored parent swaps left and right on the
            // stage.
            const bool isInside = stagePoint.x >= std::min(a.x, b.x) && stagePoint.x <= std::max(a.x, b.x) &&
                                  stagePoint.y >= std::min(a.y, b.y) && stagePoint.y <= std::max(a.y, b.y);
            if (!isInside) continue;
            // An actor's handler decides whether the point is used up. A falsy result, or a
            // handler that fails, leaves isTaken false and the next older registration is asked.
            bool isTaken = false;
            guardQuietly([&] { isTaken = callHandler(registration).truthy(); });
            if (isTaken) return true;
            continue;
        }
        // Displays other than actors answer real touches and never keys. Once hit they claim the
        // point whatever the handler returns, unlike actors.
        if (!isTouch || !stageHit(d, gp)) continue;
        guardQuietly([&] { callHandler(registration); });
        return true;
    }
    return false;
}

bool ZWorld::Touch::isOpen(const Value& entry) const {
    // The entry's "o" is the border record given to checkIco, and that record's own "o" is the
    // area. "enabled" is read from the area and counts as on when it is missing; "disable" is read
    // from the border.
    const Value border = entry["o"];
    const Value area = border["o"];
    if (area.has("enabled") && !area["enabled"].truthy()) return false;
    return !border.opt("disable").truthy() && entry["tobj"].opt("isIn").truthy();
}

int ZWorld::Touch::touchEntry(const Value& entry, Point gp) const {
    const Value area = entry["o"]["o"];
    const auto icon = area.opt("ico").as<DisplayObject>();
    if (icon) {
        const auto holder = icon->parent();
        const double left = holder ? holder->localToGlobal({icon->x(), icon->y()}).x : icon->x();
        const double right = holder ? holder->localToGlobal({icon->x() + icon->width(), icon->y()}).x
                                    : icon->x() + icon->width();
        // Outside the icon's column the touch may still belong to an older entry. For an icon from
        // 100 to 160 on the stage, a touch at x 90 gives 0; one at x 120 gives 1 when it hits the
        // icon and -1 when it lies above or below it.
        if (gp.x < left || gp.x > right) return 0;
        return stageHit(icon, gp) ? 1 : -1;
    }
    const auto clip = area.opt("zm").as<DisplayObject>();
    // With neither an icon nor a zm clip there is nothing to measure against, so standing in the
    // area is enough and a touch anywhere enters it.
    if (!clip) return 1;
    const double ax = area["x"].toNumber();
    const double left = clip->localToGlobal({ax, 0}).x;
    const double right = clip->localToGlobal({ax + area["w"].toNumber(), 0}).x;
    // A portal is tested by width alone, so the height of the touch does not matter. The ends are
    // ordered in case the clip is mirrored.
    return gp.x >= std::min(left, right) && gp.x <= std::max(left, right) ? 1 : 0;
}

Ref<BasicPerson> ZWorld::Touch::mainFollower() const {
    // Searched from the end: if several persons are marked, the one added last wins. Empty places
    // in the list are skipped.
    for (auto person = world.persons.rbegin(); person != world.persons.rend(); ++person)
        if (*person && (*person)->isMainFollow()) return *person;
    return nullptr;
}

void ZWorld::addTouchDisplay(const Ref<DisplayObject>& d, const Function& retFun, const Value& argas) {
    if (!d) return;
    auto& facet = *touch_.operator->();
    // The same display may be registered more than once; each call adds a record. Anything but a
    // list as argas is stored as an empty list, which lets callHandler walk it without a test.
    facet.registrations.push_back(
        Value::record({{"d", d}, {"retFun", retFun}, {"argas", argas.isList() ? argas : Value::list()}}));
    d->addEventListener(DisplayObject::EVENT_REMOVED_FROM_STAGE, facet.bind(&Touch::onLeaveStage));
}

void ZWorld::Touch::onLeaveStage(const Event& event) {
    const auto d = event.currentTarget.as<DisplayObject>();
    if (d) world.removeTouchDisplay(d);
}

void ZWorld::removeTouchDisplay(const Ref<DisplayObject>& d) {
    // Without a facet nothing was ever registered, so there is nothing to look for.
    if (!d || !touch_.isMade()) return;
    auto& list = touch_->registrations;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (list[i]["d"].peek<DisplayObject>() != d.get()) continue;
        list.erase(list.begin() + i);
        // One call takes away one registration, the newest for that display. An older one for the
        // same display then becomes the one that getTouchDisplay finds.
        break;
    }
    bool isStillListed = false;
    for (const Value& registration : list)
        isStillListed |= registration["d"].peek<DisplayObject>() == d.get();
    // The listener is shared by the display's registrations, so it goes only with the last of
    // them. Taken off earlier, it would leave the others listed after the display has left the
    // stage.
    if (!isStillListed)
        d->removeEventListener(DisplayObject::EVENT_REMOVED_FROM_STAGE, touch_->bind(&Touch::onLeaveStage));
}

Value ZWorld::getTouchDisplay(const Ref<DisplayObject>& d) const {
    if (!d || !touch_.isMade()) return nullptr;
    const auto& list = touch_->registrations;
    for (auto registration = list.rbegin(); registration != list.rend(); ++registration)
        if ((*registration)["d"].peek<DisplayObject>() == d.get()) return *registration;
    return nullptr;
}

bool ZWorld::touchDisplayFun(const Ref<DisplayObject>& d) {
    const Value registration = getTouchDisplay(d);
    // True means that a registration was found and its handler run, not that the handler succeeded
    // or agreed. Only the newest registration is run.
    if (registration.isAbsent()) return false;
    guardQuietly([&] { callHandler(registration); });
    return true;
}

void ZWorld::touchDisplayCheck() {
    if (const auto follower = touch_->mainFollower()) follower->checkWordIco();
}

void ZWorld::dropTouchEntry(const Value& o) {
    if (!touch_.isMade()) return;
    auto& entries = touch_->touchAreaArr;
    // Compared by identity with the border record that checkIco was given; an equal but separate
    // record removes nothing.
    std::erase_if(entries, [&](const Value& entry) { return entry["o"].same(o); });
}

void ZWorld::Touch::fade(const Value& state, const Ref<DisplayObject>& icon, double alpha) {
    // The running tween is stopped first, since two tweens on one alpha would pull against each
    // other when the hero turns round within the fade. The new tween is kept in the state for the
    // next call to stop.
    if (const auto running = state.opt("t").as<Tween>()) running->stop();
    if (!icon) return;
    state.set("t", Tween::to(icon, kFadeSeconds, {{"alpha", alpha}}));
}

void ZWorld::Touch::centre(const Value& o2, const Ref<DisplayObject>& icon) {
    const double w = o2.opt("w").numberOr(0);
    // The halves are cut separately. With x 200, w 101 and an icon 40 wide the result is 200 + 50
    // - 20 = 230.
    icon->setX(o2["x"].toNumber() + std::trunc(w / 2) - std::trunc(icon->width() / 2));
}

void ZWorld::Touch::addEntry(const Value& state, std::string_view id, const Value& o2, const Rect& box) {
    touchAreaArr.push_back(Value::record({{"tobj", state},
                                          {"name", Value(id)},
                                          {"o", o2},
                                          {"x", box.x},
                                          {"y", box.y},
                                          {"w", box.width},
                                          {"h", box.height}}));
}

// A designer may have placed the icon in the scene; otherwise the scene library's clip of that name is made,
// standing on the middle of the area.
Ref<DisplayObject> ZWorld::Touch::iconFor(const Value& o2, std::string_view id) {
    // A placed icon is returned with the position it has; the placing below applies to a made one.
    if (const auto placed = Util::findDisplayByName(&world, id)) return placed;
    const auto made = make<ZClip>(world.libObj, id, ClipOptions{.set_blendMode = true});
    made->name = std::string(id);
    made->play();
    centre(o2, made);
    const double h = o2.opt("h").numberOr(0);
    // The icon's lower edge rests on the area's middle line: with y 300, h 81 and a height of 30
    // it is put at 310 and ends at 340. Its height is taken from the clip, so the clip must exist
    // first.
    made->setY(o2["y"].toNumber() + std::trunc(h / 2) - made->height());
    return made;
}

void ZWorld::Touch::showIcon(const Value& o2, const Value& area, const Value& state, std::string_view id) {
    auto icon = area.opt("ico").as<DisplayObject>();
    // This part runs the first time the area is entered. The icon is then kept in the area, which
    // also prevents a second entry for it; alpha starts at 0 so that the fade below has something
    // to show.
    if (!icon) {
        icon = iconFor(o2, id);
        icon->setAlpha(0);
        area.set("ico", icon);
        // The stored box reaches from the icon's top to the floor: an icon at y 310 over a floor
        // bottom of 600 gives a height of 290. nearestEntry uses its x and w.
        addEntry(state, id, o2, {icon->x(), icon->y(), icon->width(), world.floorBottom() - icon->y()});
    }
    fade(state, icon, 1);
    // A placed icon already hangs in the scene and keeps its parent; a made one goes into the top
    // layer.
    if (icon->parent()) return;
    if (const auto top = world.getTopSp()) top->addChild(icon);
}

void ZWorld::Touch::addPortal(const Value& o2, const Value& state, std::string_view id) {
    // Leaving a portal does not remove its entry, so coming back must not add another. The
    // comparison is by name: a second area with the same id gets no entry of its own.
    for (const Value& entry : touchAreaArr)
        if (entry["name"].equalsText(id)) return;
    addEntry(
        state, id, o2,
        {o2.opt("x").numberOr(0), o2.opt("y").numberOr(0), o2.opt("w").numberOr(0), o2.opt("h").numberOr(0)});
}

void ZWorld::checkIco(const Value& o2, double x) {
    if (!o2.isRecord()) return;
    auto& facet = *touch_.operator->();
    const Value area = o2["o"];
    // The state record is shared: the area keeps it from one call to the next and the entry holds
    // it as "tobj". Setting isIn below therefore opens or closes the entry without touching the
    // list.
    Value state = area.opt("tobj");
    if (!state.isRecord()) {
        state = Value::record();
        area.set("tobj", state);
    }
    // Both edges lie outside: with x 100 and x2 180, a hero at 100 is out and at 101 is in. A
    // missing edge becomes NaN, which makes the comparison false, so such an area is never
    // entered.
    const bool isInside = x > o2.opt("x").numberOr(kNaN) && x < o2.opt("x2").numberOr(kNaN);
    const bool wasIn = state.opt("isIn").truthy();
    const auto icon = area.opt("ico").as<DisplayObject>();

    if (isInside && wasIn) {
        // While the hero stays inside, the icon's x is set again on each call, so it follows a
        // border that moves. Its y is left alone.
        if (icon) facet.centre(o2, icon);
    } else if (isInside) {
        state.set("isIn", true);
        const std::string id = area.opt("id").toText();
        if (text::contains(id, kIconWord)) {
            facet.showIcon(o2, area, state, id);
        } else {
            facet.addPortal(o2, state, id);
        }
    } else if (wasIn) {
        // A hero who was outside and still is falls through without any work, so the fade starts
        // once for each leaving.
        state.set("isIn", false);
        facet.fade(state, icon, 0);
    }
}

}  // namespace quorin
