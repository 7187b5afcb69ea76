/*
 * Runs a stage once it is built: brings in the hero and followers, switches play between held and
 * released, and handles keys, portals and exits. The start method prepares the areas and applies
 * the current hold state through holdChangeHandle, which picks holdStage or releaseStage; later
 * hold changes come back through the same handler. The getUser method makes or reuses the hero,
 * places it and attaches the listeners that drive talk icons, waking monsters and sprite changes.
 * Followers enter through addFollower and take their movement settings from the hero. These
 * methods share user, zw and stageObj, and much of the code copes with a missing hero or world.
 */
#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/effect/LevelupEffectLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/reward/ExpSprite.h"
#include "game/role/RoleInfo.h"
#include "game/talk/LargeTalk.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/ui/ZContralView.h"
#include "game/world/ZWorld.h"
#include "logic/rules/Skills.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"
#include "ui/ShowGoLogic.h"
#include "ui/StageFont.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

using C = ShowStageLogic;

// The value of the stage's "followerEnable" that keeps followers out; the word means "no".
constexpr std::string_view kFollowerOff = "否";
constexpr std::string_view kHeroName = "user";
/// The camera follows the hero at this speed and easing.
constexpr double kFollowSpeed = 0.2;
constexpr double kFollowTween = 2;
/// The "a" key talks this long after the press, on the game clock.
constexpr double kTalkKeyDelayMs = 100;
/// While loading, a follower stands this far behind the hero; a new one this much above the hero's y.
constexpr double kFollowerGap = 10;
constexpr double kFollowerLift = 5;
/// Control types: the fight pad, and none shown.
constexpr int kFightControl = 1;
constexpr int kWalkControl = 2;

bool isShown(const Value& record, Key flag) {
    return record.opt(flag).truthy();
}

/// A skin library lends its clips from another; the actor then keeps the lending library as its own.
bool showsClip(const ZGameSprite& actor, const Value& libObj, std::string_view mcName) {
    return actor.isSame(libObj, mcName) || (actor.defSkinObj.same(libObj) && actor.mcName() == mcName);
}

// The flag is kept on the stage record itself, so a title guarded by it is shown once for that
// record.
void showStageTitle(const Value& stage, std::string_view name, std::string_view english) {
    StageFont::getInstance()->show(name, english);
    stage.set("isShowStageFont", true);
}

}  // namespace

// Order matters here. The areas are disabled first, because releaseStage can reach checkShowGo,
// which clears "disable" on portal objects again.
void ShowStageLogic::start() {
    if (zw) {
        zw->noAutoCameraScaleMove = false;
        for (const Value& group : zw->areaBorders) {
            for (const auto& [name, areas] : group.entries()) {
                // Areas whose name contains "挨打" (being hit) are disabled but also marked
                // "autoEnable"; those containing "传送门" (portal) are only disabled. A name with
                // both counts as a hit area.
                const bool isHitArea = text::contains(name.view(), "挨打");
                const bool isPortal = text::contains(name.view(), "传送门");
                for (const Value& area : areas.items()) {
                    if (isHitArea) {
                        area.set("disable", true);
                        area.set("autoEnable", true);
                    } else if (isPortal) {
                        area.set("disable", true);
                    }
                }
            }
        }
    }
    showStageFont();
    GameUtil::addHoldStateChangeListener(bind(&C::holdChangeHandle));
    // The listener reports only later changes, so the handler is called once by hand to apply the
    // state that holds now.
    holdChangeHandle();
    if (!StageKinds::isFight(uiType)) {
        const auto save = SaveLogic::getInstance();
        for (const Key key : {Key("arenaDieNum"), Key("arenaDieNumD"), Key("dieNum")})
            save->saveObject(key, nullptr);
        // Called here as well as in releaseStage, because a stage that starts held, or without a
        // hero, does not get there.
        checkShowGo();
    }
    // An exception from the stage's own start is logged and goes no further, so the rest of the
    // stage keeps running.
    try {
        if (uiType == StageKinds::kWorldMap) {
            Util::callPlugin("startMap");
        } else if (StageKinds::isHouse(uiType)) {
            Util::callPlugin("startHome");
        } else if (StageKinds::isFight(uiType)) {
            ParseMosterLogic::getInstance()->start();
        } else {
            ShowTalkLogic::getInstance()->checkShowTalkIco({}, false);
        }
    } catch (const std::exception& error) {
        trace(fmt::format("ShowStageLogicStartErr:{}", error.what()));
    }
}

// Gives the place of the current group among all groups, as "done/all". Neighbouring rows of one
// group count once: groups 1, 1, 2, 3 with the current group 2 give "2/3". Outside fights, or
// without a group or rows, the text is empty.
std::string ShowStageLogic::progressText() const {
    const Value group = stageObj.opt("group");
    const Value rows = stageObj.opt("arr");
    if (!StageKinds::isFight(uiType) || group.isAbsent() || !rows.isList()) return {};

    int all = 0;
    int done = 0;
    Value counted;
    for (const Value& row : rows.items()) {
        // Town rows are passed over before the last counted group is touched, so a town between
        // two rows of one group does not make it count twice.
        if (row.opt("uiType") == StageKinds::kTown) continue;
        if (counted.isPresent() && row.opt("group") == counted) continue;
        counted = row.opt("group");
        ++all;
        if (counted.toInt() <= group.toInt()) ++done;
    }
    return fmt::format("{}/{}", done, all);
}

// With Util::skewtype set, the "ex_" title comes first, and a later call goes on to the plain
// name. Without it, only a stage that has an "english" text gets a title, once.
void ShowStageLogic::showStageFont() {
    const Value stage = stageObj;
    if (!stage.isRecord()) return;
    if (Util::skewtype) {
        if (stage.opt("ex_english").isPresent() && !isShown(stage, "isShowStageFont")) {
            return showStageTitle(stage, stage.opt("ex_name").str(), stage["ex_english"].str());
        }
        const std::string name = stage.opt("name").str();
        // Compares with the last name shown, so going on to another stage of the same name does
        // not repeat the title.
        if (stage.opt("name").isAbsent() || name == lastStageFontName_) return;
        lastStageFontName_ = name;
        // The progress text is stored in the stage record, so it is worked out once per record and
        // an existing subtitle is kept.
        if (stage.opt("english").isAbsent()) stage.set("english", progressText());
        return showStageTitle(stage, name, stage["english"].str());
    }
    if (stage.opt("english").isPresent() && !isShown(stage, "isShowStageFont"))
        showStageTitle(stage, stage.opt("name").str(), stage["english"].str());
}

// Returns the present hero if it already shows the wanted clip; otherwise disposes of it and
// builds a new one. Without libStr the library in userLib_ is used. An exception is shown on the
// stage, and whatever hero exists by then is returned.
Ref<ZGameSprite> ShowStageLogic::getUser(const MaybeText& libStr, std::string_view mcName) {
    const MaybeText library = libStr ? libStr : userLib_;
    // Holds the last step completed, for the error text. A report with 2, for instance, means that
    // something between step 2 and step 3 threw, such as mergeWeapon.
    int step = 0;
    try {
        const Value libObj = ZAssetManager::getInstance()->getLibObj(library.value_or(""));
        bool isFollowed = true;
        if (user && !user->isDispose()) {
            if (showsClip(*user, libObj, mcName)) return user;
            // If the camera was not on the old hero, it must not jump to the new one. Without an
            // old hero it follows by default.
            isFollowed = user->isMainFollow();
            user->dispose();
        }
        user = Util::newPerson(libObj, mcName);
        RoleInfo::getInstance()->setUser(user);
        user->name = kHeroName;
        step = 1;
        if (daoguang_) user->setGlobalEffect("刀光", daoguang_);
        step = 2;
        user->isNoHiddenDie = true;
        mergeWeapon();
        step = 3;
        // In debug runs the hero learns from the whole skill table, and isForceRighdBody is set
        // unless "isHitkill" has been saved.
        if (ShowCurrScriptLogic::instance && ShowCurrScriptLogic::instance->isDebug) {
            if (SaveLogic::getInstance()->getObject("isHitkill").isAbsent()) user->isForceRighdBody = true;
            GameUtil::learnSkill(ZAssetManager::getInstance()->getLibObj("jinengbiao.jobj"));
        }
        step = 4;
        // Fight data has its own guard and error label, apart from the step numbers.
        guard("setUserFightDataErr:", [&] { user->setFightData(RoleInfo::getInstance()->getFightData()); });
        step = 5;
        // Without a world the hero is complete only up to its fight data: it is not placed and
        // gets no listeners.
        if (!zw) return user;

        placeHero(isFollowed);
        step = 6;
        // The error numbers go from 6 straight to 8 here, as the reports have always counted them.
        noteHeroInFight();
        // A "moveState" given by the stage wins. Only without one does a town make the hero run by
        // default.
        if (stageObj.opt("moveState").isAbsent()) {
            if (uiType == StageKinds::kTown) user->setDefaultContralRun(true);
        } else {
            user->moveState = stageObj["moveState"].toInt();
        }
        step = 8;
        listenToHero();
        step = 9;
        LevelupEffectLogic::getInstance()->start();
        if (const Value shadow = stageObj.opt("shadowType"); shadow.isPresent())
            user->setShadowType(shadow.toInt());
        step = 10;
        // The HP handler is run once with a made-up event, without waiting for the hero's HP to
        // change.
        userHpHandle(*make<Event>(ZGameSprite::EVENT_MODIFY_HP));
        step = 11;
        zw->flushDepth();
        step = 12;
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("getUser异常了啊错误号:{}:{}", step, error.what()));
    }
    return user;
}

// Merges the weapon at once if its library is loaded. Otherwise the job's general weapon is
// fetched, "x_wuqi.zmc" for job "x", and weaponLoadRet finishes the work. The wanted library's
// name travels along, so that the answer can be checked against it.
void ShowStageLogic::mergeWeapon() {
    const auto role = RoleInfo::getInstance();
    const Value weapon = ZAssetManager::getInstance()->getLibObj(role->userWQLib);
    if (weapon.isPresent()) return user->addMerge(weapon);

    const std::string fallback = fmt::format("{}_wuqi.zmc", role->job());
    ZAssetManager::load(
        fallback, "other", bind(&C::weaponLoadRet),
        Value::record({{"weaponLib", role->userWQLib}, {"name", fallback}, {"isRetry", false}}));
}

// A failed load is tried once more. The attempt is remembered in cs, which goes along with the
// second load, so a second failure ends it.
void ShowStageLogic::weaponLoadRet(const Value& lib, const Value& cs) {
    const auto role = RoleInfo::getInstance();
    if (lib.isAbsent()) {
        if (cs["isRetry"].truthy()) return;
        cs.set("isRetry", true);
        ZAssetManager::load(cs["name"].str(), "other", bind(&C::weaponLoadRet), cs);
        return;
    }
    // The hero may have been disposed of or changed weapons during the load; a library that
    // arrives too late for its weapon is ignored.
    if (user && !user->isDispose() && role->userWQLib == cs["weaponLib"].str()) user->addMerge(lib);
}

// Adding the hero and setting the camera are caught separately. A failure in the first is shown,
// the camera is still tried, and getUser goes on.
void ShowStageLogic::placeHero(bool isFollowed) {
    try {
        if (const auto fighter = user.as<BasicPerson>()) {
            zw->addPerson(fighter);
        } else {
            zw->addGameSprite(user);
        }
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("添加角色到场景的时候出错啦！:{}", error.what()));
    }
    if (!isFollowed) return;
    try {
        user->follow(kFollowSpeed, kFollowTween, true);
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("设置镜头跟踪出错啦:{}", error.what()));
    }
}

// Writes the hero's maximum HP and total experience only where they are missing, so the values
// from the start of a run survive its later stages. Outside fights it only turns off the skill
// icon check.
void ShowStageLogic::noteHeroInFight() {
    if (!StageKinds::isFight(uiType)) return user->setIsCheckSkillIco(false);

    // A reference, so the assignment below replaces ParseMosterLogic's own record and not a local
    // copy.
    Value& record = ParseMosterLogic::fightInfo;
    if (!record.isRecord()) record = Value::record();
    bool isChanged = false;
    if (record.opt("maxUserHP").isAbsent()) {
        record.set("maxUserHP", user->maxHP);
        isChanged = true;
    }
    if (record.opt("totalUserExp").isAbsent()) {
        record.set("totalUserExp", RoleInfo::getInstance()->getTotalExp());
        // A new run: what orbs showed of a run left unsettled is no part of this one's tally.
        ExpSprite::fightStageExp = 0;
        isChanged = true;
    }
    if (isChanged) ParseMosterLogic::saveFightInfo();
}

void ShowStageLogic::listenToHero() {
    if (const auto ai = user->getAi()) ai->isAutoStart = false;
    user->addEventListener2(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveHandle));
    user->addEventListener2(ZGameSprite::EVENT_TURN_DIRECTION, bind(&C::turnDirectionHandle));
    // When the sprite changes, turnSpriteHandle registers only this listener on the new one.
    user->addEventListener(ZGameSprite::EVENT_TURN_GAME_SPRITE, bind(&C::turnSpriteHandle));
    user->addEventListener2(ZGameSprite::EVENT_MODIFY_HP, bind(&C::userHpHandle));
    user->addEventListener2(ZGameSprite::EVENT_DIE, bind(&C::userDieHandle));
    user->addEventListener2(ZGameSprite::EVENT_BATI_DISABLE, bind(&C::userBatiHandle));
    user->isCheckWorldBorder = true;
}

// Moving also sets isATalk, without which keyHandle ignores the "a" key.
void ShowStageLogic::moveHandle(const Event& event) {
    isATalk = true;
    ShowTalkLogic::getInstance()->checkShowTalkIco(Value(event.target));
    wakeUpByDistance();
}

void ShowStageLogic::turnDirectionHandle(const Event& event) {
    ShowTalkLogic::getInstance()->checkShowTalkIco(Value(event.target));
}

// Points both this stage and RoleInfo at the new sprite, then listens on it, so that the next
// change is noticed too. An event without a sprite leaves the hero as it is.
void ShowStageLogic::turnSpriteHandle(const Event& event) {
    const auto next = event.data.as<ZGameSprite>();
    if (!next) return;
    user = next;
    RoleInfo::getInstance()->setUser(next);
    next->addEventListener(ZGameSprite::EVENT_TURN_GAME_SPRITE, bind(&C::turnSpriteHandle));
}

// Returns true only for "up", "down" and "a", and only outside fights. The result is the same for
// press and release, though only a press has an effect.
Value ShowStageLogic::keyHandle(const Value& key, bool isKeyDown) {
    const std::string name = key.str();
    const bool isFight = StageKinds::isFight(uiType);
    if (name == "up" || name == "down") {
        if (isKeyDown && zw && user) {
            // The touch point lies half the waitHeight above the hero's y: y 400 with a height of
            // 120 gives 340. It is passed both in the coordinates of mosterSp and in global ones.
            const Point p{user->x(), user->y() - user->waitHeight() / 2};
            zw->setTouchPoint(p, zw->mosterSp->localToGlobal(p), 1);
        }
        return !isFight;
    }
    if (name == "a") {
        if (isKeyDown && isATalk) ZSetTimeout::setTimeout(bind(&C::talkToNearNPC), kTalkKeyDelayMs);
        return !isFight;
    }
    return false;
}

void ShowStageLogic::talkToNearNPC() {
    const auto talk = ShowTalkLogic::getInstance();
    // Keys reach the stage under a modal screen too. A talk begun there would hide that screen, which still
    // holds the pause that the talk waits out: the player would be left with neither.
    if (talk->isTalking || Util::realIsPauseing()) return;
    // Looks for the NPC now and not at the key press, since the hero may have moved during the
    // delay. With nobody near, nothing starts.
    if (const auto npc = talk->checkShowTalkIco({}, false)) talk->startTalk(npc);
}

// Holds or releases the stage according to the current state, not to anything passed in. It is
// safe to call again only as far as holdStage and releaseStage are, since it does not compare with
// the previous state.
void ShowStageLogic::holdChangeHandle() {
    if (zw && (!user || user->isDispose())) {
        // With a world but no usable hero, the full release cannot run. A fight already under way
        // is still let go, and no fight logic is created for it.
        if (!GameUtil::checkIsHold() && StageKinds::isFight(uiType) && ParseMosterLogic::instance)
            ParseMosterLogic::instance->unhold();
        return;
    }
    GameUtil::checkIsHold() ? holdStage() : releaseStage();
}

// The counterpart of releaseStage: what is stopped here must be started again there. A fight
// pauses through ParseMosterLogic; elsewhere the followers' AI and the portals are stopped one by
// one.
void ShowStageLogic::holdStage() {
    if (const auto fighter = user.as<BasicPerson>()) fighter->contralStop();
    ShowTalkLogic::getInstance()->setCancelCheckTalk(true);
    if (zw) {
        if (StageKinds::isFight(uiType)) {
            ParseMosterLogic::getInstance()->hold();
        } else {
            forEachShownFollower([](const Ref<ZAI>& ai) {
                // Auto-start is cleared as well as the AI being stopped, so that a follower does
                // not set off again during the hold.
                ai->isAutoStart = false;
                ai->stop();
            });
            if (ChuanSongMenLogic::instance) ChuanSongMenLogic::instance->stop();
        }
    }
    // While the stage is held, a new follower must not come in through addFollowerHandle, which
    // would start its AI.
    RoleInfo::getInstance()->removeEventListener(RoleInfo::EVENT_ADD_FOLLOWER, bind(&C::addFollowerHandle));
    GameUtil::hiddenUI();
}

// Clears away talk bubbles, the large talk and the touch mask first, then gives back the controls,
// the camera and talking, and last the world's own movement. The instances are tested directly, so
// none is created just to be closed.
void ShowStageLogic::releaseStage() {
    TalkBubbleLogic::hiddenAll();
    if (LargeTalk::instance) LargeTalk::instance->close();
    if (TouchMask::instance) TouchMask::instance->dispose();

    const bool isFight = StageKinds::isFight(uiType);
    if (const auto fighter = user.as<BasicPerson>()) {
        // A stage with "ctrlType" "1" gets the fight pad even when it is not a fight.
        const bool isFightControl = isFight || stageObj.opt("ctrlType") == "1";
        const Value pad = ZAssetManager::getInstance()->getLibObj(ZContralView::contralModel());
        fighter->contralStart(pad, isFightControl ? kFightControl : kWalkControl);
        // Set after contralStart, and only if the fighter has a zc by then.
        if (fighter->zc) fighter->zc->keyListener = bind(&C::keyHandle);
    }
    // Wherever the camera went during the hold, it returns to the hero.
    if (user) user->follow(kFollowSpeed, kFollowTween, true);
    ShowTalkLogic::getInstance()->setCancelCheckTalk(false);
    if (zw) {
        if (isFight) {
            ParseMosterLogic::getInstance()->unhold();
        } else {
            forEachShownFollower([](const Ref<ZAI>& ai) {
                ai->isAutoStart = true;
                ai->start();
            });
            // Must come before checkShowGo, which gives up when there is no ChuanSongMenLogic
            // instance.
            ChuanSongMenLogic::getInstance()->start();
            checkShowGo();
        }
        RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_ADD_FOLLOWER, bind(&C::addFollowerHandle));
    }
    guard("ShowStageLogicErr:", [&] { GameUtil::showUI(uiType); });
}

// Finds the followers in the world by name and skips those not placed or without an AI. It uses zw
// unchecked, so callers must test it first, as both do.
void ShowStageLogic::forEachShownFollower(const std::function<void(const Ref<ZAI>&)>& work) {
    for (const Value& follower : RoleInfo::getInstance()->getShowFollowerArr().items()) {
        const auto actor = zw->getChildByGameSpriteName(follower.opt("name").str()).as<ZGameSprite>();
        if (!actor) continue;
        if (const auto ai = actor->getAi()) work(ai);
    }
}

// Shows the way through the portals, but only when the stage's "sceneObj" is of a fight kind. A
// portal leading back to the parent stage gets 0 instead of a direction; otherwise 1 stands for
// the right portal and -1 for the left.
void ShowStageLogic::checkShowGo() {
    const auto portals = ChuanSongMenLogic::instance;
    if (!zw || !portals || !portals->csm.isList()) return;
    if (!StageKinds::isFight(stageObj.opt("sceneObj").opt("uiType").str())) return;

    const Value wayBack = parentStageObj.opt("warID");
    const auto go = ShowGoLogic::getInstance();
    for (const Value& portal : lastFirst(portals->csm)) {
        const std::string area = portal.opt("areaid").str();
        const bool isBack = wayBack.isPresent() && portal.opt("arrive") == wayBack;
        if (area == "传送门右") {
            go->show(isBack ? 0 : 1);
        } else if (area == "传送门左") {
            go->show(isBack ? 0 : -1);
        } else {
            for (const Value& o : portal.opt("obj").items()) {
                // The sign is centred on the object with the half size rounded down: x 100 and
                // width 51 give 125.
                const double x = o.opt("x").toNumber() + std::floor(o.opt("w").toNumber() / 2);
                const double y = o.opt("y").toNumber() + std::floor(o.opt("h").toNumber() / 2);
                go->show(0, Value::record({{"x", x}, {"y", y}}), o);
                // Pointing the player to this object goes together with enabling it.
                o.set("disable", false);
            }
        }
    }
}

// The event may carry a portal's area id, which is turned into the stage it leads to; an id that
// matches no portal is used as it is. While the portals are stopped, as during a hold, nothing
// happens.
void ShowStageLogic::inHandle(const Event& event) {
    const auto portals = ChuanSongMenLogic::instance;
    if (portals && portals->isstop) return;

    std::string id = event.data.str();
    if (portals) {
        for (const Value& portal : portals->csm.items()) {
            if (portal.opt("areaid") == id) id = portal.opt("arrive").str();
        }
    }
    const Value row = ZAssetManager::getInstance()->getLibObj("ditupeizhibiao.jobj").opt(id);
    // The mere presence of "noClickIn" bars entry, whatever its value.
    if (row.opt("noClickIn").isPresent()) return;
    ShowCurrScriptLogic::getInstance()->parse({}, id);
}

void ShowStageLogic::out() {
    if (const Value exit = stageObj.opt("out"); exit.isPresent())
        ShowCurrScriptLogic::getInstance()->parse({}, exit.str());
}

// Records the target scene together with the ids of the stage being left, which must be read while
// parseObj still describes that stage. Without a stage record nothing is changed and the hero is
// not kept.
void ShowStageLogic::sendOut(const MaybeText& sceneID) {
    const auto switcher = ShowCurrScriptLogic::getInstance();
    const Value record = switcher->currGameStageInfo;
    if (!record.isRecord()) return;
    record.set("sceneID", sceneID);
    record.set("parent",
               Value::record({{"sceneID", parseObj.opt("sceneID")}, {"warID", parseObj.opt("warID")}}));
    keepHeroForNextStage();
}

// Brings one follower in, reusing an actor of the same name where possible. Nothing happens if the
// stage bars followers or the fight info already lists this one as dead.
void ShowStageLogic::addFollower(const Value& fo) {
    if (stageObj.opt("followerEnable") == kFollowerOff) return;
    const auto fight = ParseMosterLogic::instance;
    if (fight && fight->getFightInfoByID(fo.opt("name").str()).opt("isDie").truthy()) return;

    const bool isFight = StageKinds::isFight(uiType);
    std::string model = fo.opt("model").str();
    if (!isFight) {
        // Outside fights "czModel" takes the place of the fight model when it is given.
        if (fo.opt("czModel").isPresent()) model = fo["czModel"].str();
        // Followers come back whole outside fights.
        fo.remove("hp");
    }
    Log::debug(fmt::format("加载随从ID:{} 加载随从模型:{}", fo.opt("id").str(), model), Log::TIP);
    const std::string name = fo.opt("name").str();
    const Value lib = ZAssetManager::getInstance()->getLibObj(model);

    const Value npc = getNPCObject(name);
    // An NPC of the same name that already stands in the stage becomes the follower, so the
    // character does not appear twice.
    Ref<ZGameSprite> actor = npc.opt("d").as<ZGameSprite>();
    Ref<ZGameSprite> replaced;
    // An actor showing a clip from another library cannot be reused. The exchange empties actor,
    // which makes the follower count as new, and keeps the old one for turnGameSprite.
    if (actor && !showsClip(*actor, lib, actor->mcName())) replaced = std::exchange(actor, nullptr);
    const bool isNew = !actor;
    if (isNew) {
        actor = Util::newPerson(lib);
        actor->name = name;
        actor->addEventListener(ZGameSprite::EVENT_DIE, bind(&C::followerDieHandle));
        if (replaced) actor->turnGameSprite(replaced);
    }
    Preload::getInstance()->addPreload(lib);
    // Sets the x position and direction first; setUpFollower then adds the actor to the world and
    // sets its y.
    placeFollower(actor, isNew);
    guardQuietly([&] { setUpFollower(actor, fo, isNew, isFight); });
    // Lets getNPCByName find the follower when its NPC record had no actor yet.
    if (npc.isRecord() && npc.opt("d").isAbsent()) npc.set("d", actor);
}

// During loading the follower stands right behind the hero. Later, a new one starts just outside
// the view, while a reused actor stays where it is.
void ShowStageLogic::placeFollower(const Ref<ZGameSprite>& actor, bool isNew) {
    if (!user || !zw) return;
    if (ZLoading::instance) {
        const bool isRight = user->direction() == 1;
        // A hero at x 500 facing right puts the follower at 490, one facing left at 510, and both
        // look the same way.
        actor->setX(user->x() + (isRight ? -kFollowerGap : kFollowerGap));
        isRight ? actor->turnRight(true) : actor->turnLeft(true);
    } else if (isNew) {
        const double left = zw->getCameraLeft();
        const double right = zw->getCameraRight();
        const double width = actor->waitWidth();
        // Takes the edge nearer to the hero. With a view from 0 to 1000 and a follower 80 wide, a
        // hero at 700 gives 1080 and one at 300 gives -80; a tie goes to the left.
        actor->setX(user->x() - left > right - user->x() ? right + width : left - width);
    }
}

// Copies the hero's running, border and group settings, so both move under the same rules and
// fight on the same side. It needs a BasicPerson and a hero, and otherwise leaves the actor as it
// is.
void ShowStageLogic::setUpFollower(const Ref<ZGameSprite>& actor, const Value& fo, bool isNew, bool isFight) {
    const auto fighter = actor.as<BasicPerson>();
    if (!fighter || !user) return;

    fighter->setDefaultContralRun(user->defaultContralRun());
    fighter->moveState = user->moveState;
    fighter->setIsCheckBorder(user->isCheckBorder());
    fighter->isCheckWorldBorder = user->isCheckWorldBorder;
    fighter->setGroup(user->group());
    fighter->setFightData(fo);
    if (const Value shadow = stageObj.opt("shadowType"); shadow.isPresent())
        fighter->setShadowType(shadow.toInt());
    fighter->soulId = fighter->name;

    Value aiModel = fo.opt("ai");
    const auto ai = fighter->getAi();
    // Outside fights "czAi" replaces the follower's normal AI, and a story stop is lifted with it.
    if (!isFight && fo.opt("czAi").isPresent()) {
        aiModel = fo["czAi"];
        if (ai) ai->isStoryStop = false;
    }
    if (ai) {
        // A named AI model is only set here; starting it is left to others, such as
        // addFollowerHandle. With no name, or an empty one, the follower trails the hero and
        // starts at once.
        if (aiModel.isPresent() && !aiModel.str().empty()) {
            ai->setAIModel(aiModel.str());
        } else {
            ai->follow(user);
            ai->isAutoStart = true;
            ai->start();
        }
    }
    // A reused actor may be in the world already, so only an unplaced one is added, on the hero's
    // line.
    if (!fighter->placedWorld()) zw->addPerson(fighter, user->line());
    if (isNew || ZLoading::instance) fighter->setY(user->y() - kFollowerLift);
}

// Finds the follower by identity, through either the dead sprite's fight data or its mo. It
// returns right after the removal, so the loop does not go on over a list that has just changed.
void ShowStageLogic::followerDieHandle(const Event& event) {
    const auto dead = event.target.as<ZGameSprite>();
    if (!dead) return;
    const auto switcher = ShowCurrScriptLogic::getInstance();
    for (const Value& follower : switcher->currGameStageInfo.opt("farr").items()) {
        if (follower.same(dead->fightData()) || follower.same(dead->mo))
            return switcher->removeWarFollower(follower);
    }
}

// Handles followers who join while the stage is released, so their AI is started at once. The
// actor is looked up again by name because addFollower returns nothing and may have turned the
// follower away.
void ShowStageLogic::addFollowerHandle(const Event& event) {
    if (!zw) return;
    addFollower(event.data);
    const auto actor = zw->getChildByGameSpriteName(event.data.opt("name").str()).as<ZGameSprite>();
    if (const auto ai = actor ? actor->getAi() : nullptr) {
        ai->isAutoStart = true;
        ai->start();
    }
}

}  // namespace quorin
