/*
 * Applies one story row to its actor. execActorRow runs the handlers of kActorKeys in table order;
 * each reads its own params from the pass and changes the actor, and a later handler can override
 * an earlier one. Scale, action, impulse and facing follow. An action that the story has to wait
 * for is noted in the manager's delayCatch and in the pass, and the frame-complete event then
 * reports back to the manager. An actor disposed on the way ends the row early.
 */
#include <functional>

#include "game/actor/ZGameSprite.h"
#include "game/actor/ZGameUtil.h"
#include "game/ai/ZAI.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/combat/PowerLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

// Step 16 of a row: the params that act on the row's actor, then its `info`, `scale`, `action`, 力度 and
// `dir`.

namespace quorin {
namespace {

using story::is;
using story::isSet;
using story::isUnset;
using story::kDone;
using story::numberIn;
using story::numberOf;
using story::present;
using story::splitAtColon;
using story::valueOf;
using RowPass = StoryManager::RowPass;

/// The camera follows an actor this fast and eases in over this many seconds, unless the row says.
constexpr double kFollowSpeed = 0.2;
constexpr double kFollowEase = 2;
constexpr double kStunMs = 3000;
constexpr std::string_view kMonsterTable = "guaiwuNPCbiao.jobj";

/// A key whose test is "否": off for "否", on for any other value or none.
void setOnUnlessNo(const Value& p, Key key, bool& flag) {
    // The flag keeps its value when the key is missing; a key present with an empty value turns it
    // on.
    if (present(p, key)) flag = !is(p, key, "否");
}

/// A key whose test is a word: "是" on, "否" off, anything else leaves it.
void setByWord(const Value& p, Key key, const std::function<void(bool)>& apply) {
    if (is(p, key, "是")) apply(true);
    if (is(p, key, "否")) apply(false);
}

// Looks up the id and then its entry "0". A missing id gives a value that is not a record, which
// the caller has to test for.
Value monsterRow(std::string_view id) {
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath(kMonsterTable));
    return table.opt("怪物表").opt(Key(id)).opt("0");
}

/// One actor key: its name and what it does to the actor.
struct ActorKey {
    Key key;
    // Called for each table entry whether or not the row has the key, so a handler must test its
    // own params before it touches the actor.
    void (*apply)(StoryManager& m, RowPass& pass, const Ref<ZGameSprite>& zgs);
};

// A value other than 是 or 否, or no value, leaves the camera as it is.
void followCamera(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    if (is(p, "镜头跟踪", "是")) {
        zgs->follow(numberOf(p, "镜头速度", kFollowSpeed), numberOf(p, "镜头缓动", kFollowEase),
                    present(p, "主跟踪"));
    } else if (is(p, "镜头跟踪", "否")) {
        zgs->stopFollow();
    }
}

void hitRange(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!isSet(pass.p, "攻击力")) return;
    // "10_20" sets the least to 10 and the most to 20, while "10" sets the least only. A part that
    // is no number leaves its bound unchanged.
    const auto parts = text::split(valueOf(pass.p, "攻击力"), "_");
    if (const auto least = numberIn(parts[0])) zgs->minHitNum = *least;
    if (parts.size() > 1) {
        if (const auto most = numberIn(parts[1])) zgs->maxHitNum = *most;
    }
}

// An RMBasicPerson gets the job appended to its info: without info, the value 3 gives
// "lv:1;job:3". Another BasicPerson gets the plain info, if there is one. execActorRow leaves out
// its own info step when this param is set, so the info is not applied twice.
void allSkillActions(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!isSet(pass.p, "所有技能动作")) return;
    const std::string job = valueOf(pass.p, "所有技能动作");
    const std::string info = pass.o.opt("info").truthy() ? pass.o["info"].str() : std::string("lv:1");
    if (const auto fighter = zgs.as<RMBasicPerson>()) {
        fighter->setDebugInfo(info + ";job:" + job, "所有技能动作:" + job);
    } else if (const auto person = zgs.as<BasicPerson>(); person && pass.o.opt("info").truthy()) {
        person->setDebugInfo(pass.o["info"].str());
    }
}

void keys(StoryManager& m, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!zgs.as<RMBasicPerson>()) return;
    // The press is sent before the lift, so a row that names the same key in both ends with it
    // lifted.
    if (isSet(pass.p, "按键")) m.keyContral(zgs, valueOf(pass.p, "按键"), true);
    if (isSet(pass.p, "按键抬起")) m.keyContral(zgs, valueOf(pass.p, "按键抬起"), false);
    if (isSet(pass.p, "释放按键")) {
        if (const auto fighter = zgs.as<BasicPerson>())
            fighter->addKeyList(valueOf(pass.p, "释放按键"), false);
    }
}

void level(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!isSet(pass.p, "lv")) return;
    const Value data = zgs->fightData();
    // An unchanged level stops here, so the fight data is not set anew and hp stays in it.
    if (!data.isRecord() || data.opt("lv").equals(pass.p["lv"])) return;
    // The change is made on a copy, which leaves the record that fightData gave untouched.
    // Removing hp keeps the old level's health out of the new record.
    const Value copy = data.shallowCopy();
    copy.set("lv", pass.p["lv"]);
    copy.remove("hp");
    zgs->setFightData(copy);
}

void fightDataFromTable(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!isSet(pass.p, "数据")) return;
    const std::string id = valueOf(pass.p, "数据");
    const Value row = monsterRow(id);
    if (!row.isRecord()) {
        Log::debug("没有找到怪物表中数据为:“" + id + "”的数据", Log::ERROR);
        return;
    }
    // The copy keeps later changes of the actor's top-level fields off the table row; nested
    // values are still shared.
    zgs->setFightData(row.shallowCopy());
}

bool isPlayer(const Ref<ZGameSprite>& zgs) {
    const auto stage = ShowStageLogic::instance;
    return stage && stage->user == zgs;
}

void health(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    // Null for an actor that is not the stage's user, so the records below are written for the
    // player alone.
    const auto switcher = isPlayer(zgs) ? ShowCurrScriptLogic::instance : nullptr;
    if (present(p, "HP恢复")) {
        zgs->modifyHP(zgs->maxHP);
        // The stage record carries the player's health to the next stage.
        if (switcher) switcher->saveFightObj(zgs);
    }
    if (present(p, "护甲恢复")) {
        if (switcher) switcher->setFightObj("batiDisableNum", 0);
        zgs->setBatiDisableNum(0);
        zgs->recoveryBt();
    }
    if (isSet(p, "hp")) {
        const double hp = numberOf(p, "hp", zgs->hp);
        // Both values are set, so hp 500 leaves the actor at 500 of 500. Coming after HP恢复, it
        // decides the actor's health when a row has both.
        zgs->maxHP = hp;
        zgs->hp = hp;
    }
}

void flags(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    setOnUnlessNo(p, "一击必杀", zgs->hitDie);
    setOnUnlessNo(p, "禁止闪避", zgs->isNoEvade);
    setOnUnlessNo(p, "死亡不消失", zgs->isNoHiddenDie);
    setOnUnlessNo(p, "强制播放死亡动画", zgs->forcePlayDieLabel);
    setOnUnlessNo(p, "禁止死亡", zgs->isNoDie);
    if (isSet(p, "死亡标签")) zgs->defaultDieLabel = valueOf(p, "死亡标签");
    // The argument is true for any value but "false", an empty one included.
    if (present(p, "复活")) zgs->fuhuo(!is(p, "复活", "false"));
    if (isSet(p, "速率")) zgs->setTimeScale(numberOf(p, "速率", 1));
    if (isSet(p, "默认组")) zgs->setGroup(valueOf(p, "默认组"));
    if (isSet(p, "alpha")) zgs->setAlpha(numberOf(p, "alpha", 1));
    setByWord(p, "边界排挤", [&](bool on) { zgs->isCheckWorldBorder = on; });
    setByWord(p, "场景排挤", [&](bool on) {
        zgs->setIsCheckBorder(on);
        zgs->isCheckWorldBorder = on;
    });
    // Tested after 场景排挤, so it wins over that key for setIsCheckBorder, and it leaves
    // isCheckWorldBorder alone.
    if (present(p, "排挤")) zgs->setIsCheckBorder(!is(p, "排挤", "否"));
    // With both keys in a row, 默认走 is applied last and wins.
    if (present(p, "默认跑")) zgs->setDefaultContralRun(true);
    if (present(p, "默认走")) zgs->setDefaultContralRun(false);
}

void ai(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    const auto fighter = zgs.as<BasicPerson>();
    if (!fighter) return;
    // The lower-case key wins when a row has both spellings.
    const std::string aiName = isSet(p, "ai") ? valueOf(p, "ai") : valueOf(p, "AI");
    if (!aiName.empty()) {
        zgs->isNoAutoSetAI = true;
        fighter->getAi()->setAIModel(aiName);
    }
    // Starting wins over stopping when both are present. isAutoStart is set along with the call,
    // so the flag agrees with what the row asked for.
    if (present(p, "启动AI")) {
        const auto brain = fighter->getAi();
        brain->isAutoStart = true;
        brain->start();
    } else if (present(p, "停止AI")) {
        const auto brain = fighter->getAi();
        brain->isAutoStart = false;
        brain->stop();
    }
    if (present(p, "抬起按键")) {
        fighter->key_left(false);
        fighter->key_right(false);
        // Guarded on its own, so that a failure here does not leave the handler and lose the 使用技能
        // step below.
        guardQuietly([&] { fighter->getAi()->stopMovie(); });
    }
    if (present(p, "停止移动")) guardQuietly([&] { fighter->getAi()->stopMovie(); });
    if (isSet(p, "使用技能")) fighter->gotoSkill(valueOf(p, "使用技能"), true);
}

void forceDeath(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!present(pass.p, "强制死亡")) return;
    // flags runs earlier in the table and may have set isNoDie from 禁止死亡 in this same row, so it
    // is cleared before die is called.
    zgs->isNoDie = false;
    zgs->die();
}

void lockTarget(StoryManager& m, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!isSet(pass.p, "锁定目标")) return;
    const auto fighter = zgs.as<BasicPerson>();
    const auto target = m.getNameDisplay(valueOf(pass.p, "锁定目标")).as<ZGameSprite>();
    // Nothing changes when the name finds no ZGameSprite or the actor is not a BasicPerson; the
    // earlier target stays.
    if (fighter && target) fighter->getAi()->target = target;
}

void scriptVariables(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    if (!isSet(pass.p, "变量")) return;
    // "a:1,b" sets a to the text 1 and b to null.
    for (const std::string& pair : text::split(valueOf(pass.p, "变量"), ",")) {
        const auto [key, value] = splitAtColon(pair);
        zgs->setValue(Key(key), value ? Value(*value) : Value(nullptr));
    }
}

void cameraOffset(StoryManager& m, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    // Milliseconds to seconds: 400 gives 0.4. Without 时间 the value stays NaN through the division,
    // and the NaN tests below then apply the change at once instead of as a tween.
    const double seconds = numberOf(p, "时间", kNaN) / 1000;
    if (isSet(p, "镜头偏移")) {
        const double offset = numberOf(p, "镜头偏移", 0) * Util::powerScale;
        if (isNaN(seconds)) {
            zgs->cameraPX = offset;
        } else {
            // The tween's callback holds its own reference, so the actor object outlives this call
            // for as long as the tween needs it.
            const Ref<ZGameSprite> actor = zgs;
            Tween::number(zgs->cameraPX, offset, seconds, [actor](double x) { actor->cameraPX = x; });
        }
    }
    if (!isSet(p, "镜头缩放")) return;
    const auto world = ZWorld::instance;
    if (!world) return;
    const double scale = numberOf(p, "镜头缩放", world->cameraScaleNum());
    if (isNaN(seconds)) {
        world->setCameraScaleNum(scale);
        // cameraScaleUpdate follows each change of the scale, here once and in the tween below at
        // each step.
        m.cameraScaleUpdate(zgs);
        return;
    }
    // Stays set while the tween runs; its completion clears it.
    world->isStoryCameraScale = true;
    const Ref<StoryManager> self(&m);
    const Ref<ZGameSprite> actor = zgs;
    Tween::number(world->cameraScaleNum(), scale, seconds,
                  [self, actor, world](double s) {
                      world->setCameraScaleNum(s);
                      self->cameraScaleUpdate(actor);
                  },
                  {.onComplete = Function([world] { world->isStoryCameraScale = false; })});
}

/// 0 plain, 3 untouchable, as `currType` counts them.
constexpr int kPlainType = 0;
constexpr int kUntouchableType = 3;

void armour(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    if (present(p, "取消异常状态") && zgs->ebl) zgs->ebl->cancelAllDelayCatch();
    setOnUnlessNo(p, "无视霸体", zgs->ignoreRigidBody);
    setByWord(p, "禁止掉落", [&](bool on) { zgs->noShowProp = on; });
    setByWord(p, "挨打数", [&](bool on) { zgs->isShowUnderAttackHitNum = on; });
    if (present(p, "强制霸体")) zgs->isForceRighdBody = !is(p, "强制霸体", "false");
    // Comes after 强制霸体, so the cancelling key wins when a row has both.
    if (present(p, "取消霸体")) zgs->isForceRighdBody = false;
    setByWord(p, "强制虚弱", [&](bool on) { zgs->forceWeak = on; });
    if (present(p, "无敌")) {
        // Both words switch it off; any other value, an empty one included, makes the actor
        // untouchable.
        const bool isOff = is(p, "无敌", "否") || is(p, "无敌", "false");
        zgs->currType = isOff ? kPlainType : kUntouchableType;
    }
}

void looks(StoryManager& m, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    // No face is shown while the story is being skipped.
    if (isSet(p, "表情") && !m.isSkip) zgs->showFace(valueOf(p, "表情"));
    if (isSet(p, "文字动画")) {
        // Only the text before the first comma is used. "a:b,c" gives library a and clip b; "b"
        // alone gives clip b with an absent library.
        const std::string first = text::split(valueOf(p, "文字动画"), ",")[0];
        const auto [library, clip] = splitAtColon(first);
        if (clip) {
            zgs->showEffectTextByLib(Value(library), *clip);
        } else {
            zgs->showEffectTextByLib(Value(), library);
        }
    }
    if (isSet(p, "换装")) {
        const Value skin = ZAssetManager::getInstance()->getLibObj(valueOf(p, "换装") + ".zmc", false);
        if (skin.isPresent()) zgs->addMergeTextureLib(skin);
    }
    // Showing runs before hiding, so a link named under both keys ends hidden.
    for (const bool visible : {true, false}) {
        const Key key = visible ? Key("显示骨片") : Key("隐藏骨片");
        if (!isSet(p, key)) continue;
        for (const std::string& link : text::split(valueOf(p, key), ","))
            zgs->visibleLinkDisplay(Key(link), visible);
    }
    if (isSet(p, "缩放骨片")) {
        for (const std::string& item : text::split(valueOf(p, "缩放骨片"), ",")) {
            // "arm|1.5" scales the link arm to 1.5. An item without a bar or with no number after
            // it is passed over, and the items after it still apply.
            const auto parts = text::split(item, "|");
            if (parts.size() < 2) continue;
            if (const auto scale = numberIn(parts[1]))
                guardQuietly([&] { zgs->scaleLinkDisplay(Key(parts[0]), *scale); });
        }
    }
    if (present(p, "动画停止")) {
        const std::string label = valueOf(p, "动画停止");
        // With a label the actor first goes to that label and then stops; with an empty value it
        // stops where it is.
        if (!label.empty()) {
            zgs->isHoleMovie = false;
            zgs->setCurrPlayLabel({});
            zgs->gotoPlayLabel(label);
        }
        zgs->stop();
    }
    if (isSet(p, "尸变")) ZGameUtil::cadaverization(zgs, valueOf(p, "尸变"));
}

void powerAndEffects(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    if (isSet(p, "气力") && zgs->pl) zgs->pl->modifyPower(numberOf(p, "气力", 0));
    if (isSet(p, "特效")) zgs->showEffectByString(valueOf(p, "特效"));
    if (isSet(p, "销毁特效")) {
        for (const std::string& name : text::split(valueOf(p, "销毁特效"), ",")) {
            // Runs over a copy, because removeEffect may change addEffectCatch during the loop.
            // Each attached effect of that name is removed, not just the first.
            for (const auto& attached : std::vector(zgs->addEffectCatch)) {
                if (attached.zm && attached.zm->name == name) zgs->removeEffect(attached.zm);
            }
        }
    }
}

void labelsAndTrail(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const Value& p = pass.p;
    // Disabling comes before enabling, so a label listed under both keys ends enabled. Both lists
    // are split at "|", unlike the comma lists of the other keys.
    if (isSet(p, "停用标签")) {
        for (const std::string& label : text::split(valueOf(p, "停用标签"), "|"))
            zgs->removeLabel(Key(label));
    }
    if (isSet(p, "启用标签")) {
        for (const std::string& label : text::split(valueOf(p, "启用标签"), "|")) zgs->recoverLabel(label);
    }
    setByWord(p, "残像", [&](bool on) {
        if (on) {
            zgs->ghostStart();
        } else {
            zgs->ghostStop();
        }
    });
}

void disposeActor(StoryManager&, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    // Last in the table, so the row's other params have been applied by then. execActorRow sees
    // the disposal after the loop and leaves out scale, action, impulse and facing.
    if (present(pass.p, "销毁")) zgs->dispose();
}

/// In the order in which the params apply to the actor.
constexpr ActorKey kActorKeys[] = {
    {"镜头跟踪", followCamera},
    {"攻击力", hitRange},
    {"所有技能动作", allSkillActions},
    {"按键", keys},
    {"lv", level},
    {"数据", fightDataFromTable},
    {"hp", health},
    {"一击必杀", flags},
    {"强制死亡", forceDeath},
    {"AI", ai},
    {"锁定目标", lockTarget},
    {"取消异常状态", armour},
    {"表情", looks},
    {"变量", scriptVariables},
    {"气力", powerAndEffects},
    {"停用标签", labelsAndTrail},
    {"镜头偏移", cameraOffset},
    {"销毁", disposeActor},
};

void playAction(StoryManager& m, RowPass& pass, const Ref<ZGameSprite>& zgs) {
    const std::string action = pass.o.opt("action").str();
    if (action.empty()) {
        // Without an action 变身 changes the library only; no label is played and the story has
        // nothing to wait for.
        if (isSet(pass.p, "变身")) zgs->shapeshiftLib(valueOf(pass.p, "变身"));
        return;
    }
    guardQuietly([&] {
        if (zgs->ai) zgs->ai->stopMovie();
    });
    zgs->isHoleMovie = false;
    zgs->clearBufferAction();
    const auto [label, option] = splitAtColon(action);
    // Only this delay action makes the story wait for the end of the animation; with any other,
    // the method returns once the action has begun.
    const bool isDone = pass.delayAction == kDone;
    bool waits = false;
    if (isSet(pass.p, "变身")) {
        const Value library = ZAssetManager::getInstance()->getLibObj(valueOf(pass.p, "变身") + ".zmc");
        // When no library file of that name is found, the name itself is handed over in its place.
        waits = zgs->shapeshift(label, library.isPresent() ? library : Value(valueOf(pass.p, "变身")));
        if (waits) m.delayCatch.actors.push_back({zgs, Value()});
    } else if (label == "眩晕") {
        // "眩晕:5000" stuns for 5000 ms; without an option, or with one that is no number, the time
        // is 3000. waits stays false, so a stun does not hold the story.
        zgs->xuanyun(option ? numberIn(*option).value_or(kStunMs) : kStunMs);
    } else {
        zgs->setCurrPlayLabel({});
        // An option other than 倒放 is ignored: "walk:倒放" passes true as the last argument, "walk"
        // and "walk:x" pass false.
        zgs->gotoPlayLabel(label, {}, option == "倒放");
        waits = true;
    }
    if (!isDone) return;
    // A skipped story, or an action with nothing to wait for, must not hold the row. The delay is
    // cleared only if srcIsDelay is 0; otherwise pass.isDelay is left as it was.
    if (m.isSkip || !waits) {
        if (pass.srcIsDelay == 0) pass.isDelay = 0;
        return;
    }
    // From here the story waits: the row counts as delayed, the actor is listed in delayCatch, and
    // frameCompleteHandle hears the end of its animation.
    m.touchNext = false;
    pass.isDelay = 1;
    m.delayCatch.actors.push_back({zgs, Value()});
    zgs->addEventListener(ZGameClip::EVENT_FRAME_COMPLETE, Function(&m, &StoryManager::frameCompleteHandle));
}

void impulse(const Value& p, const Ref<ZGameSprite>& zgs) {
    if (!isSet(p, "力度") || !zgs->zml) return;
    const auto motion = zgs->zml;
    // Starts from the current motion, so parts that the row does not name keep their values. With
    // a powerScale of 2, "x:5,g:3" sets xp to 10 and gravity to 6 and leaves yp and force alone.
    double xp = motion->xp;
    double yp = motion->yp;
    double gravity = motion->gravity;
    double force = motion->force;
    for (const std::string& item : text::split(valueOf(p, "力度"), ",")) {
        const auto [key, value] = splitAtColon(item);
        const auto n = value ? numberIn(*value) : std::nullopt;
        // An item without a number is passed over and the rest still count.
        if (!n) continue;
        const double scaled = *n * Util::powerScale;
        if (key == "x") xp = scaled;
        if (key == "y") yp = scaled;
        if (key == "g") gravity = scaled;
        if (key == "f") force = scaled;
    }
    motion->setMovie(xp, yp, gravity, force);
}

void face(StoryManager& m, const Value& o, const Ref<ZGameSprite>& zgs) {
    const std::string dir = o.opt("dir").str();
    if (dir.empty()) return;
    if (dir == "转身") {
        zgs->turnDirection(true);
        return;
    }
    if (dir == "左" || dir == "右") {
        if (dir == "左") zgs->turnLeft(true);
        if (dir == "右") zgs->turnRight(true);
        return;
    }
    double towardX = kNaN;
    bool isAway = false;
    if (const auto n = numberIn(dir)) {
        // A number is a place in design units and is scaled to compare with the actor's x.
        towardX = *n * Util::powerScale;
    } else {
        const auto [name, option] = splitAtColon(dir);
        if (const auto named = m.getNameDisplay(name)) towardX = named->x();
        isAway = option == "反";
    }
    // A name that finds no display leaves the facing as it was.
    if (isNaN(towardX)) return;
    // An actor at 100 faces right towards a target at 300, and left when the option 反 turns the
    // test round. At equal x it faces left, or right with 反.
    const bool faceRight = (towardX > zgs->x()) != isAway;
    if (faceRight) {
        zgs->turnRight(true);
    } else {
        zgs->turnLeft(true);
    }
}

void applyScale(const Value& o, const Value& p, const Ref<ZGameSprite>& zgs) {
    const Value scale = o.opt("scale");
    if (isUnset(scale)) return;
    // The text "0" means hidden: the actor's own scale is not touched, so a later row can show it
    // again at any size.
    if (scale.str() == "0") {
        zgs->setVisible(false);
        return;
    }
    // An actor hidden by an earlier "0" comes back here and plays again. This comes before the
    // number test, so even a scale that is no number shows it.
    if (!zgs->visible()) {
        zgs->setVisible(true);
        zgs->play();
    }
    const double s = scale.toNumber();
    if (isNaN(s)) return;
    // The same param times the camera tweens of cameraOffset, so one 时间 in a row serves both. 500
    // gives 0.5 seconds; without it the scale is set at once.
    const double seconds = numberOf(p, "时间", kNaN) / 1000;
    if (isNaN(seconds)) {
        zgs->setScale(s);
    } else {
        const Ref<ZGameSprite> actor = zgs;
        Tween::number(zgs->scale(), s, seconds, [actor](double v) { actor->setScale(v); });
    }
}

}  // namespace

void StoryManager::execActorRow(RowPass& pass) {
    // A reference of its own keeps the actor object alive through all the steps, even if one of
    // them disposes it.
    const auto zgs = pass.zgs;
    if (!zgs) return;
    for (const ActorKey& key : kActorKeys) {
        // Tested before each handler, because any of them may have led to the actor's disposal.
        if (zgs->isDispose()) return;
        // Each handler is guarded separately, so a bad param costs the rest of its own handler but
        // not the handlers after it.
        guard("剧情人物参数错误:", [&] { key.apply(*this, pass, zgs); });
    }
    if (zgs->isDispose()) return;
    const Value& o = pass.o;
    if (!isSet(pass.p, "所有技能动作") && o.opt("info").truthy()) {
        if (const auto fighter = zgs.as<BasicPerson>()) fighter->setDebugInfo(o["info"].str());
    }
    applyScale(o, pass.p, zgs);
    playAction(*this, pass, zgs);
    // The action may have disposed the actor, so this is tested once more before its motion and
    // facing are changed.
    if (zgs->isDispose()) return;
    impulse(pass.p, zgs);
    face(*this, o, zgs);
}

}  // namespace quorin
