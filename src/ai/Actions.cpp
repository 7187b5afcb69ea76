/*
 * Carries out the action record of a row on one fighter. execAction waits out the row's delay,
 * makes the teleport and the turn, lets runSequence start a chain of labels, and then hands the
 * record's entries one by one to applyItem, which offers each to the motion, setting and scene
 * steps until one knows its name. A started sequence ends later, in actFinHandle, which stamps the
 * row and takes back super armour raised during it. currActEO and isBackBt carry that state from
 * the start of a sequence to its end.
 */
#include <cmath>

#include "ai/FollowAI.h"
#include "ai/ModelAI.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/talk/TalkBubble.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/script/ExecZScript.h"
#include "platform/tween/Tween.h"
#include "runtime/Event.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Params.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

// What a fired row does: a sequence of labels, turns, a teleport, speech, sounds, a new distance band or
// style, super armour, script variables, stories and missions, fleeing, following, overlays, another table.

namespace quorin {
namespace {

// The plain label is included in this count, so the highest suffix tried is 9.
constexpr int kMostVariants = 9;
// Serves both as the width handed to talkBubble and as the reach of isSaidNearby, so a change here
// moves both.
constexpr double kBubbleWidth = 400;
constexpr double kBubbleMs = 3000;
constexpr double kHideSeconds = 1;

// One of the choices parted by "|", taken by a random index. An empty list gives an empty string
// before any index is drawn.
std::string pickOne(std::string_view choices) {
    const auto list = text::split(choices, "|");
    return list.empty() ? std::string() : list[Random::below(static_cast<int>(list.size()))];
}

// Without a colon, find gives npos and substr keeps the whole step. The result is a view into the
// caller's string and must not outlive it.
std::string_view labelOf(std::string_view step) {
    return step.substr(0, step.find(':'));
}

/// L, or one of its numbered variants L2 to L9 that the fighter has, up to the first it lacks.
std::string pickVariant(const BasicPerson& bp, const std::string& step) {
    const std::string_view label = labelOf(step);
    const std::string_view options = std::string_view(step).substr(label.size());
    // Starts at 1 for the plain label. Probing ends at the first gap: a fighter with L2 and L4 but
    // no L3 gets a count of 2, so L4 is not picked.
    int count = 1;
    while (count < kMostVariants && bp.getIsExistLabel(Key(fmt::format("{}{}", label, count + 1)))) ++count;
    // A pick of 0 keeps the plain label. A pick of 2 turns "L:x" into "L3:x", since options still
    // holds the colon and what follows it.
    const int pick = Random::below(count);
    if (pick == 0) return step;
    return fmt::format("{}{}{}", label, pick + 1, options);
}

/// The value of a "name:value,name:value" item list.
void forEachPair(std::string_view list, const auto& apply) {
    for (const auto& item : text::split(list, ",")) {
        // Splits at the first colon and trims the name but not the value: "a :1:2" applies "a"
        // with "1:2". An item without a colon is skipped.
        const size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        apply(text::trim(item.substr(0, colon)), item.substr(colon + 1));
    }
}

/// Whether a fighter of `bp`'s side standing within a bubble's width of it shows that line already: two
/// fighters of one table who come in together would say it at once, and the second bubble, a little aside
/// from the first, garbles both.
bool isSaidNearby(const BasicPerson& bp, std::string_view line) {
    const auto& world = ZWorld::instance;
    if (!world) return false;
    // The line passes through the same formatting hook, where one is set, because it is compared
    // with the text of a bubble on show.
    const std::string words =
        Util::formatTalkContent ? Util::formatTalkContent(line).str() : std::string(line);
    for (const auto& other : world->persons) {
        if (!other || other.get() == &bp || other->isDispose() || other->group() != bp.group()) continue;
        if (!other->isTalkShowing() || !other->tbl->bubble() || other->tbl->bubble()->text() != words)
            continue;
        // Measures along x alone. With a powerScale of 0.5 the reach is 200.
        if (std::abs(other->x() - bp.x()) <= kBubbleWidth * Util::powerScale) return true;
    }
    return false;
}

}  // namespace

// Runs the row against zgGiven, or against the current target when none is given. isDelay marks
// the call made by the timer and keeps the delay from being scheduled a second time.
void ModelAI::execAction(const ai::RowPtr& eo, bool isDelay, const Ref<ZGameSprite>& zgGiven) {
    if (isDispose || !bp || !eo) return;
    if (!isDelay && !isNaN(eo->delay) && eo->delay > 0) {
        // The strong reference keeps this object alive until the timer fires, so disposal has to
        // be read from the flag. The row's condition is tested again there, as the fight may have
        // changed during the wait.
        const Ref<ModelAI> self(this);
        ZSetTimeout::setTimeout(Function([self, eo, zgGiven] {
                                    if (self->isDispose || !self->checkChildCon(*eo)) return;
                                    self->execAction(eo, true, zgGiven);
                                }),
                                eo->delay);
        return;
    }
    // Resolved after the delay, so a delayed row without a given sprite acts on the target of that
    // later moment.
    const Ref<ZGameSprite> zg = zgGiven ? zgGiven : ai->target;
    const Value& action = eo->actionObj;
    if (!action.isRecord()) return;

    // These names run first wherever they stand in the record, and 正向 wins if both turns are
    // present. The loop below meets them again, but no apply step knows them.
    if (action.has("瞬移")) bp->magicMove();
    if (action.has("正向")) {
        turnToTarget(zg, false);
    } else if (action.has("背向")) {
        turnToTarget(zg, true);
    }

    bool started = false;
    runSequence(eo, zg, started);
    for (const auto& [item, value] : action.entries()) {
        // An item may dispose this object, so the flag is read before each one.
        if (isDispose) return;
        applyItem(std::string_view(item), value, eo, zg, started);
    }
}

// Plays the first group, in shuffled order, of which the fighter has at least one label, and sets
// started when it does. With no such group nothing changes, and a 动作 item may still play its
// label.
void ModelAI::runSequence(const ai::RowPtr& eo, const Ref<ZGameSprite>& zg, bool& started) {
    if (eo->dzarr.empty()) return;
    // Reorders the row's own list in place. chosen points into that list, so dzarr must stay
    // untouched until the steps are copied.
    Random::shuffle(eo->dzarr);
    const std::vector<std::string>* chosen = nullptr;
    for (const auto& group : eo->dzarr) {
        for (const auto& step : group)
            if (bp->getIsExistLabel(Key(labelOf(step)))) {
                chosen = &group;
                break;
            }
        if (chosen) break;
    }
    if (!chosen) return;

    // The variants go into a copy, so the row keeps its base labels and the next run draws afresh.
    std::vector<std::string> steps;
    steps.reserve(chosen->size());
    for (const auto& step : *chosen) steps.push_back(pickVariant(*bp, step));
    if (zg) setTarget(zg);
    ai->stopMovie();
    // The row and the listener are set before startAct, so even a sequence that ends at once finds
    // its row in actFinHandle.
    currActEO = eo;
    bp->addEventListener(ZGameSprite::EVENT_PLAY_ACT_FIN, bind(&ModelAI::actFinHandle));
    bp->actArr = std::move(steps);
    started = true;
    bp->startAct();
}

// An item of a row's "动作" names what it does; each kind of item is read by one of these steps.

void ModelAI::applyItem(std::string_view item, const Value& value, const ai::RowPtr& eo,
                        const Ref<ZGameSprite>&, bool sequenceStarted) {
    // An absent value becomes empty text, has == false and a NaN number. The steps test has or NaN
    // to leave a setting alone.
    const ItemValue v{value.isAbsent() ? std::string() : value.str(), value.isPresent(),
                      value.isPresent() ? value.toNumber() : kNaN};
    if (applyMotionItem(item, v, eo, sequenceStarted)) return;
    if (applySettingItem(item, v)) return;
    applySceneItem(item, v);
}

// A true result means that the name is known, not that something was done. The early exits for a
// missing value therefore return true as well and stop the search.
bool ModelAI::applyMotionItem(std::string_view item, const ItemValue& v, const ai::RowPtr& eo,
                              bool sequenceStarted) {
    [[maybe_unused]] const auto& [text, has, number] = v;
    if (item == "动作") {
        if (sequenceStarted || !has) return true;
        const std::string label = pickOne(text);
        // A label that is already playing is left to run on rather than started again.
        if (label.empty() || !bp->getIsExistLabel(Key(label)) || bp->currPlayLabel() == label) return true;
        ai->stopMovie();
        bp->isHoleMovie = false;
        bp->gotoPlayLabel(label);
    } else if (item == "停用标签") {
        if (has)
            for (const auto& label : text::split(text, "|")) bp->addDisableLabel(label);
    } else if (item == "启用标签") {
        if (has)
            for (const auto& label : text::split(text, "|")) bp->removeDisableLabel(label);
    } else if (item == "逃跑") {
        if (has) ai->runAway(text);
    } else if (item == "全员逃跑") {
        if (!has || !zw) return true;
        // Walks a copy of the list, so fighters that join or leave meanwhile do not disturb the
        // loop. The fighter itself is among those sent fleeing.
        const auto persons = zw->persons;
        for (const auto& p : persons) {
            if (!p || p->group() != bp->group() || !p->ai) continue;
            p->ai->start();
            p->ai->runAway(text);
        }
    } else if (item == "取消环绕") {
        rzg = nullptr;
        isRunningToRZG = false;
    } else if (item == "环绕") {
        if (!has) return true;
        // The old ally is dropped first, so a name that matches nobody ends the escort kept up by
        // checkRzgFarLogic.
        rzg = nullptr;
        const Value found = zw ? zw->getChildByGameSpriteNameArr(text) : Value();
        // Searches from the end and takes the last match on the fighter's own side. A result that
        // is no list starts at -1 and skips the loop.
        for (int i = found.isList() ? found.size() - 1 : -1; i >= 0; --i) {
            const auto sprite = found[i].as<ZGameSprite>();
            if (!sprite || sprite == bp || sprite->group() != bp->group()) continue;
            rzg = sprite;
            break;
        }
        isRunningToRZG = false;
    } else if (item == "跟随") {
        if (!has || !zw) return true;
        const auto leader = Ref(dynamic_cast<BasicPerson*>(zw->getChildByGameSpriteName(text).get()));
        if (!leader) return true;
        // Made on first use and kept, so a later row just hands it another leader.
        if (!fai) fai = make<FollowAI>(Ref(this), bp);
        fai->setFollow(eo, leader);
    } else if (item == "跳界") {
        jumpLine();
    } else if (item == "跑") {
        run();
    } else if (item == "速率") {
        if (!isNaN(number)) bp->setTimeScale(number);
    } else {
        return false;
    }
    return true;
}

bool ModelAI::applySettingItem(std::string_view item, const ItemValue& v) {
    [[maybe_unused]] const auto& [text, has, number] = v;
    // Table distances are unscaled: with powerScale 0.5 and jScale 1, a value of 100 is stored as
    // 50.
    const double scale = Util::powerScale * bp->jScale();
    if (item == "剧情可启动") {
        // Set by "false" and cleared by any other text, the reverse of the two switches below,
        // which stay off just for "false" and turn on even without a value.
        ai->isStoryStop = text == "false";
    } else if (item == "战斗状态") {
        if (has) ai->type = text;
    } else if (item == "停止跳界") {
        stopJumpLine = text != "false";
    } else if (item == "强制霸体") {
        bp->isForceRighdBody = text != "false";
    } else if (item == "最小距离") {
        if (has) minFar = srcMinFar = number * scale;
    } else if (item == "最大距离") {
        if (has) maxFar = srcMaxFar = number * scale;
    } else if (item == "霸体") {
        if (!isNaN(number)) setBati(number);
    } else if (item == "弹刀概率") {
        if (!isNaN(number)) bp->tandaoRand = toInt(std::trunc(number));
    } else if (item == "切换ai") {
        if (has) start(text);
    } else {
        return false;
    }
    return true;
}

bool ModelAI::applySceneItem(std::string_view item, const ItemValue& v) {
    [[maybe_unused]] const auto& [text, has, number] = v;
    if (item == "任务移除" || item == "接任务" || item == "剧情") {
        if (!has) return true;
        const auto ids = text::split(text, "|");
        // Ids are handled from last to first: "a|b|c" runs c, then b, then a.
        for (size_t i = ids.size(); i-- > 0;) {
            if (item == "剧情") {
                ShowTalkLogic::getInstance()->gotoStoryID(ids[i]);
            } else if (item == "接任务") {
                MissionLogic::getInstance()->addMission(ids[i]);
            } else {
                MissionLogic::getInstance()->removeMission(ids[i]);
            }
        }
    } else if (item == "变量") {
        if (has)
            forEachPair(text, [&](const std::string& name, const std::string& v) { bp->setValue(name, v); });
    } else if (item == "全局变量") {
        if (has)
            forEachPair(
                text, [](const std::string& name, const std::string& v) { ExecZScript::setValue(name, v); });
    } else if (item == "音效") {
        if (has) Util::playSound(pickOne(text));
    } else if (item == "说话") {
        if (!has) return true;
        // The line is drawn before the nearby test, so if it is already on show the fighter stays
        // silent instead of trying another.
        const std::string line = pickOne(text);
        if (!isSaidNearby(*bp, line))
            bp->talkBubble(line, kBubbleWidth, {}, true, -bp->gameDirection(), kBubbleMs);
    } else if (item == "显示动画") {
        if (has) playMovie(text);
    } else if (item == "隐藏动画") {
        if (!has) return true;
        const auto display = Util::findDisplayByName(Util::root(), text);
        if (!display) return true;
        // The callback holds the display until the fade is over and disposes it then.
        Tween::to(display, kHideSeconds, {{"alpha", 0.0}},
                  {.onComplete = Function([display] { Util::disposeDisplay(display); })});
    } else if (item == "表情") {
        if (has) bp->showFace(text);
    } else {
        return false;
    }
    return true;
}

// Raises super armour to n if n exceeds the fighter's own srcBtNum, and otherwise calls
// recoveryBt: with srcBtNum 50, a value of 80 is set, while 50 or 30 recovers. btNum, the value to
// return to, is filled once, with 0 for a NaN source.
void ModelAI::setBati(double n) {
    if (isNaN(btNum)) btNum = isNaN(bp->srcBtNum) ? 0 : bp->srcBtNum;
    if (isNaN(bp->srcBtNum) || n > bp->srcBtNum) {
        bp->setBatiNum(n);
        // The way back is booked only while a sequence runs, since actFinHandle is what restores
        // btNum.
        if (currActEO) isBackBt = true;
    } else {
        bp->recoveryBt();
    }
}

void ModelAI::actFinHandle(const Event&) {
    if (bp) bp->removeEventListener(ZGameSprite::EVENT_PLAY_ACT_FIN, bind(&ModelAI::actFinHandle));
    // The row is taken and the field cleared first, so a repeated event finds nothing and returns.
    // The time is then stamped at the end of the sequence, not at its start.
    const ai::RowPtr row = currActEO;
    if (!row) return;
    currActEO = nullptr;
    if (isBackBt) {
        bp->setBatiNum(btNum);
        isBackBt = false;
    }
    row->exectime = ZSetTimeout::getNow();
    drawRangeCD(*row);
}

// Loads a library and shows one clip of it: "ui:box" means clip box of library ui, and without a
// colon the clip is "root". Text after the first comma holds the options name and dir.
void ModelAI::playMovie(const std::string& value) {
    const std::string libPart = text::before(value, ",");
    const Value options =
        text::contains(value, ",") ? Util::formatParams(text::after(value, ","), ",") : Value();
    const std::string lib = text::before(libPart, ":");
    const std::string clip = text::contains(libPart, ":") ? text::after(libPart, ":") : "root";
    // Travels with the request to loadMoveRet, so each load keeps its own clip and name.
    const Value cs = Value::record({{"mc", clip}, {"name", options.opt("name")}});
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(lib, options.opt("dir").str(), bind(&ModelAI::loadMoveRet), cs);
    assets->loadStart();
}

void ModelAI::loadMoveRet(const Value& lib, const Value& cs) {
    if (!lib.isPresent()) return;
    const auto ui = make<ZUI>(lib, cs["mc"].str());
    // This is the name by which 隐藏动画 looks for the overlay under the root.
    if (cs["name"].isPresent()) ui->name = cs["name"].str();
    Util::root()->addChild(ui);
}

}  // namespace quorin
