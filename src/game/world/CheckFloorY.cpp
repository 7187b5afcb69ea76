/*
 * Settles an actor's ground by comparing its feet with the floors that span its x in its lane.
 * check screens the call and hands over to runCheck, which lands the actor on a floor, drops it
 * into a pit or returns it to its lane's line. landOn and leaveFloor keep the actor's currFloor
 * and the floor's parr list in step, so both must change together. Heights grow downwards: a
 * smaller value is higher, and a negative jumpY lifts the actor off its ground.
 */
#include "game/world/CheckFloorY.h"

#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/display/Image.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = CheckFloorY;

/// How far above its feet an actor over a pit still steps up onto a floor, in design units.
constexpr double kStepUpReach = 50;
constexpr int kFrontLane = 1;

const auto kMembers = defineClass<C, Object>("game.CheckFloorY")
                          .method("check", &C::check, {false, true})
                          .method("fall", &C::fall, {nullptr})
                          .method("updateY", &C::updateY, {nullptr, kNaN, true})
                          .method("updateX", &C::updateX, {false})
                          .field("checkOffsetY", &C::checkOffsetY)
                          .field("isNoUpdateX", &C::isNoUpdateX)
                          .field("currFloorY", &C::currFloorY)
                          .field("offsetX", &C::offsetX)
                          .field("ischeckFloorYing", &C::ischeckFloorYing)
                          .field("isModifyFloor", &C::isModifyFloor);

// A missing edge reads as NaN, which fails every comparison, so a record without its edges spans
// nothing and is never chosen.
double edge(const Value& floor, Key key) {
    return floor.opt(key).numberOr(kNaN);
}

/// Walks the scene's borders that are on and serve `lane`: the latest table first, and each list from its
/// end. `visit` returns true to end the walk.
template <class Visit>
void forEachBorder(const ZWorld& scene, int lane, Visit&& visit) {
    for (auto table = scene.areaBorders.rbegin(); table != scene.areaBorders.rend(); ++table) {
        for (const auto& [id, borders] : table->entries()) {
            for (int i = borders.size() - 1; i >= 0; --i) {
                const Value o = borders[i];
                if (o.opt("disable").truthy()) continue;
                const Value line = o.opt("line");
                if (line.isPresent() && line.toInt() != lane) continue;
                if (visit(o)) return;
            }
        }
    }
}

/// The borders among them that strictly span `x`.
template <class Visit>
void forEachBorderAt(const ZWorld& scene, int lane, double x, Visit&& visit) {
    forEachBorder(scene, lane,
                  [&](const Value& o) { return x > edge(o, "x") && x < edge(o, "x2") && visit(o); });
}

}  // namespace

void CheckFloorY::construct(const Ref<ZGameSprite>& actor) {
    zg_ = actor.get();
    checkOffsetY = kStepUpReach * Util::powerScale;
}

void CheckFloorY::dispose() {
    // Needs zg_ to find the actor among the floor's riders, so it comes before the pointer is
    // cleared.
    leaveFloor();
    zg_ = nullptr;
    fallObj_ = nullptr;
    Object::dispose();
}

// A scene floor without a lane has the back lane on its top edge and the front lane on its bottom edge.
double CheckFloorY::laneHeight(const Value& floor) const {
    if (zg_->line() == kFrontLane && floor.opt("line").isAbsent()) return edge(floor, "y2");
    return edge(floor, "y");
}

bool CheckFloorY::suitsLane(const Value& floor) const {
    if (const auto carrier = floor.opt("zg").as<ZGameSprite>()) return carrier->line() == zg_->line();
    const Value line = floor.opt("line");
    return line.isAbsent() || line.toInt() == zg_->line();
}

bool CheckFloorY::isOver(const Value& floor) const {
    const double x = zg_->x();
    return x > edge(floor, "x") && x < edge(floor, "x2");
}

// Picks the highest floor at or below the feet; the wide search also takes one up to checkOffsetY
// above them. With feet at 400 and a reach of 50, floors at 360 and 450 give 450 in the normal
// search and 360 in the wide one, while 340 is out of reach for both. On equal heights the floor
// met first stays, so scene floors win over carried boxes. best.h stays NaN when nothing fits.
CheckFloorY::Best CheckFloorY::findBest(bool isCheckHollow) const {
    Best best;
    const auto scene = zg_->world();
    if (!scene) return best;
    const double feet = zg_->superY();
    const auto consider = [&](const Value& floor, double h) {
        const bool isBelow = h >= feet;
        const bool isWithinReach = !isCheckHollow && h >= feet - checkOffsetY;
        if ((isBelow || isWithinReach) && (isNaN(best.h) || h < best.h)) {
            best.floor = floor;
            best.h = h;
        }
    };

    const int lane = zg_->line();
    forEachBorderAt(*scene, lane, zg_->x(), [&](const Value& o) {
        if (o.opt("isFloor").truthy() && !(fallObj_.isPresent() && o.same(fallObj_)))
            consider(o, laneHeight(o));
        return false;
    });

    const auto& actors = scene->worldSprites;
    for (int i = static_cast<int>(actors.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(actors.size())) continue;
        const Ref<ZGameSprite> carrier = actors[i];
        if (!carrier || carrier.get() == zg_ || carrier->isNoCheckFloor || carrier->floorArr.empty())
            continue;
        if (!carrier->parent() || carrier->line() != lane) continue;
        for (int b = static_cast<int>(carrier->floorArr.size()) - 1; b >= 0; --b) {
            const Value box = carrier->getFormatAreaObj(carrier->floorArr[b]);
            if (!box.isRecord() || !isOver(box)) continue;
            consider(box, edge(box, "y"));
        }
    }
    return best;
}

Value CheckFloorY::findPit() const {
    const auto scene = zg_->world();
    if (!scene) return nullptr;
    Value pit = nullptr;
    forEachBorderAt(*scene, zg_->line(), zg_->x(), [&](const Value& o) {
        if (o.opt("hollow").truthy()) pit = o;
        return pit.isPresent();
    });
    return pit;
}

// An overlap test in which the direction of travel does not matter: a pit from 100 to 200 is found
// for a move from 50 to 120, but not for one that stops at exactly 100.
Value CheckFloorY::pitBetween(const ZWorld& scene, int lane, double fromX, double toX) {
    const double low = std::min(fromX, toX);
    const double high = std::max(fromX, toX);
    Value pit = nullptr;
    forEachBorder(scene, lane, [&](const Value& o) {
        if (o.opt("hollow").truthy() && edge(o, "x") < high && edge(o, "x2") > low) pit = o;
        return pit.isPresent();
    });
    return pit;
}

void CheckFloorY::leaveFloor() {
    if (!zg_) return;
    const Value floor = zg_->currFloor;
    zg_->currFloor = nullptr;
    const Value riders = floor.opt("parr");
    if (!riders.isList()) return;
    for (int i = riders.size() - 1; i >= 0; --i) {
        if (riders[i].peek<ZGameSprite>() == zg_) riders.as<List>()->removeAt(i);
    }
}

void CheckFloorY::setGroundMark(double mark) {
    if (zg_->zml) zg_->zml->floorNum = mark;
}

void CheckFloorY::showShadow(bool isShown) {
    if (zg_->shadowImg) zg_->shadowImg->setVisible(isShown);
}

void CheckFloorY::check(bool isCheckFloor, bool isCheckHollow) {
    if (!zg_ || zg_->isDispose()) return;
    // Falling or landing can dispose the actor, and zg_ is not counted; this reference keeps the
    // object alive until the check returns.
    const Ref<ZGameSprite> keep(zg_);
    if (zg_->isJumpLineing) return;
    if (!zg_->isCheckFloorY && zg_->parent()) return;
    if (zg_->currFloor.isPresent() && !suitsLane(zg_->currFloor)) {
        leaveFloor();
        check(true);
        return;
    }
    setGroundMark(0);
    zg_->currFallAO = nullptr;
    ischeckFloorYing = true;
    try {
        runCheck(isCheckFloor, isCheckHollow);
    } catch (const std::exception&) {
        // A check that fails leaves the actor where it got to.
    }
    ischeckFloorYing = false;
}

// An actor in the air, or a call that asks for it, gets the full search. A standing one is only
// tested for having walked off its floor's edges, which starts a fresh check with the search on.
void CheckFloorY::runCheck(bool isCheckFloor, bool isCheckHollow) {
    auto& actor = *zg_;
    if (actor.jumpY() != 0 || isCheckFloor) {
        if (settleOnFloor(isCheckHollow)) return;
    } else if (actor.currFloor.isPresent() && !isOver(actor.currFloor)) {
        leaveFloor();
        ischeckFloorYing = false;
        check(true);
        return;
    }

    showShadow(true);
    // The wider search ends here: it is called from fallInto, and looking for the pit again would
    // call fallInto without end.
    if (!isCheckHollow || actor.currFloor.isPresent()) return;
    if (const Value pit = findPit(); pit.isPresent()) {
        fallInto(pit);
    } else if (isModifyFloor) {
        backToLaneLine();
    }
}

bool CheckFloorY::settleOnFloor(bool isCheckHollow) {
    auto& actor = *zg_;
    const Best best = findBest(isCheckHollow);
    if (best.floor.isPresent()) {
        if (!best.floor.same(actor.currFloor)) landOn(best);
        return true;
    }
    if (actor.currFloor.isAbsent()) return false;
    // The search found nothing, yet the present floor still spans x, for instance because the feet
    // have sunk below it: the actor is set back onto it.
    if (isOver(actor.currFloor)) {
        updateY(actor.currFloor);
        return true;
    }
    leaveFloor();
    return false;
}

void CheckFloorY::landOn(const Best& best) {
    auto& actor = *zg_;
    leaveFloor();
    updateY(nullptr, best.h);
    // updateY may start a fall that ends in the actor's disposal, so the floor and its riders are
    // recorded only afterwards.
    if (!zg_) return;
    actor.currFloor = best.floor;
    isModifyFloor = true;
    Value riders = best.floor.opt("parr");
    if (!riders.isList()) {
        riders = Value::list();
        best.floor.set("parr", riders);
    }
    riders.push(Ref<ZGameSprite>(&actor));
    if (!actor.isFly() && !isNoSetOffsetX) offsetX = actor.x() - edge(best.floor, "x");
}

// A floor within a step's reach over the pit still takes the actor; else it falls, with no end to its fall.
void CheckFloorY::fallInto(const Value& pit) {
    auto& actor = *zg_;
    check(true, false);
    ischeckFloorYing = true;
    if (!zg_ || actor.currFloor.isPresent()) return;
    showShadow(false);
    actor.currFallAO = pit;
    setGroundMark(kNaN);
    currFloorY = kNaN;
    startFall(false);
}

// An actor that has stood on a floor and has none now goes back to its lane's line, and falls to it when the
// line is lower than where it stood.
void CheckFloorY::backToLaneLine() {
    auto& actor = *zg_;
    const auto scene = actor.world();
    if (!scene) return;
    // A one-lane world stands its front lane on its single line, where it placed the actor.
    const double frontLine = scene->isJumpLine ? scene->line1 : scene->line;
    const double line = actor.line() == kFrontLane ? frontLine : scene->line2;
    currFloorY = line;
    if (actor.y() == line) return;
    if (!actor.parent()) {
        actor.setY(line);
        return;
    }
    const bool wasFlying = actor.isFly();
    const double oldY = actor.y();
    actor.setY(line);
    if (actor.currPlayLabel().empty() || !(oldY < line)) return;
    // Offsets the drop so that y + jumpY is unchanged: moved from 300 to a line at 400, an actor
    // with jumpY 0 gets -100 and falls that distance.
    actor.setJumpY(actor.jumpY() + oldY - line);
    if (wasFlying) {
        actor.fallFun();
    } else {
        startFall(true);
    }
}

// Under attack the actor goes straight to fallFun, without checkFallAction. isForced is for
// callers that looked at isFly before they changed jumpY, since a test made now could already
// count the actor as flying. checkFallAction may dispose it, hence the second test of zg_.
void CheckFloorY::startFall(bool isForced) {
    if (!zg_) return;
    if (zg_->isUnderAttack()) {
        zg_->fallFun();
        return;
    }
    if (isForced || !zg_->isFly()) {
        zg_->checkFallAction();
        if (zg_) zg_->fallFun();
    }
}

void CheckFloorY::updateY(const Value& ao, double floorY, bool isAutoCheckAction) {
    if (!zg_) return;
    auto& actor = *zg_;
    if (isNaN(floorY) && ao.isPresent()) floorY = laneHeight(ao);
    if (isNaN(floorY)) return;
    const bool wasFlying = isAutoCheckAction && actor.isFly();
    const double d = actor.y() - floorY;
    actor.setY(floorY);
    currFloorY = floorY;
    if (isAutoCheckAction) {
        // Keeps y + jumpY the same: with y 400, jumpY -150 and a floor at 300, jumpY becomes -50.
        // From jumpY -60 it would be 40, below the new ground, so it is set to -1, just above it.
        double height = actor.jumpY() + d;
        if (height > 0) height = -1;
        actor.setJumpY(height);
        if (!wasFlying) startFall(true);
        return;
    }
    actor.setJumpY(0);
    const auto scene = actor.world();
    // The glued actor has been carried past the scene's lower edge by its full height: with a
    // scene height of 600 and an actor height of 100, from y 700 on.
    if (scene && actor.y() - actor.height() >= scene->height()) {
        const Ref<ZGameSprite> keep(&actor);
        Log::debug("跟随电梯掉落销毁");
        actor.dispatchEventWith(ZGameSprite::EVENT_FALL_DIE, false, ao);
        actor.dispose();
    }
}

void CheckFloorY::updateX(bool isTurnDir) {
    if (!zg_ || isNoUpdateX) return;
    auto& actor = *zg_;
    const Value floor = actor.currFloor;
    if (floor.isAbsent() || actor.isFly() || isNaN(offsetX)) return;
    guardQuietly([&] {
        // Mirrors the place within the floor: 50 from the left edge of a floor 200 wide becomes
        // 150.
        if (isTurnDir) offsetX = edge(floor, "w") - offsetX;
        // The move can bring on a check that lands the actor, and landOn would then overwrite
        // offsetX halfway.
        isNoSetOffsetX = true;
        actor.moveToX(edge(floor, "x") + offsetX);
        isNoSetOffsetX = false;
        if (zg_) offsetX = actor.x() - edge(floor, "x");
    });
    isNoSetOffsetX = false;
}

void CheckFloorY::fall(const Value& fallObj) {
    // The feet may be level with the floor being left, which the search would then choose again at
    // once; fallObj_ hides it for this one check. It is compared with scene borders only, not with
    // carried boxes.
    fallObj_ = fallObj;
    leaveFloor();
    check(true);
    fallObj_ = nullptr;
}

}  // namespace quorin
