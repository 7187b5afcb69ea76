/*
 * Plays the lines of a talk entry one after another and resolves the jumps that lines, options and
 * stories make. nextTalk takes the line at talkI_, lets presentAsDialogue show it and applyParams
 * carry out its parameters, and then normally leaves something that will call it again: a tap, a
 * closed box, a picked option, or the end of a screen or plugin. An option comes back through
 * selectRet and gotoID to checkGotoID, which runs the jump or hands back the id of a further
 * option list. When arr_ is used up, the stored finish is called.
 */
#include "logic/talk/StartShowTalkLogic.h"

#include <cmath>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/reward/ShowExpEffectLogic.h"
#include "game/role/RoleInfo.h"
#include "game/talk/LargeTalk.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "logic/world/WorldFloorDisplay.h"
#include "runtime/Event.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Params.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/TipDisplay.h"
#include "ui/ZHomeTalk.h"

// Playing the lines of a talk entry, and the jump targets of talks, options and stories.

namespace quorin {
namespace {

constexpr std::string_view kPortraitLine = "头像对话";
constexpr std::string_view kBubbleLine = "气泡对话";
constexpr std::string_view kCoinSound = "收钱";
constexpr double kCoinVolume = 5;
constexpr double kBubbleWidth = 400;
/// After a screen opened by a jump closes (game clock).
constexpr double kDelayedContinueMs = 500;
/// The mask modes of option lists.
constexpr int kMaskDimmed = 1;
constexpr int kMaskInvisible = -1;
constexpr int kMaskNone = 0;

bool isHero(std::string_view name) {
    return name == "this" || name == "#this";
}

bool isNone(const Value& v) {
    return v.isAbsent() || (v.isText() && v.str().empty());
}

/// A parameter that this player reads: without a value it counts as absent.
MaybeText param(const Value& params, Key key) {
    const Value v = params.opt(key);
    if (isNone(v) || v.isBool()) return std::nullopt;
    return v.str();
}

std::vector<std::string> idsOf(std::string_view text) {
    std::vector<std::string> ids;
    for (auto& id : text::split(text, "|"))
        if (!id.empty()) ids.push_back(std::move(id));
    return ids;
}

// Cuts toward zero, so "12.9" gives 12 and "-3.5" gives -3; text that is no number gives 0, which
// the callers treat as no amount given.
int integerOf(std::string_view text) {
    const double n = Value(text).toNumber();
    return std::isnan(n) ? 0 : toInt(std::trunc(n));
}

std::string numberText(double n) {
    return Value(n).toText();
}

Ref<DisplayObject> npcByName(std::string_view name) {
    const auto stage = ShowStageLogic::instance;
    return stage ? stage->getNPCByName(name).as<DisplayObject>() : nullptr;
}

/// The two numbers of `p` times the screen scale; a missing or unreadable one counts 0.
Value offsetOf(const Value& p) {
    if (isNone(p)) return {};
    // "10,-5" at a powerScale of 2 gives x 20 and y -10, and "10" alone gives x 20 and y 0.
    const auto parts = text::split(p.str(), ",");
    const auto at = [&](size_t i) {
        const double n = i < parts.size() ? Value(parts[i]).toNumber() : kNaN;
        return std::isnan(n) ? 0.0 : n * Util::powerScale;
    };
    return Value::record({{"x", at(0)}, {"y", at(1)}});
}

void callQuietly(const Function& f) {
    if (f) guardQuietly([&] { f(); });
}

}  // namespace

// What one pass of nextTalk knows about its line. presentAsDialogue and applyParams set the flags,
// and nextTalk reads them to decide whether it still has to draw a bubble or put up the tap mask.
struct StartShowTalkLogic::Line {
    Value o;
    Ref<DisplayObject> speaker;
    MaybeText name;
    bool isShown = false;
    /// A widget, list, screen or story has taken the continuation.
    bool isWaiting = false;
    bool isSelect = false;
    // A story has taken over, and the rest of the entry is not played.
    bool isEnded = false;
    bool isLastHouseLine = false;
};

void StartShowTalkLogic::show(const Ref<DisplayObject>& d, const MaybeText& name, const MaybeText& tmodel,
                              const Value& arr, const Function& showTalkFin, const Value& argas) {
    if (isDispose_) return;
    d_ = d;
    name_ = name;
    tmodel_ = tmodel;
    arr_ = arr;
    showTalkFin_ = showTalkFin;
    argas_ = argas;
    talkI_ = 0;
    if (name && !name->empty()) Util::saveSDK("对话", Value::record({{"人物名", *name}}));
    nextTalk();
}

void StartShowTalkLogic::showTalkArr(const Ref<DisplayObject>& d, const MaybeText& name, const Value& arr,
                                     const Function& talkFin, const Value& argas) {
    if (isDispose_) return;
    d_ = d;
    name_ = name;
    arr_ = arr;
    // Unlike show, this keeps the earlier finish when none is passed, so lines can be swapped in
    // the middle of a talk and the talk still ends as first agreed. tmodel_ stays as well.
    if (talkFin) {
        showTalkFin_ = talkFin;
        argas_ = argas;
    }
    talkI_ = 0;
    nextTalk();
}

void StartShowTalkLogic::dispose() {
    // Set first, since nextTalk, selectRet and closeContinueSelect test it. The listeners must
    // come off too, because the box and the plugin can outlive this player.
    isDispose_ = true;
    if (delayNext_) ZSetTimeout::clearTimeout(std::exchange(delayNext_, 0));
    if (isListeningForText_) {
        if (const auto box = LargeTalk::instance)
            box->removeEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, bind(&StartShowTalkLogic::showSelect));
        isListeningForText_ = false;
    }
    stopListeningToPlugin();
    Object::dispose();
}

void StartShowTalkLogic::nextTalk() {
    if (isDispose_) return;
    // The line may be reached by another way before the timer runs out; a timer left running would
    // then skip a line.
    if (delayNext_) ZSetTimeout::clearTimeout(std::exchange(delayNext_, 0));
    // Lines whose condition fails are passed over in a loop, so that a long run of them uses no stack.
    Value o;
    while (true) {
        if (!arr_.isList() || talkI_ >= arr_.size()) {
            d_ = nullptr;
            name_.reset();
            // Copied, because the finish may call show or showTalkArr and so replace showTalkFin_
            // while it runs.
            const Function fin = showTalkFin_;
            if (fin) guardQuietly([&] { fin.apply(fromValue<std::vector<Value>>(argas_)); });
            return;
        }
        // The index moves on before the condition is tested, so from here on it points at the
        // following line; presentAsDialogue relies on this to recognise the last one. A row that
        // is not a record is passed over too.
        o = arr_[talkI_++];
        const Value con = o.opt("showCon");
        if (o.isRecord() && (con.isAbsent() || GameUtil::checkCon(con))) break;
    }

    Line line{.o = o};
    const std::string speakerName = o.opt("name").str();
    // Without a name of its own the line belongs to the talk's NPC; a name that fits nobody leaves
    // the speaker null for now.
    line.speaker = d_;
    if (isHero(speakerName)) {
        const auto stage = ShowStageLogic::instance;
        line.speaker = stage ? stage->user : nullptr;
    } else if (!speakerName.empty()) {
        line.speaker = npcByName(speakerName);
    }
    line.name = GameUtil::getPersonName(o);
    if (!line.name) line.name = name_;
    // Second try, by the shown name. When the talk came without a display, the NPC found becomes
    // d_, and later unnamed lines are spoken by it too.
    if (!line.speaker && line.name) {
        line.speaker = npcByName(*line.name);
        if (line.speaker && !d_) d_ = line.speaker;
    }

    // Shown before the parameters are applied: applyParams needs isShown for the mask of an option
    // list and must find the box already open.
    if (presentAsDialogue(line)) line.isShown = true;
    const bool isGoingOn = applyParams(line);
    // Here no tap is awaited; talkFin keeps currTalkObj for this tag.
    if (line.isLastHouseLine) {
        if (const auto talk = ShowTalkLogic::instance) talk->talkFin();
        return;
    }
    if (!isGoingOn || line.isEnded) return;

    if (!line.isShown && !line.isSelect) {
        if (const auto box = LargeTalk::instance) box->close();
        MaybeText bubbleName = GameUtil::getPersonName(o);
        if (bubbleName == "-1") bubbleName.reset();
        const std::string p = o.opt("p").str();
        const int side = p == "左" ? 1 : p == "右" ? -1 : 0;
        // A missing name and "-1" both fall back to the speaker's own name, except for the display
        // named "user", whose bubble then has none.
        if (!bubbleName && line.speaker && line.speaker->name != "user") bubbleName = line.speaker->name;
        const auto floor = DisplayToWorldFloor::to(line.speaker);
        const std::string cont = o.opt("cont").str();
        if (const auto actor = floor.as<ZGameSprite>()) {
            actor->talkBubble(cont, kBubbleWidth, bubbleName, o.has("isKeep"), side);
        } else if (const auto adapter = floor.as<WorldFloorDisplay>()) {
            adapter->talkBubble(cont, kBubbleWidth, bubbleName, o.has("isKeep"), side);
        }
    }
    if (const Value action = o.opt("action"); !isNone(action)) {
        const auto floor = DisplayToWorldFloor::to(line.speaker);
        if (const auto actor = floor.as<ZGameSprite>()) {
            actor->isHoleMovie = false;
            actor->gotoPlayLabel(action.str());
        } else if (const auto adapter = floor.as<WorldFloorDisplay>()) {
            adapter->gotoPlayLabel(action.str());
        }
    }
    // Nothing else would call nextTalk, and without the mask the talk would stand still here.
    if (!line.isWaiting && !line.isSelect)
        TouchMask::getInstance()->show(bind(&StartShowTalkLogic::nextTalk));
}

bool StartShowTalkLogic::presentAsDialogue(Line& line) {
    const Value& o = line.o;
    const bool hasWorld = ZWorld::instance != nullptr;
    // A bubble over the speaker needs a speaker and a world; a line lacking either is shown as
    // dialogue whatever its type.
    if (!o.opt("type").equalsText(kPortraitLine) && line.speaker && hasWorld) return false;

    TalkBubbleLogic::hiddenAll();
    MaybeText speakerName = line.name;
    Value attached;
    if (d_ && d_->stage()) {
        if (const auto clip = d_.as<ZClip>()) attached = clip->obj;
    } else if (d_) {
        speakerName.reset();
    }
    const std::string cont = o.opt("cont").str();
    const bool isHouseBubble =
        o.opt("type").equalsText(kBubbleLine) ||
        (attached.isRecord() && speakerName && attached.opt("name").equalsText(*speakerName) &&
         attached.opt("x").equalsText("位置1"));
    if (isHouseBubble) {
        // Written back because applyParams reads the type again to choose the mask and position of
        // an option list. The bubble is given no continuation, so on an ordinary line nextTalk
        // puts up the tap mask.
        o.set("type", kBubbleLine);
        if (cont.empty()) {
            if (const auto bubble = ZHomeTalk::instance) bubble->close();
        } else {
            ZHomeTalk::getInstance()->show(d_, speakerName, cont, true, offsetOf(o.opt("p")));
        }
        const auto talk = ShowTalkLogic::instance;
        // The last line of the house bubble talk ends it without a tap; its parameters still apply.
        if (talkI_ >= arr_.size() && talk && talk->checkCon == "室内气泡") line.isLastHouseLine = true;
        return true;
    }

    if (const auto bubble = ZHomeTalk::instance) bubble->close();
    MaybeText shown = GameUtil::getPersonName(o);
    if (!shown) shown = speakerName;
    if (shown && *shown != "-1") o.set("name", *shown);
    line.isWaiting = true;
    if (shown) {
        const Value npcObj = Value::record({{"tmodel", tmodel_}, {"name", name_}});
        LargeTalk::getInstance()->show(o, npcObj, bind(&StartShowTalkLogic::nextTalk), hasWorld ? 1 : 0);
        LargeTalk::getInstance()->hiddenMask();
    } else {
        TipDisplay::getInstance()->show(o, bind(&StartShowTalkLogic::nextTalk));
    }
    return true;
}

// Gives false when something else has taken over and nextTalk must stop. The order matters:
// options and rewards come first, and a story, screen or plugin returns early, so on a line with
// 剧情 the missions, items and scene after it are not handled.
bool StartShowTalkLogic::applyParams(Line& line) {
    const Value& o = line.o;
    if (isNone(o.opt("params"))) return true;
    const Value params = Util::formatParams(o["params"]);

    if (const auto selectID = param(params, "选项")) {
        line.isSelect = true;
        const int mask = line.isShown ? kMaskInvisible : kMaskDimmed;
        const auto box = LargeTalk::instance;
        // Text that is already shown is not passed again; otherwise the list has to carry the
        // line's words itself.
        const MaybeText unshown = line.isShown ? MaybeText() : o.opt("cont").maybeText();
        if (box && box->isShowing) {
            // While the box is showing its text, a tap must not lead to nextTalk, so touch is off
            // and the list waits for the end of the text. selectRet turns touch on again.
            box->touchable = false;
            selectObj_ = Value::record({{"selectID", *selectID}, {"talkCont", unshown}});
            if (!isListeningForText_) {
                isListeningForText_ = true;
                box->addEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, bind(&StartShowTalkLogic::showSelect));
            }
        } else if (o.opt("type").equalsText(kBubbleLine) && !ZWorld::instance) {
            openSelect(*selectID, unshown, kMaskNone, 1);
        } else {
            openSelect(*selectID, unshown, mask, 0);
        }
    }
    grantRewards(params, line);
    if (const auto story = param(params, "剧情")) {
        line.isWaiting = true;
        line.isEnded = true;
        // The last argument skips the test for stories already shown, so this one plays again. The
        // talk ends through storyFin instead of by running out of lines.
        if (const auto talk = ShowTalkLogic::instance) talk->gotoStoryID(*story, {}, {}, false);
        return false;
    }
    const auto missions = MissionLogic::getInstance();
    if (const auto ids = param(params, "接任务")) {
        const auto list = idsOf(*ids);
        // From the back: "a|b" adds b first and a last.
        for (auto id = list.rbegin(); id != list.rend(); ++id) missions->addMission(*id);
    }
    if (const auto items = param(params, "获得道具")) {
        const auto role = RoleInfo::getInstance();
        for (const std::string& item : idsOf(*items)) {
            const auto colon = item.find(':');
            const std::string id = item.substr(0, colon);
            // "7:3" buys three of item 7; "7", "7:0" and "7:x" buy one.
            int count = colon == std::string::npos ? 0 : integerOf(item.substr(colon + 1));
            if (count == 0) count = 1;
            role->buyItem(id, count, 0);
            Value row = role->prop.opt(Key(id));
            if (row.isList()) row = row[0];
            if (row.isRecord()) {
                Util::showTip(fmt::format(
                    "<font color='#ffffff'>获得道具:</font><font color='#{}'>{}({}个)</font>",
                    Util::getQualityColor(row.opt("quality").str()), row.opt("name").str(), count));
            }
        }
    }
    if (const auto ids = param(params, "任务重置")) {
        const auto list = idsOf(*ids);
        for (auto id = list.rbegin(); id != list.rend(); ++id) {
            missions->removeMission(*id);
            missions->addMission(*id);
        }
    }
    if (const auto ids = param(params, "任务完成"))
        for (const std::string& id : idsOf(*ids)) missions->setMissionFinById(id);
    if (const auto ids = param(params, "任务移除"))
        for (const std::string& id : idsOf(*ids)) missions->removeMission(id);
    if (const auto scene = param(params, "跳转场景")) ShowCurrScriptLogic::getInstance()->parse({}, *scene);
    if (const auto screen = param(params, "显示界面")) {
        line.isWaiting = true;
        GameUtil::showUI(*screen, bind(&StartShowTalkLogic::screenClosed));
        return false;
    }
    if (const auto call = param(params, "插件")) {
        // Only a plugin that returns a dispatcher is waited for; with other results the talk goes
        // on at once. The dispatcher is stored so that the listener can be taken off again.
        const Value result = Util::execPlugin(*call);
        if (const auto dispatcher = result.as<EventDispatcher>()) {
            line.isWaiting = true;
            plugin_ = dispatcher;
            dispatcher->addEventListener("close", bind(&StartShowTalkLogic::pluginClosed));
            return false;
        }
    }
    return true;
}

void StartShowTalkLogic::grantRewards(const Value& params, const Line& line) {
    const auto role = RoleInfo::getInstance();
    if (const auto gold = param(params, "钱"); gold && integerOf(*gold) != 0) {
        const int amount = integerOf(*gold);
        // The record refuses to take more than the player has; then there is nothing to announce.
        if (role->modifyGold(amount, true, "对话获得金币")) {
            Util::playSound(kCoinSound, {}, {.volume = kCoinVolume});
            Util::showTip(
                fmt::format("<font color='#ffffff'>钱:</font><font color='#f0d687'>+{}</font>", amount));
        }
    }
    if (const auto exp = param(params, "经验")) {
        double amount = Value(*exp).toNumber();
        if (std::isnan(amount)) amount = 0;
        // "12.7" gives 12 orbs, and unreadable text gives 0.
        const int orbs = toInt(std::trunc(amount));
        const auto speaker = line.speaker;
        if (speaker && speaker->stage() && speaker->visible()) {
            ShowExpEffectLogic::show(speaker, orbs);
        } else {
            // No orbs can fly to grant it on arrival, so it is granted at once.
            role->addTotalExp(orbs);
        }
        Util::showTip(fmt::format("<font color='#ffffff'>经验:</font><font color='#0fff03'>+{}</font>",
                                  numberText(amount)));
    }
    if (const auto souls = param(params, "魂")) {
        const auto list = idsOf(*souls);
        for (auto id = list.rbegin(); id != list.rend(); ++id) role->addSoul(*id);
    }
    if (const auto diamonds = param(params, "钻"); diamonds && integerOf(*diamonds) != 0) {
        const int amount = integerOf(*diamonds);
        if (role->modifyDiamond(amount, true, "对话中获得钻")) {
            Util::playSound(kCoinSound, {}, {.volume = kCoinVolume});
            Util::showTip(
                fmt::format("<font color='#ffffff'>钻:</font><font color='#f0d687'>+{}</font>", amount));
        }
    }
}

void StartShowTalkLogic::screenClosed() {
    nextTalk();
}

void StartShowTalkLogic::pluginClosed() {
    // Before nextTalk, which may open another plugin and store it in plugin_.
    stopListeningToPlugin();
    nextTalk();
}

void StartShowTalkLogic::stopListeningToPlugin() {
    // A feature outlives the talk that opened it, and must not call back into a stopped player.
    if (const auto dispatcher = std::exchange(plugin_, nullptr).as<EventDispatcher>())
        dispatcher->removeEventListener("close", bind(&StartShowTalkLogic::pluginClosed));
}

// ---- Option lists ----

void StartShowTalkLogic::openSelect(std::string_view selectID, const MaybeText& text, int mask,
                                    int position) {
    // arr_ goes along as an argument and comes back in selectRet, which can tell from it whether
    // the talk has moved on to other lines.
    TalkSelectLogic::getInstance()->show(Value(selectID), text, bind(&StartShowTalkLogic::selectRet),
                                         Value::list({arr_}), mask, position);
}

void StartShowTalkLogic::showSelect() {
    // Also reached straight from gotoID, without the event. The listener serves for one list only
    // and comes off here.
    if (isListeningForText_) {
        if (const auto box = LargeTalk::instance)
            box->removeEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, bind(&StartShowTalkLogic::showSelect));
        isListeningForText_ = false;
    }
    if (isDispose_ || selectObj_.isAbsent()) return;
    const Value pending = std::exchange(selectObj_, Value());
    TalkSelectLogic::getInstance()->show(pending["selectID"], pending.opt("talkCont").maybeText(),
                                         bind(&StartShowTalkLogic::selectRet), Value::list({arr_}),
                                         kMaskInvisible);
    if (const auto box = LargeTalk::instance) box->showMask();
}

void StartShowTalkLogic::selectRet(const Value& o, const Value& arr) {
    if (isDispose_) return;
    if (const auto box = LargeTalk::instance) box->touchable = true;
    if (!o.isRecord()) {
        // A list closed without a choice goes on only if its lines are still being played; after a
        // swap by showTalkArr it would skip one of the new lines.
        if (arr.same(arr_)) nextTalk();
        return;
    }
    const Value reward = o.opt("reward");
    if (!isNone(reward)) {
        const auto missions = MissionLogic::getInstance();
        // A finished mission pays out and leads to toId; an unfinished one leads to toId2 and
        // grants nothing here.
        if (missions->checkIsFin(reward.str())) {
            missions->addMissionReward(reward.str());
            return gotoID(o.opt("toId"), o.opt("toIdContent"));
        }
        return gotoID(o.opt("toId2"), o.opt("toIdContent2"));
    }
    gotoID(o.opt("toId"), o.opt("toIdContent"));
}

void StartShowTalkLogic::gotoID(const Value& id, const Value& selectContent) {
    const Value parts =
        checkGotoID(id, bind(&StartShowTalkLogic::nextTalk), bind(&StartShowTalkLogic::closeContinueSelect));
    // Only a key that checkGotoID does not know comes back, as in "选项:12", which gives the list id
    // "12". In the other cases the jump has been dealt with there.
    if (!parts.isList() || parts.size() < 2) return;
    const std::string selectID = parts[1].str();
    const MaybeText text = isNone(selectContent) ? MaybeText() : selectContent.maybeText();
    const auto box = LargeTalk::instance;
    if (box && box->isShowing) {
        selectObj_ = Value::record({{"selectID", selectID}, {"talkCont", nullptr}});
        if (!text) return showSelect();
        box->touchable = false;
        if (!isListeningForText_) {
            isListeningForText_ = true;
            // Added before showText, so that the end of even a very short text is caught.
            box->addEventListener(LargeTalk::EVENT_TEXT_SHOW_FIN, bind(&StartShowTalkLogic::showSelect));
        }
        box->showText(*text);
        return;
    }
    openSelect(selectID, text, text ? kMaskDimmed : kMaskInvisible, 0);
}

void StartShowTalkLogic::closeContinueSelect() {
    // checkGotoID adds this as a close listener without storing it in plugin_, so it can still be
    // called after dispose.
    if (isDispose_) return;
    // One timer at most: two would call nextTalk twice and skip a line.
    if (delayNext_) ZSetTimeout::clearTimeout(delayNext_);
    delayNext_ = ZSetTimeout::setTimeout(bind(&StartShowTalkLogic::nextTalk), kDelayedContinueMs);
}

// ---- Jump targets ----

Value StartShowTalkLogic::checkGotoID(const Value& id, const Function& nextFun,
                                      const Function& closeContinueSelect, const Value& missionObj) {
    if (isNone(id)) {
        callQuietly(nextFun);
        return {};
    }
    const auto alternatives = text::split(id.str(), "|");
    // One of the alternatives is drawn at random; writing "a|b|b" makes b the likelier one.
    // Without a bar the whole text is the one choice.
    const std::string picked = alternatives[Random::below(static_cast<int>(alternatives.size()))];
    const auto parts = text::split(picked, ":");
    const auto missions = [] { return MissionLogic::getInstance(); };

    if (parts.size() >= 2) {
        const std::string& key = parts[0];
        const std::string& value = parts[1];
        if (key == "任务重置") {
            missions()->removeMission(value);
            missions()->addMission(value);
            callQuietly(nextFun);
        } else if (key == "跳转场景") {
            ShowCurrScriptLogic::getInstance()->parse({}, value);
        } else if (key == "显示界面") {
            GameUtil::showUI(value);
            callQuietly(nextFun);
        } else if (key == "插件") {
            const Value result = Util::execPlugin(value);
            const auto dispatcher = result.as<EventDispatcher>();
            if (dispatcher && closeContinueSelect) {
                dispatcher->addEventListener("close", closeContinueSelect);
            } else if (!dispatcher) {
                // Nothing will say when the feature is over, so the talk goes on at once.
                callQuietly(nextFun);
            }
        } else if (key == "接任务") {
            // "接任务:5:2" passes "5:2", because the split has cut the id at its own colon.
            missions()->addMission(parts.size() > 2 ? value + ":" + parts[2] : value);
            callQuietly(nextFun);
        } else if (key == "剧情") {
            // nextFun is not called: the talk ends through storyFin.
            if (const auto talk = ShowTalkLogic::getInstance()) talk->gotoStoryID(value, {}, {}, false);
        } else {
            // Left to the caller; gotoID opens an option list with the value.
            return Value::list({key, value});
        }
        return {};
    }

    if (picked == "任务重置") {
        Value mo = missionObj;
        // The mission passed in comes first, then startMO of the story host; with neither, only
        // nextFun runs.
        if (mo.isAbsent() && StoryLogic::instance) mo = StoryLogic::instance->startMO;
        if (mo.isPresent()) ShowMissionLogic::getInstance()->addCancelFin(mo.opt("id").str());
        callQuietly(nextFun);
        return {};
    }
    // Bare text is a talk id. No finish is passed, so the one stored in ShowTalkLogic stays in
    // force.
    ShowTalkLogic::getInstance()->gotoTalkID(picked);
    return {};
}

}  // namespace quorin
