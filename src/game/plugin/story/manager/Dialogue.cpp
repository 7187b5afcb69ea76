/*
 * Plays the talking part of a story row. Each step works on a shared RowPass and tells the story
 * whether to wait through its isDelay, delayAction and delayRest. execContent sends a line to the
 * portrait box, a map icon's bubble or an actor's bubble; execScript calls a named function, which
 * may hold the row; execLateParams closes bubbles, starts another story or opens an option list.
 * While isSkip is set, lines are not shown, but the bookkeeping around them still runs. Bubbles to
 * be kept are gathered in keepPopD and the last speaking actor in parentTalk, and closing one
 * actor's bubble clears it from both.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/role/RoleInfo.h"
#include "game/talk/LargeTalk.h"
#include "game/world/ZWorld.h"
#include "logic/rules/Presentation.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapIco.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "movie/script/ExecZScript.h"
#include "runtime/Event.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

// Story rows that talk: speech bubbles, the portrait dialogue box, scripts and the late keys.

namespace quorin {
namespace {

using story::is;
using story::isSet;
using story::isUnset;
using story::kDone;
using story::numberIn;
using story::present;
using story::splitAtColon;
using story::valueOf;
using RowPass = StoryManager::RowPass;

constexpr std::string_view kBreak = "中断";
// Works both ways: portrait writes it when a line has no speaker, and bubble reads it as a request
// to show none.
constexpr std::string_view kNoSpeaker = "-1";
constexpr std::string_view kSummon = "召唤兽";
constexpr std::string_view kPortraitRow = "头像对话";
constexpr std::string_view kBlackPortrait = "black";
/// A row's side "右" puts the portrait on the right; any other, on the left.
constexpr std::string_view kRightSide = "右";
constexpr std::string_view kRightFace = "-1";
constexpr std::string_view kLeftFace = "1";
/// A bubble that holds the story waits for a tap from 500 ms on, and goes on by itself after 10 s.
constexpr std::string_view kBubbleTap = "点击:500";
constexpr std::string_view kBubbleTimeout = "10000";
constexpr double kBubbleWidth = 400;

bool isHero(std::string_view name) {
    return name == "this" || name == "#this";
}

/// The portrait of a line whose row names none: the NPC's own, else the black silhouette. The player's
/// record keeps no portrait of its own.
std::string portraitOf(std::string_view name) {
    if (const auto stage = ShowStageLogic::instance) {
        const Value npc = stage->getNPCObject(name);
        if (npc.opt("tmodel").truthy()) return npc["tmodel"].str();
    }
    return std::string(kBlackPortrait);
}

/// Whether the row has a column besides those named.
bool hasOtherColumn(const Value& o, std::initializer_list<std::string_view> columns) {
    // Unset columns do not count. With content, name and delay listed, a row that also sets x
    // gives true, while one whose x is unset gives false.
    for (const auto& [key, value] : o.entries()) {
        if (isUnset(value)) continue;
        if (std::find(columns.begin(), columns.end(), key.view()) == columns.end()) return true;
    }
    return false;
}

}  // namespace

struct StoryManager::DialogueSteps {
    static void portrait(StoryManager& m, RowPass& pass) {
        const Value& o = pass.o;
        if (m.isSkip) {
            // No box opens while skipping, so largeTalkRet would not be called for this line; the
            // hold is dropped unless the row itself asked for one.
            if (pass.srcIsDelay == 0) pass.isDelay = 0;
            return;
        }
        const std::string name = o.opt("name").str();
        const MaybeText speaker = GameUtil::getPersonName(o);
        const std::string tmodel = isSet(o, "tmodel") ? o["tmodel"].str() : portraitOf(name);
        const Value line =
            Value::record({{"cont", o["content"]},
                           {"face", o.opt("face")},
                           {"faceP", o.opt("faceP").equalsText(kRightSide) ? kRightFace : kLeftFace},
                           {"name", speaker ? Value(*speaker) : Value(std::string(kNoSpeaker))},
                           {"tmodel", tmodel}});
        const Value npc = ShowStageLogic::instance ? ShowStageLogic::instance->getNPCObject(name) : Value();
        LargeTalk::getInstance()->show(line, npc, Function(&m, &StoryManager::largeTalkRet),
                                       ZWorld::instance ? 1 : 0);
        pass.isDelay = 1;
    }

    static void mapBubble(StoryManager& m, RowPass& pass, const Ref<ShowMapLogic>& map) {
        const Value& o = pass.o;
        // The hold is set before the icon is looked up, so a line whose icon is not on the map, or
        // that is skipped, leaves here with the same tap and timeout as one that is shown.
        pass.isDelay = 1;
        pass.delayAction = kBubbleTap;
        pass.delayRest = {std::string(kBubbleTimeout)};
        const auto ico = map->getPersonIco(o.opt("name").str());
        if (!ico) return;
        pass.mico = ico;
        if (m.isSkip) return;
        const MaybeText speaker = GameUtil::getPersonName(o);
        ico->talkBubble(o["content"].str(), kBubbleWidth, speaker, present(pass.p, "气泡保持"), 0,
                        story::numberOf(pass.p, "气泡保持", kNaN));
    }

    static void bubble(StoryManager& m, RowPass& pass) {
        const Value& o = pass.o;
        const auto zgs = pass.zgs;
        // Only a row that says nothing about waiting gets the default tap, and only while isHold()
        // is true; a delay, action or rest of its own is left as it is.
        if (pass.isDelay == 0 && pass.delayAction.empty() && pass.delayRest.empty() && m.isHold()) {
            pass.delayAction = kBubbleTap;
            pass.delayRest = {std::string(kBubbleTimeout)};
            pass.isDelay = 1;
        }
        const std::string name = o.opt("name").str();
        MaybeText speaker = GameUtil::getPersonName(o);
        // An empty speaker compares unequal to kNoSpeaker, so the test is valid when getPersonName
        // finds no name.
        if (name == kNoSpeaker || name == kSummon || speaker == kNoSpeaker) speaker.reset();
        const bool isKeep = present(pass.p, "气泡保持");
        const double hideMs = story::numberOf(pass.p, "气泡保持", kNaN);
        if (!m.isSkip) zgs->talkBubble(o["content"].str(), kBubbleWidth, speaker, isKeep, 0, hideMs);
        // Waiting for kDone makes sense only if the row starts something that can finish. A row
        // with just content, name and delay has nothing but its line, so it waits for a tap
        // instead; one that also sets x keeps kDone.
        if (pass.isDelay == 1 && pass.delayAction == kDone &&
            !hasOtherColumn(o, {"content", "name", "delay"})) {
            pass.delayAction = kBubbleTap;
            pass.delayRest = {std::string(kBubbleTimeout)};
        }
        m.parentTalk = zgs;
        // Each actor is entered once, however many kept lines it speaks.
        if (isKeep && std::find(m.keepPopD.begin(), m.keepPopD.end(), zgs) == m.keepPopD.end())
            m.keepPopD.push_back(zgs);
        // No new bubble was opened above while skipping, so this takes down one left from an
        // earlier line.
        if (m.isSkip && !isKeep) zgs->hiddenBubble();
    }

    /// The function that a script names: a global script variable, or a shared function.
    static Function findScript(std::string_view name) {
        // The script globals are asked first, so a function there hides a shared one of the same
        // name. A global that is not a function falls through to pluginObj.
        const Value global = ExecZScript::gobj();
        if (global.isRecord()) {
            if (const Function found = global.opt(Key(name)).asFunction()) return found;
        }
        return Util::pluginObj.opt(Key(name)).asFunction();
    }

    static Value callScript(const Function& script, const MaybeText& argument, const Function& goOn) {
        Value result;
        // The script is first offered the continuation as its last argument. If that call fails,
        // it is called again without it, outside the guard, so an exception from the second call
        // reaches the catch in execScript.
        const bool called = guardQuietly([&] { result = argument ? script(*argument, goOn) : script(goOn); });
        if (called) return result;
        return argument ? script(*argument) : script();
    }

    static void closeBubbles(StoryManager& m, const Value& value) {
        // The value is read in order as everything, a time, then an actor: empty or "全部" clears
        // all bubbles now, "3000" clears them after 3000 ms, or at once while skipping, and other
        // text names one actor.
        const std::string text = value.isAbsent() || value.isNull() ? std::string() : value.str();
        if (text.empty() || text == "全部") {
            m.clearPop();
            return;
        }
        if (const auto ms = numberIn(text)) {
            if (m.isSkip) {
                m.clearPop();
            } else {
                ZSetTimeout::setTimeout(Function(&m, &StoryManager::clearPop), *ms);
            }
            return;
        }
        Ref<ZGameSprite> actor;
        if (isHero(text)) {
            if (ShowStageLogic::instance) actor = ShowStageLogic::instance->user;
        } else {
            actor = m.getNameDisplay(text).as<ZGameSprite>();
        }
        if (!actor) return;
        actor->hiddenBubble();
        std::erase(m.keepPopD, actor);
        if (m.parentTalk == actor) m.parentTalk = nullptr;
    }

    static void openOptions(StoryManager& m, RowPass& pass) {
        const std::string selectID = valueOf(pass.p, "选项");
        // The player has to choose, so skipping ends here and is barred for this row.
        pass.isSkipEnable = false;
        m.isSkip = false;
        const auto box = LargeTalk::instance;
        // With a portrait box on screen the list waits until its text has finished; the choice is
        // kept in selectObj for showSelect. Otherwise the list opens at once and carries the row's
        // content itself.
        if (box && box->isShowing) {
            m.selectObj = Value::record({{"selectID", selectID}, {"content", nullptr}});
            box->addEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, Function(&m, &StoryManager::showSelect));
            return;
        }
        m.isShowSelect = true;
        const MaybeText content = isSet(pass.o, "content") ? pass.o["content"].maybeText() : std::nullopt;
        TalkSelectLogic::getInstance()->show(Value(selectID), content, Function(&m, &StoryManager::selectRet),
                                             {}, content ? 1 : -1);
    }
};

void StoryManager::execContent(RowPass& pass) {
    const Value& o = pass.o;
    if (isUnset(o.opt("content"))) return;
    // A video row takes its content as its caption.
    if (o.opt("type").equalsText("视频")) return;
    const std::string name = o.opt("name").str();
    // A summon's line is dropped without any hold when no summon is on stage.
    if (name == kSummon && !pass.zgs) return;

    const bool isPortraitRow = o.opt("type").equalsText(kPortraitRow);
    if (isPortraitRow || !pass.zgs) {
        const auto map = story::shownMap();
        const bool isOnMap = map != nullptr;
        // For a row without an actor: on the map a plain line becomes an icon bubble, but one that
        // sets tmodel goes to the portrait box. Off the map it goes to the box, unless it has
        // options and neither tmodel nor the portrait type.
        if ((!isOnMap && !isSet(pass.p, "选项")) || isPortraitRow || isSet(o, "tmodel")) {
            DialogueSteps::portrait(*this, pass);
        } else if (!isSet(pass.p, "选项")) {
            DialogueSteps::mapBubble(*this, pass, map);
        }
        // With 选项 the option list carries the line.
        return;
    }
    DialogueSteps::bubble(*this, pass);
}

// Returns true only for the kBreak script; a missing function, an exception or a normal call all
// give false.
bool StoryManager::execScript(RowPass& pass) {
    const Value& o = pass.o;
    if (isUnset(o.opt("script"))) return false;
    const std::string script = o["script"].str();
    if (script == kBreak) return true;

    // "open:3" calls open with "3"; anything after a second colon is ignored.
    const auto parts = text::split(script, ":");
    const std::string name = parts[0];
    const MaybeText argument = parts.size() >= 2 ? MaybeText(parts[1]) : std::nullopt;
    const Function found = DialogueSteps::findScript(name);
    if (!found) {
        Log::debug("没有找到脚本:" + name, Log::ERROR);
        return false;
    }
    try {
        // The row already holds for its own reason, so the script gets emptyNext instead of nextCG
        // and its result is not used to change the hold.
        if (pass.isDelay != 0) {
            DialogueSteps::callScript(found, argument, bind(&StoryManager::emptyNext));
            return false;
        }
        const Value result = DialogueSteps::callScript(found, argument, bind(&StoryManager::nextCG));
        // A script that returns nothing does not hold the row. Any other result does, until nextCG
        // is called, either by the script or, when the result is an event dispatcher, by its close
        // event.
        if (result.isAbsent() || result.isNull()) return false;
        pass.isDelay = 1;
        if (const auto dispatcher = result.as<EventDispatcher>())
            dispatcher->addEventListener(Util::EVENT_CLOSE, bind(&StoryManager::nextCG));
        if (pass.srcIsDelay == 0) {
            pass.isSkipEnable = false;
            isSkip = false;
        }
    } catch (const std::exception& error) {
        Log::debug("脚本执行出现错误:" + script + " err:" + error.what(), Log::ERROR);
    }
    return false;
}

void StoryManager::execLateParams(RowPass& pass) {
    const Value& p = pass.p;
    // Closing comes before the options because closeBubbles reads isSkip, which openOptions turns
    // off: a timed close on a skipped row still happens at once.
    if (present(p, "关闭气泡")) DialogueSteps::closeBubbles(*this, p["关闭气泡"]);
    if (isSet(p, "触发剧情")) StoryLogic::getInstance()->showStoryId(valueOf(p, "触发剧情"));
    if (isSet(p, "选项")) DialogueSteps::openOptions(*this, pass);
}

}  // namespace quorin
