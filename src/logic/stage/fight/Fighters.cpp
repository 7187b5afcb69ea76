/*
 * Brings fighters into a fight stage and decides when each may act. mcInitFin() sets a fighter up
 * once, then either lets it join through mosterInCamera() or has it wait in checkInV until it
 * moves into view, the camera reaches it, or a blow or health change calls it in. Camera sections
 * use the same path: fighters left outside are placed at the edge and walked in, and push areas at
 * the borders are blocked before the waves are released. hold() freezes all this through _hold,
 * and unhold() runs mcInitFin() again for everyone in the world to resume it.
 */
#include <cmath>
#include <string>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/fight/FightSteps.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "ui/DieUI.h"
#include "ui/ShowGoLogic.h"

// Fighters entering the field: the set-up of every fighter of a fight stage, walking into view, the borders
// of a camera section, and the hold of the whole fight by stories, talks and guides.

namespace quorin {
namespace {

using C = ParseMosterLogic;

/// The ally marker: a pure green shadow, twice as wide, from the effect library's marker picture.
constexpr double kAllyShadowColor = 0x00FF00;
constexpr double kAllyShadowWidth = 2;
/// How the AI's cooldowns stretch by difficulty: gentle on 1, quick on 3; bosses only speed up.
constexpr double kEasyCd = 2;
constexpr double kHardCd = 0.5;

C& logic() {
    return *C::getInstance();
}

Ref<ZGameSprite> hero() {
    return ShowStageLogic::getInstance()->user;
}

bool isPlayerSide(const Ref<ZGameSprite>& p) {
    return p->group() == ZGameSprite::kPlayerGroup;
}

// Tests the fighter's middle only, and an x exactly on an edge counts as outside.
bool isInsideView(const ZWorld& world, const ZGameSprite& p) {
    return p.x() > world.getCameraLeft() && p.x() < world.getCameraRight();
}

bool isFullyInsideView(const ZWorld& world, const ZGameSprite& p) {
    // A halfX that is not a number counts as no width, because any comparison with NaN is false
    // and the fighter could then never be let in. In a view from 0 to 1000, a halfX of 50 passes
    // at x 940 but not at 960, where the right side reaches 1010.
    const double half = std::isnan(p.halfX) ? 0 : p.halfX;
    return p.x() + half < world.getCameraRight() && p.x() - half > world.getCameraLeft();
}

bool hasWaiting(const C& m, const Ref<ZGameSprite>& p) {
    return m.checkInV.isList() && m.checkInV.peek<List>()->contains(Value(p));
}

void mosterInCamera(const Ref<ZGameSprite>& p);

// A blow or a change of health lets a waiting fighter join wherever it stands, with no test of the
// view. The one static Function serves both adding and removing the listener.
const Function& activateFun() {
    static const Function fun([](const Event& event) {
        const auto p = event.currentTarget.as<ZGameSprite>();
        if (p) mosterInCamera(p);
    });
    return fun;
}

const Function& moveInFun() {
    static const Function fun([](const Event& event) {
        const auto p = event.currentTarget.as<ZGameSprite>();
        const Ref<ZWorld> world = ZWorld::instance;
        if (p && world && isFullyInsideView(*world, *p)) mosterInCamera(p);
    });
    return fun;
}

void cameraMoveHandle();

const Function& cameraMoveFun() {
    static const Function fun([] { cameraMoveHandle(); });
    return fun;
}

/// Step 4: the fighter waits outside the view and walks in.
void checkInCamera(const Ref<ZGameSprite>& p) {
    C& m = logic();
    // A fighter already on the list has its listeners, so it is neither listed nor hooked up
    // twice.
    if (hasWaiting(m, p)) return;
    if (!m.checkInV.isList()) m.checkInV = Value::list();
    m.checkInV.push(Value(p));
    if (const Ref<ZWorld> world = ZWorld::instance)
        world->addEventListener(ZWorld::EVENT_CAMERA_MOVE, cameraMoveFun());
    // It has to cross the border from outside, so both border checks stay off until
    // mosterInCamera() turns them on.
    p->setIsCheckBorder(false);
    p->isCheckWorldBorder = false;
    p->addEventListener(ZGameSprite::EVENT_MODIFY_HP, activateFun());
    p->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, activateFun());
    p->addEventListener(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, moveInFun());
}

/// Step 6 for one fighter: from just off the nearer edge of the view, it walks in.
void sendIn(const ZWorld& world, const Ref<BasicPerson>& person) {
    if (const Ref<ZAI> ai = person->getAi()) {
        ai->stop();
        // mosterInCamera() starts only an AI whose isAutoStart is off, so clearing it here is what
        // gets the AI going again after the walk.
        ai->isAutoStart = false;
    }
    // Cleared here as well as in checkInCamera(), which returns early for a fighter that is
    // already waiting.
    person->setIsCheckBorder(false);
    person->isCheckWorldBorder = false;
    const double width = person->width();
    // With a view from 0 to 1000 and a width of 80, a fighter at 1200 is put at 1080 and walks
    // left, while one at -300 is put at -80 and walks right.
    if (person->x() + width > world.getCameraRight()) {
        person->setX(world.getCameraRight() + width);
        person->key_left(true);
    } else {
        person->setX(world.getCameraLeft() - width);
        person->key_right(true);
    }
    checkInCamera(person);
}

void cameraMoveHandle() {
    C& m = logic();
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;
    for (const Value& waiting : lastFirst(m.checkInV)) {
        const auto p = waiting.as<ZGameSprite>();
        // Letting a fighter in also takes it off checkInV while this loop is running.
        if (p && isFullyInsideView(*world, *p)) mosterInCamera(p);
    }
    // The camera is listened to only while someone waits; checkInCamera() adds the listener again
    // for the next one. During a hold nobody leaves the list, so the listener stays.
    if (!m.checkInV.isList() || m.checkInV.size() == 0) {
        world->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, cameraMoveFun());
    }
}

/// Step 5: the fighter joins the fight.
void mosterInCamera(const Ref<ZGameSprite>& p) {
    C& m = logic();
    // Nothing may change before this test: a fighter turned away by a hold keeps its place in
    // checkInV and its listeners, and can be let in later.
    if (m._hold) return;
    if (m.checkInV.isList()) m.checkInV.peek<List>()->remove(Value(p));
    if (const auto person = p.as<BasicPerson>()) {
        // Lets go of the key that sendIn() pressed, or the fighter would keep walking.
        person->key_left(false);
        person->key_right(false);
    }
    p->removeEventListener(ZGameSprite::EVENT_MODIFY_HP, activateFun());
    p->removeEventListener(ZGameSprite::EVENT_UNDER_ATTACK, activateFun());
    p->removeEventListener(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, moveInFun());
    const Ref<ZAI> ai = p->getAi();
    if (ai) ai->checkMoveObj(nullptr);
    p->setIsCheckBorder(true);
    // A fighter whose AI is marked noAI stays free of the world border; one with no AI at all is
    // checked.
    p->isCheckWorldBorder = !(ai && ai->noAI);
    p->setDefaultContralRun(false);
    // An AI with isAutoStart on is taken as already released, which makes a second call for the
    // same fighter harmless to its running AI.
    if (!ai || ai->isAutoStart) return;
    ai->stop();
    // The hero's AI is left stopped here, and his isAutoStart stays off.
    if (p == hero()) return;
    ai->isAutoStart = true;
    ai->start();
}

bool isFighting(const ZGameSprite& p) {
    return p.isActive && !p.isDie && !p.isDispose() && p.fightData().isPresent();
}

void stopPortalsWhileMonsters(C& m) {
    const auto portals = ChuanSongMenLogic::getInstance();
    // mcInitFin() calls this for each fighter, so the isstop test keeps portals that are already
    // closed from being stopped again.
    if (m.mosterNum() != 0 && !portals->isstop) portals->stop();
}

const Function& allInCameraFun() {
    static const Function fun([] { logic().checkAllMosterInCamera(); });
    return fun;
}

const Function& bordersFun() {
    static const Function fun([] { logic().checkShowCurrMosters(); });
    return fun;
}

/// Blocks the entry points of one side for a push area's lane: both lanes when it names none.
void blockSide(const Value& blocked, const Value& area, Key front, Key back) {
    const Value line = area.opt("line");
    if (line.isAbsent()) {
        blocked.set(front, true);
        blocked.set(back, true);
    } else if (line.toInt() == 1) {
        blocked.set(front, true);
    } else {
        blocked.set(back, true);
    }
}

/// The damage hook: the fighter hit, or the fighter whose part was hit, takes the blow by its own rule.
void applyHit(const Event& event) {
    // While the death screen is up, blows do nothing.
    if (DieUI::instance && DieUI::instance->isShow) return;
    guard("ParseMosterLogicUnderAttack:", [&] {
        auto target = event.target.as<ZGameSprite>();
        // A part is not a fighter itself, so its direct parent is tried; if that is none either,
        // the blow is dropped.
        if (!target && event.target)
            target = Ref<DisplayObject>(event.target.as<DisplayObject>()->parent()).as<ZGameSprite>();
        if (!target) return;
        const auto attacker = event.data.opt("gs").as<ZGameSprite>();
        // A blow without a known attacker still lands, at a scale of 1.
        target->underAttackModifyHPLogic(attacker, event.data, attacker ? attacker->numScale : 1);
    });
}

}  // namespace

namespace fight {

const Function& hitFun() {
    static const Function fun([](const Event& event) { applyHit(event); });
    return fun;
}

// The Functions passed here must be the same static ones that were added, or the listeners would
// outlive the stage.
void dropFighterListeners() {
    if (ZWorld::instance) ZWorld::instance->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, cameraMoveFun());
    GameUtil::removeHoldStateChangeListener(allInCameraFun());
    GameUtil::removeHoldStateChangeListener(bordersFun());
}

}  // namespace fight

void ParseMosterLogic::mcInitFin(const Ref<ZGameSprite>& p) {
    if (!p) return;
    if (!initCatch.isList()) initCatch = Value::list();
    // A second call, as unhold() makes, skips the set-up so that no listener is attached twice,
    // and lets the fighter join even if it was still waiting outside the view.
    if (initCatch.peek<List>()->contains(Value(p))) {
        mosterInCamera(p);
        stopPortalsWhileMonsters(*this);
        return;
    }
    initCatch.push(Value(p));
    p->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, fight::hitFun());
    p->addEventListener(ZClip::EVENT_MC_DISPOSE, fight::disposeFun());
    p->addEventListener(ZGameSprite::EVENT_DIE, fight::dieFun());

    const Value data = p->fightData();
    if (data.isPresent()) {
        const bool isBoss = data.opt("boss").equalsText("1");
        // A boss with a prop_user gets no boss bar and falls through to the ordinary foes'
        // cooldowns below.
        if (isBoss && !isPlayerSide(p) && !p->prop_user) {
            ZBossUI::getInstance()->show(Value(p));
            // Bosses are quick on difficulty 2 as well as 3, where other foes change only on 1 and
            // 3: on 1 a boss keeps its scale while the others get 2.
            if (Util::difficult == 2 || Util::difficult == 3) p->cdScale = kHardCd;
        } else if (!isPlayerSide(p)) {
            if (Util::difficult == 1) p->cdScale = kEasyCd;
            if (Util::difficult == 3) p->cdScale = kHardCd;
        } else if (p != hero()) {
            p->setShadowColor(kAllyShadowColor);
            p->shadowWScale = kAllyShadowWidth;
            const auto assets = ZAssetManager::getInstance();
            p->setShadowT(assets->getLibTexture(assets->getLibObj("effect"), "标识投影"));
        }
    }
    if (const Ref<ZAI> ai = p->getAi()) {
        // Holds the AI back until mosterInCamera() lets the fighter join, and leaves the flag in
        // the state that method needs to start it.
        ai->isAutoStart = false;
        ai->stop();
    }
    if (!p->stage()) {
        if (const auto person = p.as<BasicPerson>()) person->fightInit();
    }
    if (p != hero()) {
        const Ref<ZWorld> world = ZWorld::instance;
        // Partners join at once wherever they stand; only foes have to come into view first.
        if (!isPlayerSide(p) && world && !isInsideView(*world, *p)) {
            // While a section holds the view, a foe that arrives beyond it on no way in, as a summon may,
            // would stand out of reach and keep the section from ever being cleared.
            const auto person = p.as<BasicPerson>();
            const Ref<ZAI> ai = p->getAi();
            const bool isWalkingIn = ai && ai->checkMoveObj().isRecord();
            // Outside a camera section, or with an AI that cannot walk or already has a way in,
            // the foe keeps its place and just waits to be seen.
            if (isExecingCamera && person && ai && !ai->noAI && !isWalkingIn) {
                sendIn(*world, person);
            } else {
                checkInCamera(p);
            }
        } else {
            mosterInCamera(p);
        }
    }
    stopPortalsWhileMonsters(*this);
}

void ParseMosterLogic::underAttack(const Event& event) {
    applyHit(event);
}

void ParseMosterLogic::checkAllMosterInCamera() {
    if (GameUtil::checkIsHold()) {
        // The check is put off, not dropped: the listener calls this method again when the hold
        // state changes.
        GameUtil::addHoldStateChangeListener(allInCameraFun());
        return;
    }
    GameUtil::removeHoldStateChangeListener(allInCameraFun());
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;
    // The loop runs over a copy, so changes to the world's list meanwhile do not upset it.
    for (const auto& person : std::vector(world->persons)) {
        if (!person || !isFighting(*person)) continue;
        const Ref<ZAI> ai = person->getAi();
        if (!ai || ai->noAI) continue;
        // The hero is not moved to the edge; he only gets his border checks back.
        if (person == hero()) {
            person->isCheckWorldBorder = true;
            person->setIsCheckBorder(true);
            continue;
        }
        if (isInsideView(*world, *person)) continue;
        sendIn(*world, person);
    }
}

void ParseMosterLogic::checkShowCurrMosters() {
    if (GameUtil::checkIsHold()) {
        GameUtil::addHoldStateChangeListener(bordersFun());
        return;
    }
    GameUtil::removeHoldStateChangeListener(bordersFun());
    const Ref<ZWorld> world = ZWorld::instance;
    if (world) {
        // Blocks left from the section before are cleared first, and the lock is built anew from
        // the areas that touch the present borders.
        world->lockPosition = nullptr;
        const Value blocked = Value::record();
        for (const Value& borders : world->areaBorders) {
            for (const auto& [name, records] : borders.entries()) {
                for (const Value& area : records.items()) {
                    if (area.opt("disable").truthy()) continue;
                    const double x = area.opt("x").toNumber();
                    const double x2 = area.opt("x2").toNumber();
                    // With borders at 1000 and 2000, an area from 2100 to 2300 lies wholly
                    // outside. It is disabled and noted in autoLockArea, which tells it from areas
                    // that were disabled before.
                    if (x > world->rightBorder || x2 < world->leftBorder) {
                        area.set("disable", true);
                        if (!autoLockArea.isList()) autoLockArea = Value::list();
                        autoLockArea.push(area);
                    } else if (area.opt("isPush").truthy() && x < world->leftBorder &&
                               world->leftBorder < x2) {
                        // With the left border at 1000, a push area from 900 to 1100 lies across
                        // it, so foes must not enter through its lane.
                        blockSide(blocked, area, "lb", "lt");
                    } else if (area.opt("isPush").truthy() && x < world->rightBorder &&
                               world->rightBorder < x2) {
                        blockSide(blocked, area, "rb", "rt");
                    }
                }
            }
        }
        if (blocked.size() > 0) world->lockPosition = blocked;
    }
    // The waves come last, once the borders and blocked entries are settled; a hold above puts
    // their release off too.
    fight::showCurrMosters();
}

void ParseMosterLogic::hold() {
    // Set before anything is stopped, so that no event from the steps below can let a fighter
    // join.
    _hold = true;
    if (const Ref<ZWorld> world = ZWorld::instance) {
        for (const auto& person : std::vector(world->persons)) {
            if (!person || person == hero()) continue;
            const Ref<ZAI> ai = person->getAi();
            // An AI without isStoryStop keeps running through the hold.
            if (!ai || !ai->isStoryStop) continue;
            ai->isAutoStart = false;
            ai->checkMoveObj(nullptr);
            ai->stop();
        }
    }
    ChuanSongMenLogic::getInstance()->stop();
    if (ShowGoLogic::instance) ShowGoLogic::instance->hiddenAll();
    if (ZFightUI::instance) ZFightUI::instance->hidden();
}

void ParseMosterLogic::unhold() {
    // Cleared first, since mosterInCamera() turns every fighter away while it is set.
    _hold = false;
    zw = ZWorld::instance;
    if (!zw) return;
    const auto persons = std::vector(zw->persons);
    for (auto person = persons.rbegin(); person != persons.rend(); ++person) {
        const Ref<BasicPerson> p = *person;
        if (!p) continue;
        // Fighters already set up have their stopped AIs started again, and those that arrived
        // during the hold get their full set-up now.
        guard("mcInitFinErr:", [&] { mcInitFin(p); });
        p->updateMoveX();
        // A fighter goes back to its battle label only if it has one, is not already playing it,
        // and the fight type is 0.
        if (p->currPlayLabel() != "战斗" && p->getIsExistLabel("战斗") && Util::fightType() == 0) {
            p->isHoleMovie = false;
            p->gotoPlayLabel("战斗");
        }
    }
    if (ZFightUI::instance) ZFightUI::instance->show();
    if (isStart) showGo();
}

}  // namespace quorin
