/*
 * Carries out the game-wide keys of one story row by walking a fixed table. applyGameParams calls
 * the handler of each key that the row has, at most once per handler, and passes it the manager
 * and the shared RowPass. Handlers read their values from the pass and write back to it: isDelay
 * marks a row whose next step is left to something else, such as a nextCG callback. A handler that
 * returns true ends the walk, so keys further down the table are not applied. Handlers reach the
 * world, stage and fight through their current instances and mostly do nothing while these are
 * missing.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/effect/EffectLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/plugin/story/manager/RewardKeys.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/ui/RoundSkillIco.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "hitcheck/GameHitCheck.h"
#include "logic/guide/ShoufuLogic.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/ZGameClip.h"
#include "movie/script/ExecZScript.h"
#include "movie/sound/PlaySound.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/StageFont.h"
#include "ui/UIFightFin.h"

// The game-wide parameter keys of story rows, in the order in which they apply. Each entry of the table
// acts when its key is there, and says whether it ends the pass.

namespace quorin {
namespace {

using story::is;
using story::isSet;
using story::kDone;
using story::numberOf;
using story::present;
using story::splitAtColon;
using story::valueOf;
using RowPass = StoryManager::RowPass;

constexpr double kLightMs = 1000;
// In milliseconds, unlike the cover's other two times, and used when "黑色遮罩" has no positive time
// of its own.
constexpr double kMaskFadeMs = 500;
constexpr double kBlackOutSeconds = 2.5;
constexpr double kBlackFadeOutSeconds = 0.3;
constexpr double kShowFadeSeconds = 0.5;
constexpr double kLockRate = 0.01;
constexpr double kUnlockRate = 0.05;
constexpr double kVolumeMs = 1000;

Ref<ZWorld> world() {
    return ZWorld::instance;
}

Ref<ZGameSprite> player() {
    const auto stage = ShowStageLogic::instance;
    return stage ? stage->user : nullptr;
}

// Having no switcher at all counts as entering too, in which case "黑屏" covers at once and doesn't
// wait.
bool isEntering() {
    const auto switcher = ShowCurrScriptLogic::instance;
    return !switcher || !switcher->isEffectFin;
}

/// The black cover of the story, on top of the root.
Ref<Quad> coverOf(StoryManager& m) {
    // Made on first use and kept by the manager, so "黑色遮罩" and "黑屏" work on one and the same quad.
    if (!m.maskQ) m.maskQ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    m.maskQ->setTouchable(false);
    Util::root()->addChild(m.maskQ);
    return m.maskQ;
}

// Showing starts from alpha 0 even for a display that is already in view. Hiding switches it off
// and stops its clip only once the fade has ended, and the callback's reference keeps the display
// alive until then.
void fadeDisplay(const Ref<DisplayObject>& d, bool isShow) {
    if (!d) return;
    if (isShow) {
        d->setVisible(true);
        if (const auto clip = d.as<ZClip>()) clip->play();
        d->setAlpha(0);
        Tween::to(d, kShowFadeSeconds, {{"alpha", 1}});
        return;
    }
    Tween::to(d, kShowFadeSeconds, {{"alpha", 0}}, {.onComplete = Function([d] {
                                                        d->setVisible(false);
                                                        if (const auto clip = d.as<ZClip>()) clip->stop();
                                                    })});
}

void setControl(const Ref<BasicPerson>& hero, const std::string& onlyLabel) {
    hero->contralStart(Value(ZContralView::contralModel()));
    if (const auto hud = ZFightUI::instance) hud->show(hero, true);
    hero->onlyAllowLabel = onlyLabel;
}

/// Gives the player control for one skill: the learned skill of that order, or the skill of that id.
void startSkill(const Ref<BasicPerson>& hero, const std::string& value) {
    // The value is an id unless a learned skill has it as its order, and the order wins. With "2"
    // and a learned skill 1005 of order 2, id becomes "1005"; without such a skill it stays "2".
    std::string id = value;
    for (const auto& [skillID, learned] : RoleInfo::getInstance()->getSkill().entries()) {
        if (learned.opt("order").equalsText(value)) id = skillID.str();
    }
    // The skill must be bound to an input of the hero.
    Value skill;
    // Runs through the records of all inputs without stopping, so the last match is the one shown
    // on the HUD.
    for (const auto& [action, records] : hero->skillActionObj.entries()) {
        for (const Value& record : records.items()) {
            if (record.opt("id").equalsText(id)) skill = record;
        }
    }
    // A skill bound to no input leaves control as it was, since the hero could not set it off.
    if (!skill.isRecord()) return;
    hero->setIsCheckSkillIco(true);
    setControl(hero, "技能:" + id);
    if (const auto hud = ZFightUI::instance) hud->addSkillIco(skill);
}

using Handler = bool (*)(StoryManager& m, RowPass& pass);

bool eventInterval(StoryManager&, RowPass& pass) {
    // The interval now in force is the fallback. It is static, so a new value outlasts this row
    // and this story.
    ZGameClip::dispatchInterval = toInt(numberOf(pass.p, "事件检测间隔", ZGameClip::dispatchInterval));
    return false;
}

bool randomMonsters(StoryManager&, RowPass& pass) {
    story::drawRandomMonsters(pass);
    return false;
}

// If an offer is made, the row waits and the keys further down the table are left out; otherwise
// the pass goes on as if the key were not there.
bool partnerRevive(StoryManager& m, RowPass& pass) {
    if (!story::offerPartnerRevive(m, pass)) return false;
    pass.isDelay = 1;
    return true;
}

bool runAway(StoryManager&, RowPass& pass) {
    const auto fight = ParseMosterLogic::instance;
    if (!fight) return false;
    if (present(pass.p, "全员逃跑")) fight->runAway(pass.p["全员逃跑"].maybeText(), "0", 0);
    if (present(pass.p, "全员退下")) fight->runAway(pass.p["全员退下"].maybeText(), "0", 1);
    return false;
}

bool clearScene(StoryManager&, RowPass&) {
    const auto scene = world();
    const auto hero = player();
    if (!scene) return false;
    // A copy, because disposing of persons may change the world's own list. The hero and his group
    // are spared; with no hero, everyone goes.
    const auto persons = scene->persons;
    for (auto person = persons.rbegin(); person != persons.rend(); ++person) {
        if (*person == hero) continue;
        if (hero && (*person)->group() == hero->group()) continue;
        (*person)->dispose();
    }
    return false;
}

bool stageTitle(StoryManager&, RowPass& pass) {
    StageFont::getInstance()->show(valueOf(pass.p, "场景文字"), valueOf(pass.p, "场景文字EN"));
    return false;
}

bool itemButtons(StoryManager&, RowPass& pass) {
    // The key forbids, so only "否" enables the buttons; a bare key or another value disables them.
    if (const auto hud = ZFightUI::instance) hud->daojuEnable(is(pass.p, "禁止使用道具", "否"));
    return false;
}

bool defaultZoom(StoryManager&, RowPass& pass) {
    if (const auto scene = world()) scene->setSrcCameraScale(numberOf(pass.p, "修改默认镜头缩放", 1));
    return false;
}

bool startTalk(StoryManager& m, RowPass& pass) {
    if (const auto npc = m.getNameDisplay(valueOf(pass.p, "对话")))
        ShowTalkLogic::getInstance()->startTalk(npc);
    return false;
}

bool sound(StoryManager& m, RowPass& pass) {
    // A skipped story stays silent, so rows rushed through don't pile up their sounds.
    if (!m.isSkip) guardQuietly([&] { Util::playSoundByString(valueOf(pass.p, "音效")); });
    return false;
}

bool capture(StoryManager& m, RowPass& pass) {
    // Both settings are static and only stored here; they stay in force until they are set again.
    if (isSet(pass.p, "收服效果")) ShoufuLogic::showType = toInt(toNumber(valueOf(pass.p, "收服效果")));
    if (isSet(pass.p, "收服粒子"))
        ShoufuLogic::disposeTo = m.getNameDisplay(valueOf(pass.p, "收服粒子")).as<DisplayObject>();
    return false;
}

bool portal(StoryManager&, RowPass& pass) {
    // The table calls this for a bare key too, but without an id there is no portal to start.
    if (isSet(pass.p, "启用传送门"))
        ChuanSongMenLogic::getInstance()->startByID(valueOf(pass.p, "启用传送门"));
    return false;
}

bool autoZoom(StoryManager&, RowPass& pass) {
    const auto scene = world();
    if (!scene) return false;
    if (present(pass.p, "停止镜头自动缩放"))
        scene->setStopAutoCameraScale(!is(pass.p, "停止镜头自动缩放", "否"));
    // Comes after "停止镜头自动缩放" and stops the automatic zoom again, even if the same row has just
    // allowed it with "否". The camera moves at once only when it is below the new limit: with 1.2,
    // a zoom of 0.8 goes to 1.2 and one of 1.5 stays.
    if (isSet(pass.p, "最大镜头缩放")) {
        const double most = numberOf(pass.p, "最大镜头缩放", 1);
        scene->maxMutileCameraScale = most;
        scene->setStopAutoCameraScale(true);
        if (scene->cameraScaleNum() < most) scene->cameraScale(most);
    }
    if (isSet(pass.p, "最小镜头缩放")) scene->minMutileCameraScale = numberOf(pass.p, "最小镜头缩放", 1);
    return false;
}

bool reflect(StoryManager&, RowPass& pass) {
    const auto scene = world();
    const auto hero = player();
    if (!scene || !hero) return false;
    const auto actor = scene->getChildByGameSpriteName(valueOf(pass.p, "强制反弹")).as<ZGameSprite>();
    if (!actor) return false;
    // Turns back what the named actor has launched, or the actor itself if nothing of its own is
    // found in the world.
    const auto launched = scene->getChildByGameSpritePropUser(actor);
    const auto prop = launched ? launched : actor;
    prop->setGroup(hero->group());
    prop->turnBackZGS = hero;
    // Starts the movement afresh from its source values instead of the present ones. The source
    // gravity may be NaN, and then the current gravity serves.
    if (const auto motion = prop->zml)
        motion->setMovie(motion->srcXP, motion->srcYP,
                         isNaN(motion->srcGravity) ? motion->gravity : motion->srcGravity, motion->srcForce);
    prop->turnDirection(true);
    // Sent only after the group, target and direction have changed, so listeners meet the prop as
    // one of the hero's side.
    scene->dispatchEventWith(ZWorld::EVENT_HIT_PROP, false,
                             Value::record({{"prop", prop}, {"hitP", nullptr}}));
    GameHitCheck::collisionEffect(prop);
    return false;
}

bool pointHits(StoryManager&, RowPass& pass) {
    // A static switch that outlasts the row. Values other than "是" and "否" leave it alone.
    if (is(pass.p, "点碰撞检测", "否")) GameHitCheck::banCheckPoint = true;
    if (is(pass.p, "点碰撞检测", "是")) GameHitCheck::banCheckPoint = false;
    return false;
}

bool skipType(StoryManager& m, RowPass& pass) {
    m.skipType = valueOf(pass.p, "跳过");
    return false;
}

bool skipButton(StoryManager&, RowPass& pass) {
    // Another inverted key: the button shows only for "false", and a bare key hides it.
    Skip::setIsShow(is(pass.p, "禁止跳过", "false"));
    return false;
}

bool pushing(StoryManager&, RowPass&) {
    if (const auto scene = world()) {
        for (const auto& person : std::vector(scene->persons)) {
            // Persons with a soul id are left out and keep the border settings that they have.
            if (!person->soulId.empty()) continue;
            person->setIsCheckBorder(true);
            person->isCheckWorldBorder = true;
        }
    }
    return false;
}

bool light(StoryManager&, RowPass& pass) {
    const auto scene = world();
    if (!scene) return false;
    if (isSet(pass.p, "场景亮度"))
        scene->lightAlphaTo(numberOf(pass.p, "场景亮度", 1), numberOf(pass.p, "变化时间", kLightMs));
    return false;
}

bool monsterGroup(StoryManager&, RowPass& pass) {
    if (const auto fight = ParseMosterLogic::instance) fight->startMosterByID(valueOf(pass.p, "怪物组"));
    return false;
}

bool teleport(StoryManager&, RowPass& pass) {
    const auto scene = world();
    if (!scene) return false;
    // With both keys in one row, removal goes before appearance.
    for (const bool isShow : {false, true}) {
        const Key key = isShow ? Key("传送出现") : Key("传送移除");
        if (!present(pass.p, key)) continue;
        std::string group = valueOf(pass.p, key);
        // An empty value stands for group "-1". The hero is moved only under that group, by the
        // line below, and the loop passes over him so that he isn't moved twice.
        if (group.empty()) group = "-1";
        const auto hero = player();
        if (group == "-1" && hero && (!isShow || hero->alpha() == 0)) Util::chuansong(hero, isShow);
        for (const auto& person : std::vector(scene->persons)) {
            if (person == hero || person->group() != group) continue;
            // Only persons that are fully transparent appear; those in view are not teleported
            // again.
            if (isShow && person->alpha() != 0) continue;
            Util::chuansong(person, isShow);
        }
    }
    return false;
}

// "黑色遮罩" only starts its fade and the row goes on meanwhile, whereas "黑屏" outside a scene change
// makes the row wait for the dark.
bool blackCover(StoryManager& m, RowPass& pass) {
    if (present(pass.p, "黑色遮罩")) {
        const double ms = numberOf(pass.p, "黑色遮罩", 0);
        const auto cover = coverOf(m);
        cover->setAlpha(0);
        // Given in milliseconds: 800 fades in 0.8 seconds, and a bare key or 0 in half a second.
        Tween::to(cover, (ms > 0 ? ms : kMaskFadeMs) / 1000, {{"alpha", 1}});
    }
    if (!present(pass.p, "黑屏")) return false;
    if (is(pass.p, "黑屏", "否")) {
        if (const auto cover = m.maskQ) {
            // The callback holds a counted reference, so the manager is still there to drop its
            // cover when the fade ends.
            const Ref<StoryManager> self(&m);
            Tween::to(cover, kBlackFadeOutSeconds, {{"alpha", 0}},
                      {.onComplete = Function([self] { self->removeMaskQ(); })});
        }
        return false;
    }
    const auto cover = coverOf(m);
    // While a scene is still being entered, the screen goes black at once and the row isn't held
    // up.
    if (isEntering()) {
        cover->setAlpha(1);
        return false;
    }
    cover->setAlpha(0);
    // The end of the fade makes the next step, so the pass is marked as delayed below; otherwise
    // the row would step by itself as well.
    Tween::to(cover, kBlackOutSeconds, {{"alpha", 1}}, {.onComplete = Function(&m, &StoryManager::nextCG)});
    pass.isDelay = 1;
    pass.srcIsDelay = 1;
    return false;
}

bool rewards(StoryManager& m, RowPass& pass) {
    story::grantRewards(m, pass);
    return false;
}

bool skill(StoryManager&, RowPass& pass) {
    story::learnSkill(pass);
    return false;
}

bool equipment(StoryManager& m, RowPass& pass) {
    story::giveEquipment(m, pass);
    return false;
}

bool showAndHide(StoryManager&, RowPass& pass) {
    // These names are searched only in the display tree under the root, without the actor words
    // such as "this" that getNameDisplay knows.
    if (isSet(pass.p, "显示"))
        fadeDisplay(Util::findDisplayByName(Util::root(), valueOf(pass.p, "显示")), true);
    if (isSet(pass.p, "隐藏"))
        fadeDisplay(Util::findDisplayByName(Util::root(), valueOf(pass.p, "隐藏")), false);
    if (present(pass.p, "场景暂停")) {
        if (const auto scene = world()) {
            // Only "否" sets the scene going; the bare key or another value stops it.
            if (is(pass.p, "场景暂停", "否")) {
                scene->play();
            } else {
                scene->stop();
            }
        }
    }
    return false;
}

// The order inside matters when a row has several of these keys. "启动技能" replaces the label that
// "启动控制" has just set, and "暂停控制" comes after both and takes control away again.
bool control(StoryManager& m, RowPass& pass) {
    const auto hero = player().as<BasicPerson>();
    const Value& p = pass.p;
    if (present(p, "启动控制") && hero) setControl(hero, valueOf(p, "启动控制"));
    if (present(p, "技能销毁")) RoundSkillIco::dispose();
    // Words other than "true" and "false" leave the icons as they are.
    if (hero && (is(p, "技能", "false") || is(p, "技能", "true"))) {
        const bool isShown = is(p, "技能", "true");
        guard(isShown ? "显示技能错误:" : "隐藏技能错误:", [&] {
            hero->setIsCheckSkillIco(isShown);
            if (isShown) {
                RoundSkillIco::show(true);
            } else {
                RoundSkillIco::hidden(true);
            }
        });
    }
    if (present(p, "启动技能") && hero) startSkill(hero, valueOf(p, "启动技能"));
    if (present(p, "暂停控制") && hero) {
        hero->contralStop(is(p, "暂停控制", "不释放按键"));
        if (const auto hud = ZFightUI::instance) hud->hidden();
    }
    if (isSet(p, "销毁")) {
        if (const auto d = m.getNameDisplay(valueOf(p, "销毁"))) d->dispose();
    }
    if (isSet(p, "提示")) Util::showTip(valueOf(p, "提示"));
    return false;
}

bool stageState(StoryManager& m, RowPass& pass) {
    const auto stage = ShowStageLogic::instance;
    if (!stage) return false;
    if (present(pass.p, "保存状态")) stage->saveCurrStatus();
    if (present(pass.p, "删除状态")) stage->deleteCurrStatus();
    if (present(pass.p, "移除随从")) {
        stage->removeFarr();
        // Set only for this key; saving or deleting the state does not touch it.
        m.isFinSaveStage = true;
    }
    return false;
}

bool equipQuestion(StoryManager& m, RowPass& pass) {
    // Works like the offer of a revival: a question on screen makes the row wait and ends the
    // pass, and no question lets it go on.
    if (!story::offerEquip(m, pass)) return false;
    pass.isDelay = 1;
    return true;
}

bool inventory(StoryManager& m, RowPass& pass) {
    story::changeInventory(m, pass);
    return false;
}

bool cameraLock(StoryManager& m, RowPass& pass) {
    const auto scene = world();
    if (!scene) return false;
    if (isSet(pass.p, "镜头锁定")) {
        // The lock is noted both on the world and on the manager, and cameraUnlock clears the two
        // together. Change one without the other and they disagree on who holds the camera.
        scene->setStoryLockCamera(true);
        m.isStoryLockCamera = true;
        // "速度" replaces the default rate of 0.01, while unlocking uses a fixed 0.05.
        scene->gotoCamera(Value(valueOf(pass.p, "镜头锁定")), {}, {}, numberOf(pass.p, "速度", kLockRate),
                          true);
        // The way out stays shut while the story holds the camera on one section.
        if (const auto portals = ChuanSongMenLogic::instance) portals->stop();
    }
    // Shares this handler but needs no lock: a row with "背景光" alone changes the light and leaves
    // the camera alone.
    if (isSet(pass.p, "背景光")) scene->lightAlphaTo(numberOf(pass.p, "背景光", 1), kLightMs);
    return false;
}

bool victory(StoryManager& m, RowPass& pass) {
    // The next row gives the skip button back as it was.
    m.srcSkipShow = Skip::isShow() ? "true" : "false";
    // Must come after the state has been noted above, or the note would read "false" each time.
    Skip::setIsShow(false);
    // The result screen calls nextCG, so the row is marked as delayed and doesn't step by itself.
    UIFightFin::getInstance()->show(Function(&m, &StoryManager::nextCG));
    pass.isDelay = 1;
    pass.srcIsDelay = 1;
    return false;
}

bool cameraUnlock(StoryManager& m, RowPass&) {
    const auto scene = world();
    if (!scene) return false;
    scene->setStoryLockCamera(false);
    m.isStoryLockCamera = false;
    scene->cameraUnlock({}, {}, kUnlockRate);
    const auto stage = ShowStageLogic::instance;
    // Only these two stage types call up the go sign once the camera is free.
    if (stage && (stage->uiType == "4" || stage->uiType == "5")) {
        if (const auto fight = ParseMosterLogic::instance) fight->showGo();
    }
    return false;
}

bool plugin(StoryManager& m, RowPass& pass) {
    if (!isSet(pass.p, "插件")) return false;
    const Value result = Util::execPlugin(valueOf(pass.p, "插件"));
    const auto screen = result.as<EventDispatcher>();
    // The row waits only for a plugin that returns an event dispatcher. "剧情锁定" comes later in the
    // table, so it is looked up here in advance: with it the hold stays and the pass goes on
    // without waiting.
    if (!screen || present(pass.p, "剧情锁定")) return false;
    screen->addEventListener(Util::EVENT_CLOSE, Function(&m, &StoryManager::nextLogic));
    // Gives up the story's hold while the screen is open; the close event then carries the story
    // on through nextLogic.
    m.releaseHold(true, true);
    pass.isDelay = 1;
    return true;
}

// Values are stored as text, and a name without a colon is set to null: "a:1,b" gives a the text
// "1" and b null. The global record is created first if there is none.
void copyVariables(const std::string& pairs) {
    Value global = ExecZScript::gobj();
    if (!global.isRecord()) {
        global = Value::record();
        ExecZScript::setGobj(global);
    }
    for (const std::string& pair : text::split(pairs, ",")) {
        const auto [key, value] = splitAtColon(pair);
        global.set(Key(key), value ? Value(*value) : Value(nullptr));
    }
}

bool variables(StoryManager&, RowPass& pass) {
    // "变量" goes to the globals only in a row without a name, whereas "全局变量" goes there in either
    // case.
    if (isSet(pass.p, "变量") && story::isUnset(pass.o.opt("name"))) copyVariables(valueOf(pass.p, "变量"));
    if (isSet(pass.p, "全局变量")) copyVariables(valueOf(pass.p, "全局变量"));
    return false;
}

bool uiAndNumbers(StoryManager& m, RowPass& pass) {
    const Value& p = pass.p;
    if (is(p, "UI", "false")) GameUtil::isForceHiddenUI(true);
    if (is(p, "UI", "true")) GameUtil::isForceHiddenUI(false);
    if (is(p, "数值停止", "true")) ZGameSprite::isStopAttackNum = true;
    if (is(p, "数值停止", "false")) ZGameSprite::isStopAttackNum = false;
    if (present(p, "存储")) {
        // The bare key saves at once. With a value nothing is saved here; the value only sets
        // isSave, to false for "否" or "false" and to true for the rest.
        if (!isSet(p, "存储")) {
            m.save();
        } else {
            m.isSave = !(is(p, "存储", "否") || is(p, "存储", "false"));
        }
    }
    return false;
}

bool screenEffects(StoryManager&, RowPass& pass) {
    const Value& p = pass.p;
    if (isSet(p, "切换效果")) {
        const auto effect = EffectLogic::getInstance();
        effect->show();
        effect->start();
    }
    if (isSet(p, "截屏淡出")) {
        const auto effect = EffectLogic::getInstance();
        // The effect is shown while the scene still exists, and only then is the scene disposed of
        // and the fade started.
        effect->show();
        if (const auto scene = world()) scene->dispose();
        effect->start({}, numberOf(p, "截屏淡出", 1000), 1);
    }
    if (present(p, "停止所有")) {
        if (const auto scene = world()) scene->stop();
    }
    if (isSet(p, "天气")) GameUtil::playWeather(valueOf(p, "天气"));
    if (present(p, "自动镜头")) {
        if (const auto scene = world()) {
            if (is(p, "自动镜头", "否")) {
                scene->removeAllAutoCameraScale();
            } else {
                scene->addAllAutoCameraScale();
            }
        }
    }
    return false;
}

// If a row has both keys, unlocking wins and the lock is not read.
bool holdKeys(StoryManager& m, RowPass& pass) {
    if (present(pass.p, "剧情解锁")) {
        m.releaseHold(true, true);
        // During initialisation the pass ends here without saving; later on the story is saved and
        // the remaining keys still apply.
        if (m.isInit) return true;
        m.save();
    } else if (present(pass.p, "剧情锁定")) {
        m.takeHold();
    }
    return false;
}

bool bossBars(StoryManager&, RowPass&) {
    if (const auto bars = ZBossUI::instance) bars->hidden();
    return false;
}

bool followers(StoryManager& m, RowPass& pass) {
    // Set before the names are read, so it holds even if none of them finds an actor.
    m.isFinSaveStage = true;
    const auto switcher = ShowCurrScriptLogic::getInstance();
    for (const std::string& name : text::split(valueOf(pass.p, "随从"), "|")) {
        if (const auto actor = m.getNameDisplay(name).as<ZGameSprite>())
            switcher->addWarFollower(actor->fightData(), actor);
    }
    return false;
}

bool defaultWait(StoryManager& m, RowPass& pass) {
    const auto actor = m.getNameDisplay(pass.o.opt("name").str()).as<BasicPerson>();
    const std::string label = valueOf(pass.p, "默认待机");
    // A label that the actor doesn't have is ignored, and the old idle label stays.
    if (actor && actor->getIsExistLabel(Key(label))) actor->defaultWait = label;
    return false;
}

bool volume(StoryManager&, RowPass& pass) {
    // Takes both "0.5|2000" and "0.5:2000" by turning the first bar into a colon. An unreadable
    // factor changes nothing, and an unreadable time falls back to one second.
    const auto [factor, ms] = splitAtColon(text::replaceFirst(valueOf(pass.p, "背景音量"), "|", ":"));
    const auto n = story::numberIn(factor);
    if (!n) return false;
    guardQuietly([&] {
        PlaySound::modifyVolumeScaleByGroup("bg", *n,
                                            ms ? story::numberIn(*ms).value_or(kVolumeMs) : kVolumeMs);
    });
    return false;
}

bool forceWin(StoryManager&, RowPass&) {
    if (const auto fight = ParseMosterLogic::instance) fight->fightFin();
    return false;
}

bool missions(StoryManager&, RowPass& pass) {
    story::changeMissions(pass);
    return false;
}

bool leaveStage(StoryManager&, RowPass& pass) {
    const auto save = SaveLogic::getInstance();
    // Both entries are emptied before the next script is parsed, so the scene that follows doesn't
    // find the ids of this fight.
    save->saveObject("fightStoryId", Value(nullptr));
    save->saveObject("fightMosterGroup", Value(nullptr));
    ShowCurrScriptLogic::getInstance()->parse(std::nullopt, valueOf(pass.p, "跳转场景"));
    return false;
}

bool jumpToStory(StoryManager& m, RowPass& pass) {
    const std::string id = valueOf(pass.p, "剧情");
    // Here the other story gets nextCG as its callback and this row waits for it; in the other
    // case the jump is started and the row goes on alongside.
    if (pass.delayAction == kDone) {
        ShowTalkLogic::getInstance()->gotoStoryID(id, Function(&m, &StoryManager::nextCG));
        pass.isDelay = 1;
        return true;
    }
    ShowTalkLogic::getInstance()->gotoStoryID(id);
    return false;
}

/// When a key calls for its handler: when it is there at all, or only with a value.
enum class Test { Present, Set };

// The handler's address also serves as its identity: applyGameParams compares it to see whether
// the handler has already run.
struct GameKey {
    Key key;
    Test test;
    Handler apply;
};

constexpr Test P = Test::Present;
constexpr Test S = Test::Set;

/// In the order of application. A handler of several keys acts once, at the first of its keys that the row
/// has, and reads the others itself.
constexpr GameKey kGameKeys[] = {
    {"事件检测间隔", S, eventInterval},
    {"随机怪物生成", S, randomMonsters},
    {"随机怪物移除", S, randomMonsters},
    {"检测召唤兽复活", P, partnerRevive},
    {"全员逃跑", P, runAway},
    {"全员退下", P, runAway},
    {"清除场景", P, clearScene},
    {"场景文字", S, stageTitle},
    {"禁止使用道具", P, itemButtons},
    {"修改默认镜头缩放", S, defaultZoom},
    {"对话", S, startTalk},
    {"音效", S, sound},
    {"收服效果", S, capture},
    {"收服粒子", S, capture},
    {"停止镜头自动缩放", P, autoZoom},
    {"最大镜头缩放", S, autoZoom},
    {"最小镜头缩放", S, autoZoom},
    {"强制反弹", S, reflect},
    {"点碰撞检测", S, pointHits},
    {"跳过", S, skipType},
    {"启动排挤", P, pushing},
    {"场景亮度", S, light},
    {"怪物组", S, monsterGroup},
    {"启用传送门", P, portal},
    {"传送移除", P, teleport},
    {"传送出现", P, teleport},
    {"黑色遮罩", P, blackCover},
    {"黑屏", P, blackCover},
    {"移除亡魂", S, rewards},
    {"添加亡魂", S, rewards},
    {"获得魂石", S, rewards},
    {"钱", S, rewards},
    {"钻", S, rewards},
    {"显示", S, showAndHide},
    {"隐藏", S, showAndHide},
    {"场景暂停", P, showAndHide},
    {"启动控制", P, control},
    {"技能销毁", P, control},
    {"技能", S, control},
    {"启动技能", P, control},
    {"暂停控制", P, control},
    {"销毁", S, control},
    {"提示", S, control},
    {"学会技能", S, skill},
    {"保存状态", P, stageState},
    {"删除状态", P, stageState},
    {"移除随从", P, stageState},
    {"购买装备武器", S, equipment},
    {"获得装备", S, equipment},
    {"装备提示", S, equipQuestion},
    {"装备", S, inventory},
    {"移除道具", S, inventory},
    {"移除装备", S, inventory},
    {"获得道具", S, inventory},
    {"镜头锁定", S, cameraLock},
    {"背景光", S, cameraLock},
    {"战斗结算", P, victory},
    {"镜头解锁", P, cameraUnlock},
    {"禁止跳过", P, skipButton},
    {"插件", S, plugin},
    {"变量", S, variables},
    {"全局变量", S, variables},
    {"UI", S, uiAndNumbers},
    {"数值停止", S, uiAndNumbers},
    {"存储", P, uiAndNumbers},
    {"切换效果", S, screenEffects},
    {"截屏淡出", S, screenEffects},
    {"停止所有", P, screenEffects},
    {"天气", S, screenEffects},
    {"自动镜头", P, screenEffects},
    {"剧情解锁", P, holdKeys},
    {"剧情锁定", P, holdKeys},
    {"bossUI隐藏", P, bossBars},
    {"随从", S, followers},
    {"默认待机", S, defaultWait},
    {"背景音量", S, volume},
    {"强制胜利", P, forceWin},
    {"移除所有任务", P, missions},
    {"接任务", S, missions},
    {"任务完成", S, missions},
    {"任务移除", S, missions},
    {"跳转场景", S, leaveStage},
    {"剧情", S, jumpToStory},
};

// A key without a value passes Present but not Set, so the test chosen in the table decides
// whether a bare key does anything.
bool calls(const GameKey& entry, const Value& p) {
    return entry.test == Test::Set ? isSet(p, entry.key) : present(p, entry.key);
}

}  // namespace

// Returns true only when a handler ended the pass. A row that merely waits returns false and shows
// it in pass.isDelay.
bool StoryManager::applyGameParams(RowPass& pass) {
    if (!pass.p.isRecord()) return false;
    // A row that ran again once its library had loaded has had its game-wide keys already.
    if (pass.isAfterLoad) return false;

    // Remembers handlers, not keys. In a row with both "钱" and "钻", rewards runs at the first of
    // them and is passed over at the second, so nothing is granted twice.
    std::vector<Handler> done;
    for (const GameKey& entry : kGameKeys) {
        if (!calls(entry, pass.p) || std::ranges::find(done, entry.apply) != done.end()) continue;
        done.push_back(entry.apply);
        // Starts as false because a handler that throws doesn't get to assign it.
        bool isEnd = false;
        guard("剧情参数错误:", [&] { isEnd = entry.apply(*this, pass); });
        // A handler may have disposed of this manager, and the keys that are left must not act for
        // a story that is gone.
        if (isEnd || isDisposed()) return isEnd;
    }
    return false;
}

}  // namespace quorin
