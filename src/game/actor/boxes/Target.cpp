/*
 * Finds the box of this actor that a strike meets, plays the effects of being struck, and settles
 * for the attacker how its own movement goes on. Body hits are looked for among the typed boxes of
 * u_area, clashes among the untyped ones of u_area2. Shapes are compared as corner pairs, and the
 * box that was met carries the crossing point under p, which bounceOff reads to place a
 * projectile. A few results are kept on the actor or on the hit data, such as the list of hit
 * actors and the knock record for a scale.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/combat/HitEffectLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Sounds.h"

// The actor: the target's side of a hit, and the few questions that the attacker answers about its strike.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr double kDebugShowMs = 3000;
constexpr double kDebugAlpha = 0.2;
constexpr double kDebugLeast = 10;
constexpr uint32_t kDebugAttackColor = 0xFF00CC;
constexpr uint32_t kDebugBodyColor = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kRedMs = 300;
/// The clash spark: target shake steps, no freeze, attacker shake steps.
constexpr int kClashSteps = 2;
constexpr int kClashAttackerSteps = 8;
constexpr int kBounceSounds = 3;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .property("group", &C::group, &C::setGroup)
                          .method("checkHit", &C::checkHit, {{}, {}, {}, {}, {}, {}, {}, {}, true})
                          .method("checkHitOnly", &C::checkHitOnly)
                          .method("checkHitArea", &C::checkHitArea)
                          .method("hitLogic", &C::hitLogic)
                          .method("showOtherUnderAttackEffect", &C::showOtherUnderAttackEffect)
                          .method("underAttack", &C::underAttack)
                          .staticFunction("checkIsFangyu", &C::checkIsFangyu)
                          .method("checkHitedObject", &C::checkHitedObject)
                          .method("propTurnBack", &C::propTurnBack)
                          .method("pushHitGS", &C::pushHitGS)
                          .field("hitGSArr", &C::hitGSArr)
                          .field("turnBackZGS", &C::turnBackZGS)
                          .field("isUgoto", &C::isUgoto);

HitArea areaOf(const Value& formatted) {
    return ValueTraits<HitArea>::from(formatted);
}

/// With (x2, y2) at (0, 0) the shape is the point (x, y).
bool meets(const HitArea& shape, const HitArea& box) {
    // Both far coordinates must be zero. If one of them differs, the shape is tested as a
    // rectangle.
    if (shape.x2 == 0 && shape.y2 == 0)
        return ZHitCheck::checkHitPoint2(box.x, box.y, box.x2, box.y2, shape.x, shape.y);
    return ZHitCheck::checkIsHit(shape, box);
}

// Must tell points from rectangles by the same test as meets, or a point would be sent to the
// rectangle calculation.
Point crossing(const HitArea& shape, const HitArea& box) {
    if (shape.x2 == 0 && shape.y2 == 0) return {shape.x, shape.y};
    return ZHitCheck::crossPoint(shape.x, shape.y, shape.x2, shape.y2, box.x, box.y, box.x2, box.y2);
}

Value pointRecord(Point p) {
    return Value::record({{"x", p.x}, {"y", p.y}});
}

// A type marks a body box. The body searches skip boxes without one, and the clash search skips
// boxes that have one.
bool hasType(const Value& box) {
    return box["type"].isPresent();
}

}  // namespace

struct ZGameSprite::Target : ActorFacet {
    using ActorFacet::ActorFacet;

    // Pairs the box with its formatted corners, so sorting and testing use the corners while the
    // caller gets the box itself.
    struct Candidate {
        Value box;
        HitArea area;
    };

    std::vector<Candidate> bodyBoxes(bool isFromLeft);
    void drawDebug(const HitArea& shape, const std::vector<Candidate>& candidates) const;
    void bounceOff(const Value& u_o);
    // Ends the red flash; underAttack binds it to a timer.
    void whiten() { actor.setColor(kWhite); }
};

// Setting the same group again sends no event. The new group is stored first, so a listener that
// asks for it gets the new value.
void ZGameSprite::setGroup(std::string group) {
    if (group == group_) return;
    group_ = std::move(group);
    dispatchEventWith(EVENT_MODIFY_GROUP, false, group_);
}

// Which body box is struck.

Value ZGameSprite::checkHit(double x, double y, double x2, double y2, const Value& h_o,
                            const Ref<ZGameSprite>& gs, bool isPoint, int hitsSoFar, bool /*isCheckGSDir*/,
                            bool isNoHitCheck) {
    // At most one box is struck in a call: the first in search order that meets the shape ends the
    // search, and an empty result means a miss.
    if (u_area.empty()) return {};

    // The box nearest the attacker is struck: a fighter comes from its own side, a projectile from behind it.
    bool isFromLeft = true;
    // A fighter at x 500 striking an actor at 300 gives false, so the search starts at the right.
    // Equal positions count as left. A projectile with direction 1 is taken to come from the left.
    if (gs) isFromLeft = gs->isFighter() ? !(gs->x() > this->x()) : gs->gameDirection() == 1;
    const std::vector<Target::Candidate> candidates = target_->bodyBoxes(isFromLeft);
    const HitArea shape{x, y, x2, y2};

    for (const auto& candidate : candidates) {
        if (!meets(shape, candidate.area)) continue;
        if (isDebugArea) target_->drawDebug(shape, candidates);

        const Point p = crossing(shape, candidate.area);
        // The point goes to hitLogic as an argument, and is stored on the box afterwards for the
        // caller.
        hitLogic(h_o, gs, p, candidate.box, isPoint, hitsSoFar, isNoHitCheck);
        candidate.box.set("p", pointRecord(p));
        return candidate.box;
    }
    return {};
}

// Returns the typed boxes that have a formatted area, nearest to the attacker first.
std::vector<ZGameSprite::Target::Candidate> ZGameSprite::Target::bodyBoxes(bool isFromLeft) {
    std::vector<Candidate> candidates;
    // Walks a copy, so the loop stays valid if a call inside it changes u_area.
    for (const Value& box : std::vector(actor.u_area)) {
        // Type 4 is the action area that the pull in Commands.cpp looks up, and it cannot be
        // struck here.
        if (!hasType(box) || box["areaType"] == 4) continue;
        if (const Value area = actor.getFormatAreaObj(box); area.isPresent())
            candidates.push_back({box, areaOf(area)});
    }
    // From the left the left edges are compared, from the right the right edges. Of boxes spanning
    // 10 to 40 and 30 to 80, the first leads from the left and the second from the right. Equal
    // edges keep the order of u_area.
    std::ranges::stable_sort(candidates, [isFromLeft](const Candidate& a, const Candidate& b) {
        return isFromLeft ? a.area.x < b.area.x : a.area.x2 > b.area.x2;
    });
    return candidates;
}

void ZGameSprite::Target::drawDebug(const HitArea& shape, const std::vector<Candidate>& candidates) const {
    const auto scene = actor.placedWorld();
    const auto layer = scene ? scene->getTopSp() : nullptr;
    if (!layer) return;
    const auto draw = [&](const HitArea& area, uint32_t color) {
        // The least size keeps a point visible: its far corner is (0, 0), so the difference may be
        // zero or negative.
        const auto quad = make<Quad>(std::max(area.x2 - area.x, kDebugLeast),
                                     std::max(area.y2 - area.y, kDebugLeast), color);
        quad->setPosition(area.x, area.y);
        quad->setAlpha(kDebugAlpha);
        layer->addChild(quad);
        // The timer's function holds its own reference to the quad, which keeps it alive until it
        // is removed.
        ZSetTimeout::setTimeout(Function([quad] { Util::disposeDisplay(quad); }), kDebugShowMs);
    };
    draw(shape, kDebugAttackColor);
    for (const auto& candidate : candidates) draw(candidate.area, kDebugBodyColor);
}

// A plain yes or no without hitLogic or a stored point. Any match will do, so nothing is sorted,
// and unlike checkHit it accepts boxes of areaType 4.
bool ZGameSprite::checkHitOnly(double x, double y, double x2, double y2, const Value& /*h_o*/,
                               const Ref<ZGameSprite>& /*gs*/) {
    const HitArea shape{x, y, x2, y2};
    for (const Value& box : std::vector(u_area)) {
        if (!hasType(box)) continue;
        if (const Value area = getFormatAreaObj(box); area.isPresent() && meets(shape, areaOf(area)))
            return true;
    }
    return false;
}

// A clash of blades.

Value ZGameSprite::checkHitArea(double x, double y, double x2, double y2, const Value& h_o,
                                const Ref<ZGameSprite>& gs) {
    const HitArea shape{x, y, x2, y2};
    // Walks a copy from the end, so where several boxes overlap the strike, the last one in the
    // list is the one that clashes.
    for (const Value& box : std::vector(u_area2) | std::views::reverse) {
        // Leaves out body boxes, boxes that opt out through nhc or nhac, and strikes whose onHit
        // type is 2.
        if (hasType(box) || box["nhc"].truthy() || box["nhac"].truthy() || box.opt("onHit").opt("type") == 2)
            continue;
        const Value area = getFormatAreaObj(box);
        if (area.isAbsent() || !meets(shape, areaOf(area))) continue;

        const Point p = crossing(shape, areaOf(area));
        box.set("p", pointRecord(p));
        guard("checkHitAreaErr:", [&] {
            hel = make<HitEffectLogic>();
            const auto spark =
                hel->start(gs, h_o, this, box, {}, {}, kClashSteps, 0, "防御", kClashAttackerSteps);
            const auto layer = parent();
            // Leaves just the guarded block. The clash still counts without a spark, and the box
            // is returned.
            if (!spark || !layer) return;
            // A clash draws no blood, so that part of the shared effect is hidden.
            if (const auto blood = spark->getChildByName("血花")) blood->setVisible(false);
            spark->setBlendMode(BlendMode::ADD);
            spark->setPosition(p);
            layer->addChild(spark);
        });
        return box;
    }
    return {};
}

// The effects of being struck.

void ZGameSprite::showOtherUnderAttackEffect(double x, double y, const Value& h_o) {
    const auto layer = parent();
    if (uattackP.isRecord() && layer) {
        // The point arrives in the parent's coordinates, while the effect is shown in the actor's
        // own, so it goes through global coordinates.
        const Point local = globalToLocal(layer->localToGlobal({x, y}));
        uattackP.set("x", local.x);
        uattackP.set("y", local.y);
        showPEO(uattackP);
    }

    const Value ripple = h_o.opt("onHit").opt("h_w");
    const auto scene = placedWorld();
    // The wave is shown only when the camera follows this actor, and it takes the point in global
    // coordinates.
    if (ripple.truthy() && scene && layer && scene->getIsMainFollow(this))
        scene->soundWave(layer->localToGlobal({x, y}), ripple.toNumber());
}

void ZGameSprite::underAttack(const Value& hit, const Value& /*arr*/, const Ref<ZGameSprite>& gs) {
    const Value onHit = hit.opt("onHit");
    Value knock;
    // The knock record is kept on onHit under a key made from the scale, so later hits at the same
    // scale hand the same record to setMovie. It is made only if the hit names hox or hoy; a
    // missing one of the two becomes 0.
    if (hit.opt("o").isPresent() && onHit.isRecord() && (onHit.has("hox") || onHit.has("hoy"))) {
        const Text key = Text("o_" + quorin::toText(scale()));
        knock = onHit[key];
        if (knock.isAbsent()) {
            knock = Value::record({{"hox", onHit["hox"].numberOr(0)}, {"hoy", onHit["hoy"].numberOr(0)}});
            onHit.set(key, knock);
        }
    }
    d_label = onHit.opt("d_label").textOr("空中");
    setF_label(onHit.opt("f_label").str());

    // Without an attacker the push is taken as coming from one that faces direction 1.
    const int attackerFacing = gs ? gs->gameDirection() : 1;
    const double hox = onHit.opt("hox").numberOr(0);
    const double hoy = onHit.opt("hoy").numberOr(0);
    const auto scene = world();
    // Multiplying by both directions turns a push along the attacker's facing into one relative to
    // this actor's. With hox 5, an attacker facing 1 and a target facing -1, setMovie gets -5; if
    // both face the same way it gets 5.
    if (zml)
        zml->setMovie(hox * attackerFacing * gameDirection(), hoy, scene ? scene->gravity : kNaN,
                      scene ? scene->force : 0, 0.2, false, knock);

    // Type 2 has set labels and movement by now, and skips just the red flash.
    if (onHit.opt("type") == 2) return;
    setColor(kRed);
    ZSetTimeout::setTimeout(target_->bind(&Target::whiten), kRedMs);
}

// The guard must be strictly stronger than the break. Guard 2 against break 1 holds, 2 against 2
// does not, and guard 0 holds against a strike without a break, whose level is -1.
bool ZGameSprite::checkIsFangyu(const Value& h_o, const Value& u_o) {
    int breakLevel = getOILevel("破防", h_o);
    // The second option is asked only if the first is missing; the larger of the two is not
    // sought.
    if (breakLevel == -1) breakLevel = getOILevel("破防弹刀", h_o);
    const int guardLevel = getOILevel("防御", u_o);
    return guardLevel >= 0 && guardLevel > breakLevel;
}

// On the attacker.

bool ZGameSprite::checkHitedObject(const Value& u_o, const Value& h_o, const Ref<ZGameSprite>& gs,
                                   int /*hitsSoFar*/) {
    // Read once at the start, so the label changes further down do not alter the answer.
    const bool isTargetParrying = gs && gs->currPlayLabel() == "格挡";
    if (checkOI("格挡", u_o) || checkOI("防御", u_o)) {
        if (isTargetParrying) {
            // A parrying target ends the attacker's checkPoint, even when the strike has the
            // option to break the parry and returns at once.
            checkPoint = nullptr;
            if (checkOI("格挡击破", h_o)) return false;
        }
        // Only an actor whose name contains 道具 and that has the label 弹飞 can bounce off; others go
        // on to the onHit labels.
        if (name.find("道具") != std::string::npos && getIsExistLabel("弹飞")) {
            target_->bounceOff(u_o);
            return false;
        }
    }

    const Value onHit = h_o.opt("onHit");
    if (onHit.isAbsent()) return true;

    const std::string ownerLabel = onHit["u_goto"].str();
    const auto owner = prop_user;
    // isUgoto lets a projectile send its owner to the label once. An owner already playing that
    // label is left alone, as is one whose projectile met a parry.
    if (owner && !ownerLabel.empty() && !isUgoto && owner->getIsExistLabel(ownerLabel) &&
        owner->currPlayLabel() != ownerLabel && !isTargetParrying) {
        isUgoto = true;
        owner->isHoleMovie = false;
        // The target is on the owner's list before the label changes, so whatever the new label
        // starts can find it there.
        owner->pushHitGS(gs);
        owner->gotoPlayLabel(ownerLabel);
    }

    const std::string label = onHit["gotoLabel"].str();
    // A label that is already playing is not started again, so repeated hits do not restart it.
    if (label.empty() || label == currPlayLabel()) return true;
    isHoleMovie = false;
    gotoPlayLabel(label);
    // 断裂 means that the striking object broke: it loses its checkPoint and its f_label, and false
    // is returned.
    if (label != "断裂") return true;
    checkPoint = nullptr;
    setF_label("");
    return false;
}

void ZGameSprite::Target::bounceOff(const Value& u_o) {
    // Puts the projectile at the place where the shapes crossed, so it bounces from there and not
    // from where the frame had carried it.
    if (const Value p = u_o["p"]; p.isRecord()) actor.setX(p["x"].toNumber());
    if (actor.zml) actor.zml->stopMove();
    actor.checkPoint = nullptr;
    // A second contact during the bounce still stops the movement, but neither repeats the sound
    // nor restarts the label.
    if (actor.currPlayLabel() == "弹飞") return;

    actor.completeDispose = true;
    // The sound names end in 1 to 3, hence the added one.
    Util::playSound("刀击中铁器" + std::to_string(Random::below(kBounceSounds) + 1));
    actor.isHoleMovie = false;
    actor.gotoPlayLabel("弹飞");
}

// Sends a projectile back for the side of gs: it changes group, starts again from the movement it
// was first given, and turns round.
void ZGameSprite::propTurnBack(const Ref<ZGameSprite>& gs) {
    if (!gs) return;
    play();
    // The group event goes out here, while turnBackZGS still has its former value.
    setGroup(gs->group());
    turnBackZGS = gs;
    if (zml) zml->setMovie(zml->srcXP, zml->srcYP, zml->srcGravity, zml->srcForce);
    turnDirection();
    // Sent last, when group, movement and direction have been changed.
    if (const auto scene = world())
        scene->dispatchEventWith(ZWorld::EVENT_HIT_PROP, false,
                                 Value::record({{"prop", this}, {"hitP", gs}}));
}

// Ignores null and actors already listed, so the list keeps the order of first hits. cancelAll
// empties it.
void ZGameSprite::pushHitGS(const Ref<ZGameSprite>& gs) {
    if (gs && std::ranges::find(hitGSArr, gs) == hitGSArr.end()) hitGSArr.push_back(gs);
}

// Lets go of the other actors that this one refers to.
void ZGameSprite::disposeTarget() {
    hitGSArr.clear();
    turnBackZGS = nullptr;
}

}  // namespace quorin
