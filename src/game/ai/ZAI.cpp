/*
 * Hosts the AI of one fighter: it holds the target, the attack list and the scripted move, and
 * decides on each clock tick who acts. setAction and buildEntries turn action text and hit boxes
 * into ranges, which HitAiLogic and then MoveAiLogic use from advanceTime; a ModelAI, once made,
 * takes over the search for targets and the attack choice. moveToXY suspends the ticking, drives
 * the fighter by its keys and listeners, and stopMovie ends the move, schedules its callback and
 * restarts what the move had stopped. moveObj is a record exactly while a move is pending.
 */
#include "game/ai/ZAI.h"
#include "game/ai/SideKeys.h"

#include <cmath>

#include "ai/ModelAI.h"
#include "game/ai/HitAiLogic.h"
#include "game/ai/MoveAiLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Event.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZAI;

/// The delay of a move's callback, and of the restart after a move.
constexpr double kCallbackMs = 10;
constexpr double kWatchdogMs = 100;
constexpr double kCheckTargetBaseMs = 2000;
constexpr double kCheckTargetSpreadMs = 1000;
// Labels during which turnEnable() allows a turn even though the fighter itself says no.
constexpr std::array<std::string_view, 7> kTurnLabels = {"飞待机", "起走", "走",  "走停",
                                                         "起跑",   "跑",   "跑停"};

const auto kMembers = defineClass<C>(C::kQualifiedName)
                          .method("start", &C::start)
                          .method("stop", &C::stop)
                          .method("getTarget", &C::getTarget)
                          .method("getSameTarget", &C::getSameTarget)
                          .method("findTarget", &C::findTarget)
                          .method("setAIModel", &C::setAIModel)
                          .method("setAIObject", &C::setAIObject)
                          .method("setAction", &C::setAction, {{}, ""})
                          .method("setSkillCD", &C::setSkillCD)
                          .method("turnToTarget", &C::turnToTarget)
                          .method("moveToXY", &C::moveToXY, {{}, {}, nullptr, nullptr, false})
                          .method("stopMovie", &C::stopMovie)
                          .method("runAway", &C::runAway)
                          .method("delayHitCheck", &C::delayHitCheck)
                          .property("turnEnable", [](C& self) { return self.turnEnable(); })
                          .property(
                              "noAI", [](C& self) { return self.noAI; }, &C::setNoAI)
                          .property("isFindTarget", &C::isFindTarget, &C::setIsFindTarget)
                          .property(
                              "checkMoveObj", [](C& self) { return self.checkMoveObj(); },
                              [](C& self, const Value& o) { self.checkMoveObj(o); })
                          .field("target", &C::target)
                          .field("type", &C::type)
                          .field("runAwayPosition", &C::runAwayPosition)
                          .field("aiType", &C::aiType)
                          .field("isStart", &C::isStart)
                          .field("isAutoStart", &C::isAutoStart)
                          .field("isStoryStop", &C::isStoryStop)
                          .field("isCheckMove", &C::isCheckMove)
                          .field("isAiHold", &C::isAiHold)
                          .field("isDispose", &C::isDispose)
                          .field("aimodel", &C::aimodel)
                          .field("followDisplay", &C::followDisplay);

/// A dead or removed fighter is no target.
bool isGone(const Ref<ZGameSprite>& zg) {
    return !zg || zg->isDie || !zg->parent();
}

}  // namespace

void ZAI::construct(const Ref<ZGameSprite>& actor) {
    // An actor that is not a BasicPerson leaves bp null, which is why so many methods test it
    // first.
    bp = Ref(dynamic_cast<BasicPerson*>(actor.get()));
    actor->ai = Ref(this);
}

// ---- Configuration ----

bool ZAI::makeModelAI() {
    if (modelAI_) return true;
    // Looked up by name at the first need and kept from then on. If the class is not found, the
    // host carries on with its built-in logic.
    const auto info = Util::getClassByString(kModelAIClass);
    if (!info) return false;
    modelAI_ = info->createAs<ModelAI>(Ref(this));
    return static_cast<bool>(modelAI_);
}

void ZAI::setAIModel(std::string_view name) {
    if (name.empty()) return;
    Log::debug(fmt::format("加载AI配置:{}", name));
    aimodel = name;
    if (makeModelAI()) modelAI_->start(name);
}

void ZAI::setAIObject(const Value& obj) {
    if (makeModelAI()) modelAI_->startByObj(obj);
}

void ZAI::setAction(std::string_view action, std::string_view actionCD) {
    actionArr.clear();
    if (action.empty()) {
        // With aiType 4 the tick still looks for targets, but HitAiLogic is not run and
        // MoveAiLogic returns at once; both need aiType 1.
        aiType = 4;
        return;
    }
    const auto labels = text::split(action, "|");
    const auto cds = actionCD.empty() ? std::vector<std::string>{} : text::split(actionCD, "|");
    for (size_t i = 0; i < labels.size(); ++i) {
        AttackEntry entry;
        entry.label = labels[i];
        // Cool-downs pair with labels by position and missing ones count as 0: labels "a|b|c" with
        // "0|800" give b 800 and leave a and c without any.
        entry.cd = i < cds.size() ? Value(cds[i]).toInt() : 0;
        actionArr.push_back(std::move(entry));
    }
    // Must be empty before buildEntries runs, or labels closed under the previous action would get
    // no area.
    delLabelObj_.clear();

    const Value areaObject = bp ? bp->mcObj().opt("areaObject") : Value();
    if (!areaObject.isPresent()) {
        aiType = 4;
        return;
    }
    aiType = 1;
    buildEntries(areaObject);
}

void ZAI::buildEntries(const Value& areaObject) {
    const double s = std::abs(bp->scaleX());
    // Half the body width with the scale taken out, to match the unscaled boxes: a body 100 wide
    // at scale 2 gives 25. A scale of 0 divides by 1 instead.
    const double hw = std::floor(std::trunc(bp->width()) / 2) / (s == 0 ? 1 : s);
    const auto entryOf = [&](std::string_view label) -> AttackEntry* {
        // Searched from the end, so of two entries with the same label the later one receives the
        // boxes.
        for (size_t i = actionArr.size(); i-- > 0;)
            if (actionArr[i].label == label) return &actionArr[i];
        return nullptr;
    };
    // Grows the area to enclose one more box, keeping the far corner in x2 and y2 so that w and h
    // can be derived again. Boxes from 10 to 50 and from 30 to 90 give x 10, x2 90 and w 80.
    const auto widen = [](AttackEntry& entry, const Value& box) {
        const double x = box["x"].toNumber();
        const double y = box["y"].toNumber();
        const double x2 = x + box["w"].toNumber();
        const double y2 = y + box["h"].toNumber();
        if (!entry.area.isRecord()) {
            entry.area = Value::record({{"x", x}, {"y", y}, {"x2", x2}, {"y2", y2}});
        } else {
            entry.area.set("x", std::min(entry.area["x"].toNumber(), x));
            entry.area.set("y", std::min(entry.area["y"].toNumber(), y));
            entry.area.set("x2", std::max(entry.area["x2"].toNumber(), x2));
            entry.area.set("y2", std::max(entry.area["y2"].toNumber(), y2));
        }
        entry.area.set("w", entry.area["x2"].toNumber() - entry.area["x"].toNumber());
        entry.area.set("h", entry.area["y2"].toNumber() - entry.area["y"].toNumber());
    };

    // Frames map to their lists of boxes, as a record by frame number or as a list.
    std::vector<Value> frames;
    if (areaObject.isRecord()) {
        for (const auto& [key, frame] : areaObject.entries()) frames.push_back(frame);
    } else if (areaObject.isList()) {
        for (const Value& frame : areaObject.items()) frames.push_back(frame);
    }
    for (const Value& frame : frames) {
        if (!frame.isList()) continue;
        for (int i = frame.size() - 1; i >= 0; --i) {
            const Value box = frame[i];
            // Boxes that carry a type are left out of the attack ranges.
            if (!box.isRecord() || box.opt("type").isPresent()) continue;
            const std::string label = box.opt("l").str();
            AttackEntry* entry = entryOf(label);
            if (!entry || delLabelObj_.contains(label)) continue;
            if (bp->mcLabelObj.opt(Key(label)).opt("anc").truthy()) continue;

            const double x1 = box["x"].toNumber();
            const double x2 = x1 + box["w"].toNumber();
            const double far = std::max(std::abs(x1), std::abs(x2));
            const double near = std::min(std::abs(x1), std::abs(x2));
            // Distances are counted from the edge of the body. With hw 25, a box at x 30 with w
            // 200 spans 30 to 230, so minX is 5, maxX 205, moveW 200 and rangX 8, which is above 6
            // and makes the attack far.
            entry->maxX = std::abs(hw - far);
            entry->minX = std::abs(hw - near);
            entry->moveW = entry->maxX - entry->minX;
            entry->rangX = hw == 0 ? 0 : toInt(std::floor(entry->maxX / hw));
            entry->isFar = entry->rangX > 6;

            // A box with nhc replaces what was gathered for its label, and the label is closed so
            // that later boxes cannot widen it again.
            if (box.opt("nhc").truthy()) {
                delLabelObj_.insert(label);
                entry->area = Value();
                widen(*entry, box);
                entry->isCross = box.opt("isCross").truthy();
                continue;
            }
            if (box.opt("isCross").truthy()) entry->isCross = true;
            widen(*entry, box);
        }
    }
}

// ---- Targets ----

Ref<ZGameSprite> ZAI::getTarget() {
    // A target that died or left the stage is replaced before it is handed out. The result is
    // still null when the search finds nobody, so callers must test it.
    if (isGone(target) || !target->stage()) {
        target = nullptr;
        if (modelAI_) {
            modelAI_->findTarget();
        } else {
            findTarget();
        }
    }
    return target;
}

void ZAI::findTarget() {
    // With a ModelAI the search belongs to it, and this one does nothing.
    if (modelAI_ || !isFindTarget_ || !bp) return;
    searchTarget(ZSetTimeout::getNow());
}

void ZAI::searchTarget(double now) {
    pCheckTarget = now;
    target = nullptr;
    const auto world = bp->placedWorld();
    if (!world) return;
    double best = kNaN;
    const auto& persons = world->persons;
    for (size_t i = persons.size(); i-- > 0;) {
        // The list is read live, so the index is tested again in case it has shrunk during the
        // loop.
        if (i >= persons.size()) continue;
        const Ref<BasicPerson> p = persons[i];
        if (!p || p->group() == bp->group() || p->isDie) continue;
        const double d = std::trunc(std::hypot(p->x() - bp->x(), p->y() - bp->y()));
        // Distances are cut to whole numbers and must be strictly smaller to win: at 100.9 and
        // 100.2 both count as 100, and the person met first, the later one in the list, stays the
        // target.
        if (!target || d < best) {
            target = p;
            best = d;
        }
    }
}

void ZAI::turnToTarget() {
    if (!isStart || !target || !bp) return;
    if (target->x() > bp->x()) {
        bp->turnRight();
    } else {
        bp->turnLeft();
    }
}

bool ZAI::turnEnable() const {
    if (!bp) return false;
    if (bp->turnEnable()) return true;
    const auto& label = bp->currPlayLabel();
    for (const auto name : kTurnLabels)
        if (label == name) return true;
    return false;
}

void ZAI::setIsFindTarget(bool isFind) {
    // Set before the search, because findTarget refuses to work while it is false. Switching off
    // drops the current target as well.
    isFindTarget_ = isFind;
    if (isFind) {
        findTarget();
    } else {
        target = nullptr;
    }
}

void ZAI::setNoAI(bool value) {
    noAI = value;
    // Clearing the flag does not bring the host back; start() has to be called for that.
    if (value) stop();
}

// ---- Running ----

void ZAI::start() {
    // The restart that a finished move schedules may come due after the fighter was disposed.
    if (isDispose || !bp || bp->isNoMoveX || !bp->isActive || noAI) return;
    // A pending move goes first: it is issued again, which presses the keys and adds the listeners
    // that stop() took away, and the tick is not joined.
    if (moveObj.isRecord()) {
        // Held in a local, because moveToXY gives moveObj a new record while it still reads its
        // arguments.
        const Value o = moveObj;
        moveToXY(o["x"].toNumber(), o["y"].toNumber(),
                 o["moveFin"].isFunction() ? o["moveFin"].asFunction() : Function(), o["cs"],
                 o["isStoryMove"].truthy());
        return;
    }
    if (isStart) return;
    isStart = true;
    AnimationClock::add(this);
}

// Leaves moveObj in place, so that a later start() can take the move up again.
void ZAI::stop() {
    if (bp) {
        guardQuietly([&] { bp->key_right(false); });
        guardQuietly([&] { bp->key_left(false); });
        guardQuietly([&] {
            bp->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&ZAI::moveEventHandle));
        });
    }
    isStart = false;
    AnimationClock::remove(this);
}

void ZAI::dispose() {
    if (checkNum_) ZSetTimeout::clearInterval(checkNum_);
    checkNum_ = 0;
    // Set before the rest is torn down, so that a start() still waiting on a timer returns at
    // once.
    isDispose = true;
    modelAI_ = nullptr;
    stop();
    if (bp) {
        bp->removeEventListener(ZGameClip::EVENT_BORDER_TOUCH, bind(&ZAI::borderTouchHandle));
        // The fighter has a single slot for this listener, so it is emptied only while it holds
        // this host's hook.
        if (bp->moveXListener == bind(&ZAI::moveXHook)) bp->moveXListener = nullptr;
    }
    moveObj = Value();
    // Both helpers hold a reference back to this host, so letting go of them here unties the ring.
    ha = nullptr;
    ml = nullptr;
    Object::dispose();
}

void ZAI::advanceTime(double) {
    if (!bp || isDispose) return;
    // With no AI type chosen, a tick does nothing but leave the clock once the world is gone.
    if (aiType == 0) {
        if (!ZWorld::instance) stop();
        return;
    }
    if (isAiHold || !bp->isPlay()) return;
    const auto& label = bp->currPlayLabel();
    // Choices wait while these opening and taunt animations play, so that a new label or key does
    // not cut in.
    if (label.starts_with("初始化") || label.starts_with("挑衅")) return;
    if (bp->p_zgs() || bp->isUnderAttack()) return;
    if (bp->isDie) {
        stop();
        return;
    }

    const double now = ZSetTimeout::getNow();
    // Drawn once, at the first tick, so that hosts that never run take nothing from the game's chance.
    if (isNaN(checkTargetTime)) checkTargetTime = kCheckTargetBaseMs + kCheckTargetSpreadMs * Random::next();
    // A missing or dead target is looked for on each tick that gets here. A live one is compared
    // with the others again after checkTargetTime, 2 to 3 seconds.
    if (!modelAI_ && isFindTarget_ && (isGone(target) || now - pCheckTarget > checkTargetTime))
        searchTarget(now);

    // Runs before the movement, which walks for the attacks saved here. parentSkillTime moves on a
    // launch alone, so skillCD is the least gap between two launches, while the movement goes on
    // with the attacks saved earlier.
    if (aiType == 1 && !modelAI_ && now - parentSkillTime > skillCD && target) {
        if (!ha) ha = make<HitAiLogic>(Ref(this));
        if (ha->advanceTime(0)) parentSkillTime = now;
    }
    if (!bp->isHoleMovie) {
        if (!ml) ml = make<MoveAiLogic>(Ref(this));
        ml->advanceTime(0);
    }
}

void ZAI::delayHitCheck(double time) {
    // A second call during a hold is dropped and does not lengthen it. The hold stops attack,
    // movement and target search alike, since advanceTime returns early.
    if (isAiHold) return;
    isAiHold = true;
    ZSetTimeout::setTimeout(bind(&ZAI::endHold), time);
}

void ZAI::endHold() {
    isAiHold = false;
}

// ---- Scripted moves ----

void ZAI::releaseKeys() {
    bp->key_right(false);
    bp->key_left(false);
}

void ZAI::moveToXY(double xNum, double yNum, const Function& moveFin, const Value& cs, bool isStoryMove) {
    if (!bp) return;
    // An ordinary move cannot push out a story move; it is dropped and its moveFin is not called.
    // A story move may replace either kind.
    if (moveObj.isRecord() && moveObj["isStoryMove"].truthy() && !isStoryMove) return;
    if (bp->isDie) return;

    // NaN for x means the current x, and NaN for y means no vertical goal.
    const double x = isNaN(xNum) ? bp->x() : xNum;
    // Already there: a move under way is cancelled without its own callback, while the new
    // callback still comes by timer, so the caller sees the same order as after a real walk.
    if (x == bp->x() && (isNaN(yNum) || yNum == bp->y())) {
        if (checkNum_) ZSetTimeout::clearInterval(checkNum_);
        checkNum_ = 0;
        unhookMove();
        moveObj = Value();
        releaseKeys();
        const Ref<BasicPerson> fighter = bp;
        if (moveFin) ZSetTimeout::setTimeout(moveFin, kCallbackMs, fighter, cs);
        // The move that this one drops may have stopped the host; it is not to stay stopped.
        restartAfterMove();
        return;
    }

    // A move that replaces another finds the record and skips this, so ismoveStopAI_ keeps telling
    // whether the host ran before the first one. stop() must come ahead of the set-up below, as it
    // lets go of the keys and removes the move listener.
    if (!moveObj.isRecord() && isStart) {
        ismoveStopAI_ = true;
        stop();
    }
    isAutoStart = false;
    moveObj = Value::record({{"x", x},
                             {"y", isNaN(yNum) ? Value(kNaN) : Value(yNum)},
                             {"moveFin", moveFin ? Value(moveFin) : Value(nullptr)},
                             {"cs", cs},
                             {"isStoryMove", isStoryMove}});
    isMoveX_ = false;
    isMoveY_ = false;

    if (x != bp->x()) {
        const bool toRight = x > bp->x();
        // Turns just where the fighter permits it or stands in its waiting label; the key is
        // pressed in either case.
        if (bp->turnEnable() || bp->currPlayLabel() == bp->defaultWait) {
            if (toRight) {
                bp->turnRight();
            } else {
                bp->turnLeft();
            }
        }
        ai::pressSide(*bp, toRight);
        isMoveX_ = true;
    }
    if (!isNaN(yNum) && yNum != bp->y()) {
        isMoveY_ = true;
        // A purely vertical move holds a side key too, because moveXHook derives the y step from
        // the x step.
        if (x == bp->x()) {
            if (bp->gameDirection() > 0) {
                bp->key_right(true);
            } else {
                bp->key_left(true);
            }
        }
        yDir_ = yNum > bp->y() ? 1 : -1;
        bp->moveXListener = bind(&ZAI::moveXHook);
    }

    bp->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&ZAI::moveEventHandle));
    bp->addEventListener(ZGameClip::EVENT_BORDER_TOUCH, bind(&ZAI::borderTouchHandle));
    if (checkNum_) ZSetTimeout::clearInterval(checkNum_);
    // The old timer is cleared first, so replacing a move does not leave two watchers running.
    checkNum_ = ZSetTimeout::setInterval(bind(&ZAI::watchMove), kWatchdogMs);
}

void ZAI::watchMove() {
    if (!isCheckMove || !bp) return;
    if (!moveObj.isRecord()) {
        if (checkNum_) ZSetTimeout::clearInterval(checkNum_);
        checkNum_ = 0;
        return;
    }
    // Other code may release the keys during a move, and without one held the fighter would not
    // get on. The side it faces is pressed again.
    if (bp->keyX == 0) {
        if (bp->gameDirection() > 0) {
            bp->key_right(true);
        } else {
            bp->key_left(true);
        }
    }
}

bool ZAI::moveXHook(double x) {
    if (!moveObj.isRecord()) {
        isMoveY_ = false;
        return false;
    }
    if (isMoveY_) {
        const double goal = moveObj["y"].toNumber();
        // y moves by as much as x would: from y 300 with a step of 6 and yDir_ -1 it comes to 294.
        // A goal of 296 is then passed, which ends the vertical part; y is not set back to the
        // goal.
        bp->setY(bp->y() + std::abs(x - bp->x()) * yDir_);
        bp->flushShadowImg();
        if ((yDir_ > 0 && bp->y() > goal) || (yDir_ < 0 && bp->y() < goal)) {
            isMoveY_ = false;
            arrivalTest();
        }
    }
    // True once no horizontal way is left.
    return !isMoveX_;
}

void ZAI::arrivalTest() {
    if (!moveObj.isRecord()) return;
    if (isMoveX_) {
        const double goal = moveObj["x"].toNumber();
        // An axis is done when the goal is passed, not when it is met: walking right to 500, the
        // fighter is still on its way at 500 and done at 503. The sign of keyX tells which side
        // counts as past.
        if ((bp->keyX > 0 && bp->x() > goal) || (bp->keyX < 0 && bp->x() < goal)) isMoveX_ = false;
    }
    if (!isMoveX_ && !isMoveY_) stopMovie();
}

void ZAI::moveEventHandle(const Event&) {
    arrivalTest();
}

void ZAI::borderTouchHandle(const Event&) {
    // A goal beyond the world's edge could not be reached, so the touch ends the move as if it had
    // arrived. While y is still under way the touch is ignored.
    if (moveObj.isRecord() && !isMoveY_ && bp->isCheckWorldBorder) stopMovie();
}

void ZAI::unhookMove() {
    if (!bp) return;
    if (bp->moveXListener == bind(&ZAI::moveXHook)) bp->moveXListener = nullptr;
    bp->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&ZAI::moveEventHandle));
    bp->removeEventListener(ZGameClip::EVENT_BORDER_TOUCH, bind(&ZAI::borderTouchHandle));
}

void ZAI::stopMovie() {
    if (!moveObj.isRecord()) return;
    if (checkNum_) ZSetTimeout::clearInterval(checkNum_);
    checkNum_ = 0;
    unhookMove();
    const Value o = moveObj;
    // Cleared before the callback is scheduled, so that a second call finds no move and the
    // callback is not scheduled twice. The local keeps moveFin and cs alive until then.
    moveObj = Value();
    isMoveX_ = false;
    isMoveY_ = false;
    const Function moveFin = o["moveFin"].isFunction() ? o["moveFin"].asFunction() : Function();
    if (moveFin) {
        try {
            ZSetTimeout::setTimeout(moveFin, kCallbackMs, bp, o["cs"]);
        } catch (const std::exception& error) {
            Log::debug(fmt::format("ZAI:{}", error.what()), Log::ERROR);
        }
    }
    releaseKeys();
    restartAfterMove();
}

void ZAI::restartAfterMove() {
    // A host that was not running before the move stays stopped. The flag is used up here, so one
    // interrupted run leads to one restart.
    if (!ismoveStopAI_) return;
    ismoveStopAI_ = false;
    ZSetTimeout::setTimeout(bind(&ZAI::start), kCallbackMs);
}

void ZAI::checkMoveObj(const Value& o) {
    if (!o.isRecord()) {
        // Anything but a record drops the move without scheduling its callback, in contrast to
        // stopMovie.
        if (checkNum_) ZSetTimeout::clearInterval(checkNum_);
        checkNum_ = 0;
        unhookMove();
        moveObj = Value();
        return;
    }
    moveToXY(o["x"].toNumber(), o["y"].toNumber(),
             o["moveFin"].isFunction() ? o["moveFin"].asFunction() : Function(), o["cs"],
             o["isStoryMove"].truthy());
}

void ZAI::runAway(std::string_view val) {
    type = "逃跑";
    if (bp) bp->stopFollow();
    runAwayPosition = val;
    // Ends a move under way with its callback; the flight itself is just noted in type and
    // runAwayPosition here.
    stopMovie();
}

}  // namespace quorin
