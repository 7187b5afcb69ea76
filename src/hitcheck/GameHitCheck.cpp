/*
 * Works out whom an attack box strikes. check places the box and hands its corners to checkPoint,
 * which drops calls that come too soon, sorts the actors by distance and tests in a fixed order:
 * scene areas, then clashes for boxes that ask for them, then bodies. checkHits returns records
 * with the same fields that it reads from passHits, which is how waiting times and hit counts
 * carry over between checks; an absent result means that no body was tested. The spark and
 * collision effects are static and need no instance.
 */
#include "hitcheck/GameHitCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "hitcheck/ZWorldMCHitCheck.h"
#include "movie/particle/ZParticle.h"
#include "platform/display/Quad.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

// The world's hit test. The actor list is sorted in place and then walked from a copy: the reactions that a
// hit starts may play labels, spawn, re-sort the world's list and dispose actors, the attacker included.

namespace quorin {
namespace {

using C = GameHitCheck;

/// A box is tested at most this often, projectile points excepted.
constexpr double kThrottleMs = 10;
constexpr double kDebugShowMs = 3000;
constexpr double kClashWaveMs = 200;
/// The upward speed of a projectile that a blade sends flying back, in design units.
constexpr double kFlyBackSpeed = 50;
constexpr int kClashShakeSteps = 3;
constexpr double kClashShakePower = 5;
constexpr double kClashBuzzMs = 300;

const auto kMembers =
    defineClass<C>("hitcheck.GameHitCheck")
        .staticField("banCheckPoint", &C::banCheckPoint)
        .method("check", &C::check, {{}, {}, {}, {}})
        .staticFunction("checkTarget", &C::checkTarget)
        .staticFunction("checkObject", &C::checkObject)
        .staticFunction("getPobj", &C::getPobj)
        .staticFunction("showSpark", &C::showSpark, {{}, 50, "光点", "0xff6600", "add", 0.6, 0.1, 0})
        .staticFunction("showSparkByPoint", &C::showSparkByPoint,
                        {{}, {}, {}, {}, {}, 50, "光点", "0xff6600", "add", 0.6, 0.1, 0})
        .staticFunction("collisionEffect", &C::collisionEffect)
        .field("world", &C::world);

/// The spark record before scaling.
Value sparkRecord() {
    // A new record on each call, because getPobj scales it in place and showSparkByPoint then
    // overwrites several fields. A shared one would carry the changes of one spark into the next.
    return Value::record({{"id", "p_1552364712824"},
                          {"num", 50},
                          {"textures", "光点"},
                          {"blend", "add"},
                          {"x", 0},
                          {"y", 0},
                          {"xmin", 0},
                          {"xmax", 50},
                          {"xrand", true},
                          {"ymin", 0},
                          {"ymax", -50},
                          {"yrand", false},
                          {"xnmin", 0},
                          {"xnmax", 0},
                          {"xrnum", true},
                          {"ynmin", 0},
                          {"ynmax", 100},
                          {"yrnum", false},
                          {"fmin", 0.9},
                          {"fmax", 0.99},
                          {"gmin", 3},
                          {"gmax", 10},
                          {"lmin", 500},
                          {"lmax", 2000},
                          {"smin", 0.1},
                          {"smax", 0.6},
                          {"rmin", 0},
                          {"rmax", 0},
                          {"rminadd", 0},
                          {"rmaxadd", 0},
                          {"minf", 0},
                          {"maxf", 0},
                          {"mindelay", 0},
                          {"maxdelay", 0},
                          {"loop", false},
                          {"finDispose", true},
                          {"checkFloor", true},
                          {"fmove", false},
                          {"dns", false},
                          {"split", false},
                          {"odf", true}});
}

/// Whether the function table's hook keeps the pair apart. A failing hook keeps nothing apart.
bool isPairExempt(const Ref<ZGameSprite>& target, const Ref<ZGameSprite>& attacker) {
    // Without a hook in the table no pair is exempt.
    const Function hook = Util::plugin("noHitCheck");
    if (!hook) return false;
    bool isExempt = false;
    guardQuietly([&] { isExempt = hook(target, attacker).truthy(); });
    return isExempt;
}

/// The middle of an actor's body, in its parent's space.
Point bodyCentre(const ZGameSprite& actor) {
    // jumpY lifts the middle along with the body: y 500, jumpY -80 and height 121 give 359.5,
    // floored to 359.
    return {actor.x(), std::floor(actor.y() + actor.jumpY() - actor.height() / 2)};
}

bool sidesAllow(const ZGameSprite& target, const std::string& group, const Value& box) {
    // Actors of the attacking side are spared unless the box sets checkMe. The group is the one
    // settled in checkPoint, which may differ from the attacker's own.
    return target.group() != group || box["checkMe"].truthy();
}

/// The past hit of that actor, newest first; -1 when there is none.
int findPastHit(const Value& passHits, const Ref<ZGameSprite>& target) {
    for (int i = passHits.size() - 1; i >= 0; --i)
        if (passHits[i]["zgs"].same(target)) return i;
    return -1;
}

void removeAt(const Value& list, int index) {
    // Works on the caller's list itself, so the removal is seen outside. A value that is not a
    // list is left alone.
    const auto items = list.as<List>();
    if (items) items->removeAt(index);
}

}  // namespace

void GameHitCheck::construct(const Ref<ZWorld>& owner) {
    world = owner;
}

void GameHitCheck::dispose() {
    // The member is emptied before the areas are disposed, so code that runs during their disposal
    // finds no half-disposed object here.
    if (const auto areas = std::exchange(mcHitCheck, nullptr)) areas->dispose();
    world = nullptr;
    pCheckTime.clear();
    Object::dispose();
}

Value GameHitCheck::check(const Value& box, const Ref<ZGameSprite>& attacker, const Value& passHits,
                          const Value& group) {
    if (!attacker || box.isAbsent()) return {};
    // onHit.hi is the least time between two hits on the same actor. A missing or unreadable value
    // becomes NaN here and is passed on as 0, which means no waiting.
    const double hi = box.opt("onHit").opt("hi").toNumber();
    const Value placed = attacker->getFormatAreaObj(box);
    if (placed.isAbsent()) return {};
    const Point far{placed["x2"].toNumber(), placed["y2"].toNumber()};
    return checkPoint(far, placed["x"].toNumber(), placed["y"].toNumber(), box, attacker, passHits, group,
                      isNaN(hi) ? 0 : hi);
}

Value GameHitCheck::checkPoint(std::optional<Point> p, double x, double y, const Value& box,
                               const Ref<ZGameSprite>& attacker, const Value& passHits, const Value& group,
                               double hi, bool isPoint) {
    // The throttle comes first in this test, so a call that banCheckPoint then stops has already
    // taken its time stamp.
    if (!attacker || box.isAbsent() || isThrottled(box, attacker) || banCheckPoint || !world) return {};

    // A given group replaces the attacker's own for the whole check, for clashes as well as for
    // hits.
    const std::string side = group.isPresent() ? group.str() : attacker->group();
    // Sorting must come before the copy below, or the walks would follow the old order.
    orderByDistance(attacker);
    // The walk goes over a copy, which also keeps every actor alive until the check is over.
    const std::vector<Ref<ZGameSprite>> actors = world->worldSprites;

    HitArea rect{x, y, 0, 0};
    if (p) {
        // The corners may come in either order, as when the attacker faces left: x 120 with p.x 80
        // becomes 80 to 120. The tests below rely on x <= x2 and y <= y2.
        rect = {std::min(x, p->x), std::min(y, p->y), std::max(x, p->x), std::max(y, p->y)};
        if (ZGameSprite::isDebugArea) drawDebugRect(rect);
    }

    // Scene areas come first and do not depend on the rest, so they are struck even when a clash
    // then ends the attack.
    checkSceneAreas(rect, box, attacker, hi);
    // A clash that returns true uses up the attack: no body is tested and the caller gets an
    // absent value.
    if (box["ohac"].truthy() && checkClashes(rect, box, attacker, side, actors)) return {};
    return checkHits(rect, box, attacker, side, actors, passHits, hi, isPoint);
}

bool GameHitCheck::isThrottled(const Value& box, const Ref<ZGameSprite>& attacker) {
    const double now = Clock::now();
    // Stamps are kept per box and, within it, per attacker, so two actors that use the same box do
    // not hold each other back. Keeping the box in the stamp lets its identity stand for it as
    // long as the stamp exists.
    BoxStamps& stamps = pCheckTime[box.identity()];
    if (stamps.box.isAbsent()) stamps.box = box;

    auto& list = stamps.byAttacker;
    // Attackers are held weakly; those that are gone are dropped here, before the search, so the
    // list does not grow with past actors.
    std::erase_if(list, [](const auto& stamp) { return !stamp.first.lock(); });
    const auto mine =
        std::ranges::find_if(list, [&](const auto& stamp) { return stamp.first.lock() == attacker; });
    // A refused call leaves the stamp as it was. After a check at 1000, a call at 1006 is refused
    // and one at 1010 passes; were the stamp renewed on refusal, steady calls every 6 ms would
    // never pass. Boxes with hp skip the wait but still renew the stamp.
    if (mine != list.end() && !box["hp"].truthy() && now - mine->second < kThrottleMs) return true;

    if (mine == list.end()) {
        list.emplace_back(attacker, now);
    } else {
        mine->second = now;
    }
    return false;
}

void GameHitCheck::orderByDistance(const Ref<ZGameSprite>& attacker) {
    const double from = attacker->x();
    // Farthest first, and the walks run backwards, so the nearest actor is tested first. From x
    // 100, actors at 90, 300 and 140 are stored as 300, 140, 90 and met as 90, 140, 300. This
    // order decides who is struck when a box may hit only a few. Actors at equal distance keep
    // their relative order.
    std::ranges::stable_sort(world->worldSprites, [from](const auto& a, const auto& b) {
        return std::abs(from - a->x()) > std::abs(from - b->x());
    });
}

void GameHitCheck::checkSceneAreas(const HitArea& rect, const Value& box, const Ref<ZGameSprite>& attacker,
                                   double hi) {
    if (world->areaBorders.empty()) return;
    // Made on first need, so a world without area borders never creates it.
    if (!mcHitCheck) mcHitCheck = make<ZWorldMCHitCheck>(world);

    // A copy, for a scene script may change the groups.
    const std::vector<Value> groups = world->areaBorders;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        for (const auto& [id, found] : group->entries()) {
            // Only groups whose id contains this word hold areas that can be struck; the others
            // are skipped whole.
            if (id.view().find("挨打") == std::string_view::npos) continue;
            // A group may hold a single area or a list of them; wrapping the single one lets the
            // same loop serve both.
            const Value areas = found.isList() ? found : Value::list({found});
            for (int i = areas.size() - 1; i >= 0; --i) {
                const Value area = areas[i];
                if (area.isAbsent() || area["disable"].truthy() || area["noHitCheck"].truthy()) continue;
                const Value line = area["line"];
                if (line.truthy() && line.toInt() != attacker->line()) continue;
                // Tested again on each pass, because dispose empties the pointer and a struck area
                // may start a scene script.
                if (mcHitCheck) mcHitCheck->check(rect.x, rect.y, rect.x2, rect.y2, box, attacker, area, hi);
            }
        }
    }
}

bool GameHitCheck::checkClashes(const HitArea& rect, const Value& box, const Ref<ZGameSprite>& attacker,
                                const std::string& group, const std::vector<Ref<ZGameSprite>>& actors) {
    // A box with nhc set takes no part in clashes and goes on to the bodies.
    if (box["nhc"].truthy()) return false;
    const bool reachesOtherLane = box["isCross"].truthy() && world->isJumpLine;

    for (auto it = actors.rbegin(); it != actors.rend(); ++it) {
        const Ref<ZGameSprite>& actor = *it;
        if (actor == attacker || actor->isDispose() || isPairExempt(actor, attacker)) continue;
        if (!sidesAllow(*actor, group, box)) continue;
        // Clashing asks for the same parent. checkHits is wider and also accepts an equal line
        // number.
        if (!reachesOtherLane && actor->parent() != attacker->parent()) continue;

        const Value met = actor->checkHitArea(rect.x, rect.y, rect.x2, rect.y2, box, attacker);
        const Value onHit = box["onHit"];
        // Nothing met, or no onHit to say what follows: the next farther actor is tried. The first
        // actor that passes this line settles the clash, whatever the outcome.
        if (met.isAbsent() || onHit.isAbsent()) continue;

        // onHit.ohag names the label that the attacker plays when it is met. Two labels have
        // effects of their own and use up the attack; with any other the method returns false, so
        // the bodies are still tested after the label.
        if (const std::string label = onHit["ohag"].str(); !label.empty()) {
            attacker->isHoleMovie = false;
            attacker->gotoPlayLabel(label);
            if (label == "断裂") {
                attacker->fallFun(10, false);
                attacker->checkPoint = nullptr;
                return true;
            }
            if (label == "飞回") {
                world->soundWave(attacker->localToGlobal({0, 0}), kClashWaveMs);
                // The projectile changes sides, so from now on it can strike the side that fired
                // it and spares the one that sent it back.
                attacker->setGroup(actor->group());
                if (const auto motion = attacker->zml)
                    motion->setMovie(-motion->xp, -kFlyBackSpeed * Util::powerScale, motion->gravity,
                                     motion->force);
                if (actor->getIsExistLabel("弹刀")) {
                    actor->isHoleMovie = false;
                    actor->gotoPlayLabel("弹刀");
                }
                return true;
            }
            return false;
        }

        // Without a label a prop or projectile is turned back, while a fighter keeps its course.
        // The attack is used up in both cases.
        if (!attacker->isFighter()) {
            attacker->propTurnBack(actor);
            const bool isPlayersBlade = actor->isFollowCamera && actor->isFighter() && actor->isContralStart;
            // The flash, sound and shake are kept for a fighter under the player's control that
            // the camera follows, and the box must ask for them in its due parameters.
            if (isPlayersBlade && Util::formatParams(box["due"]).opt("碰撞特效") == 1)
                collisionEffect(attacker);
        }
        return true;
    }
    return false;
}

Value GameHitCheck::checkHits(const HitArea& rect, const Value& box, const Ref<ZGameSprite>& attacker,
                              const std::string& group, const std::vector<Ref<ZGameSprite>>& actors,
                              const Value& passHits, double hi, bool isPoint) {
    const Value onHit = box["onHit"];
    // In both limits 0 means unlimited: mhn counts hits on one actor over successive checks,
    // hitCheckNum the actors struck within this one.
    const int mostHits = onHit.opt("mhn").toInt();
    const int mostTargets = onHit.opt("hitCheckNum").toInt();
    const bool isTouchOnly = box["nhc"].truthy();
    const bool reachesOtherLane = box["isCross"].truthy() && world->isJumpLine;
    const std::string htype = box["htype"].str();
    // Hit times are taken from this clock and compared with it again, so hitTime must not be mixed
    // with the Clock time used by the throttle.
    const double now = ZSetTimeout::localNow();

    const Value entries = Value::list();
    bool isTried = false;
    int struck = 0;
    for (auto it = actors.rbegin(); it != actors.rend(); ++it) {
        const Ref<ZGameSprite>& actor = *it;
        if (actor == attacker || actor->isDispose() || isPairExempt(actor, attacker)) continue;
        // Actors that are changing lanes and those of currType 3 cannot be struck.
        if (actor->isJumpLineing || actor->currType == 3 || !sidesAllow(*actor, group, box)) continue;
        const bool isSameLane = actor->parent() == attacker->parent() || actor->line() == attacker->line();
        if (!reachesOtherLane && !isSameLane) continue;
        // htype "2" reaches flying actors only, "1" only those that do not fly; any other value
        // reaches both.
        if ((htype == "2" && !actor->isFly()) || (htype == "1" && actor->isFly())) continue;
        if (box["ocp"].truthy() && !actor->p_zgs()) continue;

        int hitsSoFar = 0;
        if (passHits.isList()) {
            if (const int index = findPastHit(passHits, actor); index >= 0) {
                const Value past = passHits[index];
                // With hi 300 and a hit at 1000, a check at 1200 is too soon and one at 1300 is
                // not. An actor that was tried but missed has no hitTime and never has to wait.
                const bool isTooSoon = past["hitTime"].isNumber() && hi > now - past["hitTime"].toNumber();
                const bool isUsedUp = mostHits != 0 && past["hitNum"].toInt() >= mostHits;
                if (isTooSoon || isUsedUp) {
                    // A box with p set still runs the actor's test, with two extra flags, although
                    // this is no new hit: the result is dropped and the past record stays as it
                    // is.
                    if (box["p"].truthy())
                        actor->checkHit(rect.x, rect.y, rect.x2, rect.y2, box, attacker, isPoint,
                                        past["hitNum"].toInt(), true, true);
                    continue;
                }
                hitsSoFar = past["hitNum"].toInt();
                // The old record goes because the actor is about to be tested anew and its count
                // lives on in hitsSoFar. Left in place, it would stand beside the new one for the
                // same actor.
                removeAt(passHits, index);
            }
        }

        // The limit counts actors struck, not actors tried, so misses use up none of it.
        if (mostTargets != 0 && struck >= mostTargets) return entries;
        isTried = true;
        const Value o = actor->checkHit(rect.x, rect.y, rect.x2, rect.y2, box, attacker, isPoint, hitsSoFar);
        // The reaction to the hit may have taken the attacker off the stage. The walk stops then,
        // with the records gathered so far.
        if (!attacker->parent()) return entries;

        if (o.isAbsent()) {
            // A miss is recorded too, without a time, so that the count of earlier hits is not
            // lost.
            entries.push(Value::record({{"zgs", actor}, {"hitNum", hitsSoFar}}));
            continue;
        }
        // The attacker has the last word: a false answer ends the walk, and this hit is not
        // recorded.
        if (!attacker->checkHitedObject(o, box, actor, hitsSoFar)) return entries;
        entries.push(Value::record({{"zgs", actor},
                                    {"o", o},
                                    {"hitTime", isTouchOnly ? 0 : now},
                                    {"hitNum", isTouchOnly ? 0 : hitsSoFar + 1}}));
        ++struck;
        // Type 1 stops at the first hit, and since the walk starts nearby, that is the nearest
        // actor that can be struck.
        if (onHit.opt("type") == 1) return entries;
    }
    // Absent when the filters let no actor through, which a caller can tell apart from a list of
    // misses.
    return isTried ? entries : Value();
}

void GameHitCheck::drawDebugRect(const HitArea& rect) const {
    // Guarded, so that trouble with drawing cannot disturb the hit test it illustrates.
    guardQuietly([&] {
        const auto layer = world->getTopSp();
        if (!layer) return;
        const auto quad =
            make<Quad>(std::max(rect.x2 - rect.x, 1.0), std::max(rect.y2 - rect.y, 1.0), 0xFF0000);
        quad->setPosition(rect.x, rect.y);
        quad->setAlpha(0.5);
        layer->addChild(quad);
        // The timer's function holds the quad, which keeps it alive until it is taken down.
        ZSetTimeout::setTimeout(Function([quad] { Util::disposeDisplay(quad); }), kDebugShowMs);
    });
}

bool GameHitCheck::checkTarget(const Value& box, const Ref<ZGameSprite>& attacker,
                               const Ref<ZGameSprite>& target) {
    // Tests one pair directly. Groups, lanes, past hits and the throttle play no part, but
    // currType 3 is out of reach here as in checkHits.
    if (!attacker || !target || target->currType == 3) return false;
    const Value placed = attacker->getFormatAreaObj(box);
    if (placed.isAbsent()) return false;
    return target->checkHitOnly(placed["x"].toNumber(), placed["y"].toNumber(), placed["x2"].toNumber(),
                                placed["y2"].toNumber(), box, attacker);
}

bool GameHitCheck::checkObject(const Value& a, const Value& b) {
    // A missing rectangle overlaps nothing.
    if (a.isAbsent() || b.isAbsent()) return false;
    return ZHitCheck::checkIsHit(ValueTraits<HitArea>::from(a), ValueTraits<HitArea>::from(b));
}

// Sparks.

Value GameHitCheck::getPobj(double scale) {
    const Value record = sparkRecord();
    // Scales the record in place; nothing is returned, so the same record is handed on.
    Util::formatParticleObjNum(record, scale);
    return record;
}

Ref<ZParticle> GameHitCheck::showSparkByPoint(double x, double y, double scale, double floor,
                                              const Ref<Sprite>& layer, int num, std::string_view textures,
                                              std::string_view color, std::string_view blend, double smax,
                                              double smin, int dir) {
    // getPobj comes first: the fields set below replace its scaled ones and must not be scaled
    // again. smax and smin therefore take powerScale here, and with a powerScale of 2 a smax of
    // 0.6 becomes 1.2.
    const Value record = getPobj(scale);
    record.set("num", num);
    record.set("textures", textures);
    record.set("color", color);
    record.set("blend", blend);
    record.set("x", x);
    record.set("y", y);
    record.set("smax", smax * Util::powerScale);
    record.set("smin", smin * Util::powerScale);
    record.set("rmax", 2 * std::numbers::pi);
    // With dir 0 the sideways spread stays random. Otherwise both random flags are turned off and
    // the reach takes dir's sign, so for dir -1 an xmax of 50 becomes -50 and the sparks go one
    // way.
    if (dir != 0) {
        record.set("xrand", false);
        record.set("xrnum", false);
        record.set("xmax", record["xmax"].toNumber() * dir);
        record.set("xnmax", record["xnmax"].toNumber() * dir);
    }
    // With particles switched off or no layer to hold them the result is empty, so callers must
    // allow for that.
    if (!Util::isShowParticle() || !layer) return {};

    const auto sparks = make<ZParticle>();
    sparks->completeDispose = true;
    layer->addChild(sparks);
    // floor is given in the layer's space and floorY in that of the particles. The conversion
    // needs their place in the display tree, so it follows addChild, and it precedes start so that
    // the sparks have a floor from the beginning.
    sparks->floorY = sparks->globalToLocal(layer->localToGlobal({0, floor})).y;
    sparks->start(record);
    return sparks;
}

Ref<ZParticle> GameHitCheck::showSpark(const Ref<ZGameSprite>& actor, int num, std::string_view textures,
                                       std::string_view color, std::string_view blend, double smax,
                                       double smin, int dir) {
    if (!actor) return {};
    const Point at = bodyCentre(*actor);
    // The sparks start at the middle of the body, but their floor is the actor's y without jumpY:
    // those of a jumping actor fall to the ground beneath it.
    return showSparkByPoint(at.x, at.y, actor->jScale() * Util::powerScale, actor->y(), actor->parent(), num,
                            textures, color, blend, smax, smin, dir);
}

void GameHitCheck::collisionEffect(const Ref<ZGameSprite>& actor) {
    if (!actor) return;
    const auto layer = actor->parent();
    const Point centre = bodyCentre(*actor);
    const auto scene = actor->world();
    // The wave wants a stage point, while the centre is in the parent's space. An actor without a
    // parent has no space to convert from, so its point is used as it is.
    if (scene) scene->soundWave(layer ? layer->localToGlobal(centre) : centre, kClashWaveMs);
    // Sound, sparks and buzz do not need a world; the wave and the shake are left out when the
    // actor has none.
    Util::playSound("刀斧相撞", {}, {.volume = actor->volumeScale()});
    if (scene) scene->shake(kClashShakeSteps, 1, kClashShakePower * Util::powerScale);
    showSpark(actor);
    // Guarded, so that a device that fails to vibrate does not break off the clash that called
    // this.
    guardQuietly([] { Util::vibrate(kClashBuzzMs); });
}

}  // namespace quorin
