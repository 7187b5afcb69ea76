/*
 * Runs the scene inside a house, from building it to handing its talks on. `show` replaces the old
 * house and asks for a clip for each NPC that has a model; `addNpcRet` then ties the clip to its
 * record. `start` begins either the loop of the default NPC or one random talk. The loop is
 * `talkEndHandle`, which runs again after each talk or mission and picks the next step from the
 * NPC's mission queue and the last talk's check key. Turning the stage calls `dispose`, which
 * takes the hooks and listeners back.
 */
#include "logic/story/ShowHomeLogic.h"

#include "game/role/RoleInfo.h"
#include "game/world/ZHouse.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "movie/ZGameClip.h"
#include "platform/input/Touch.h"
#include "platform/storage/File.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZHomeTalk.h"

namespace quorin {
namespace {

/// The talk of every job lies in the file of this number.
constexpr std::string_view kAnyJob = "0";
/// A talk entry with this condition is never picked.
constexpr std::string_view kNeverPicked = "0";

const auto kClass = defineClass<ShowHomeLogic>("logic.ShowHomeLogic")
                        .staticFunction("getInstance", ShowHomeLogic::getInstance)
                        .staticProperty("instance", [] { return ShowHomeLogic::instance; })
                        .field("stageObj", &ShowHomeLogic::stageObj)
                        .field("house", &ShowHomeLogic::house)
                        .method("show", &ShowHomeLogic::show)
                        .method("start", &ShowHomeLogic::start)
                        .method("dispose", &ShowHomeLogic::dispose);

}  // namespace

Ref<ShowHomeLogic> ShowHomeLogic::instance;

Ref<ShowHomeLogic> ShowHomeLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowHomeLogic::show() {
    ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                         bind(&ShowHomeLogic::dispose));
    stageObj = ShowStageLogic::getInstance()->stageObj;
    const std::string model = PinYinUtil::toPinyin(stageObj.opt("model").str());
    std::string library = model;
    std::string clip;
    // "a:b" gives library "a" and clip "b". Without a colon, or with one at the very start, the
    // whole text is the library and the clip stays empty.
    if (const size_t colon = model.find(':'); colon != std::string::npos && colon > 0) {
        library = model.substr(0, colon);
        clip = model.substr(colon + 1);
    }

    // The local reference keeps the old house alive through its `dispose`, even if that clears the
    // static.
    if (const auto old = ZHouse::instance) old->dispose();
    house = make<ZHouse>(Value(library), clip);
    // Index 0 puts the house behind everything else on the root.
    Util::root()->addChildAt(house, 0);

    const Value npcs = ShowStageLogic::instance->initShowNPC;
    if (!npcs.isRecord()) return;
    for (const auto& [id, no] : npcs.entries()) {
        if (!no.opt("model").truthy()) continue;
        // The record travels as an extra argument and reaches `addNpcRet` as `no`.
        house->addPersion(no["model"], no.opt("x"), bind(&ShowHomeLogic::addNpcRet), Value::list({no}));
    }
}

void ShowHomeLogic::addNpcRet(const Ref<ZGameClip>& d, const Value& no) {
    if (!d) return;

    // `talkEndHandle` looks the NPC's record up by this name, so it has to be the id.
    d->name = no.opt("id").str();
    d->obj = no;
    d->setTouchable(true);
    d->addEventListener(TouchEvent::TOUCH, bind(&ShowHomeLogic::touchTalkHandle));
    no.set("d", d);
    // Only the first queued mission is shown on the clip. An error here costs the mission mark,
    // not the NPC.
    guardQuietly([&] {
        const Value missions = no.opt("mission");
        if (missions.isList() && missions.size() > 0) d->setMissionObj(missions[0]);
    });
}

void ShowHomeLogic::touchTalkHandle(const TouchEvent& e) {
    const auto clip = e.currentTarget.as<ZGameClip>();
    // Only the beginning of a touch counts, so one tap does not start the talk again when the
    // finger moves or lifts.
    if (!clip || !e.getTouch(clip, TouchPhase::began)) return;
    ShowTalkLogic::getInstance()->startTalk(clip, {});
}

void ShowHomeLogic::start() {
    if (house && house->defaultD) {
        Util::pluginObj.set("showAll", bind(&ShowHomeLogic::talkEndHandle));
        Util::pluginObj.set("hiddenAll", bind(&ShowHomeLogic::hiddenAllTalk));
        ShowTalkLogic::getInstance()->addEventListener(ShowTalkLogic::EVENT_TALK_END,
                                                       bind(&ShowHomeLogic::talkEndHandle));
        // No talk has ended yet to raise the event, so the first step is taken by hand.
        talkEndHandle();
        return;
    }
    if (!startRandomTalk()) return;
    ShowTalkLogic::getInstance()->addEventListener(ShowTalkLogic::EVENT_TALK_END,
                                                   bind(&ShowHomeLogic::talkEndHandle));
    // Does nothing while the talk runs or the house has no default NPC. `defaultD` is read afresh
    // at each talk end, so one that has appeared by then is taken up.
    talkEndHandle();
}

// Two entries for any job and three for the player's job make one pool of five, from which a
// single entry is played. The pool must be checked for emptiness before its first element is
// taken.
bool ShowHomeLogic::startRandomTalk() {
    Value candidates = talkCandidates(kAnyJob);
    for (const Value& entry : talkCandidates(std::to_string(RoleInfo::getInstance()->job())).items())
        candidates.push(entry);
    if (candidates.size() == 0) return false;

    const Value picked = Util::randomizeArray(candidates)[0];
    ShowTalkLogic::getInstance()->showTalkArr(picked.opt("arr"));
    return true;
}

Value ShowHomeLogic::talkCandidates(std::string_view job) {
    Value candidates = Value::list();
    // Job "0" and scene 12 give "0_talk_12.jobj" before the pinyin conversion.
    const std::string fileName = PinYinUtil::toPinyin(
        std::string(job) + "_talk_" + ShowStageLogic::instance->stageObj.opt("sceneID").str() + ".jobj");
    const std::string path = "res/" + Util::vmDir + "/talk/" + fileName;
    // Most houses have no talk of their own: a missing file is no fault.
    if (!File(AssetNames::fullPath(path, false, true)).exists() &&
        !File(AssetNames::fullPath(path, false, false)).exists())
        return candidates;
    const Value entries = ZAssetManager::getInstance()->readJson(path);
    if (!entries.isList()) return candidates;
    for (const Value& entry : entries.items()) {
        const Value con = entry.opt("con");
        if (con.equalsText(kNeverPicked)) continue;
        // An entry without a condition is not let through here; `checkCon` decides on it too.
        if (GameUtil::checkCon(con)) candidates.push(entry);
    }
    return candidates;
}

// Takes one step each time something ends. With missions A and B queued, the first call starts A,
// A's end starts B, and B's end finds the queue empty and starts the bubble talk. A call during a
// talk, which the published `showAll` makes possible, changes nothing.
void ShowHomeLogic::talkEndHandle() {
    const auto talk = ShowTalkLogic::getInstance();
    if (talk->isTalking) return;

    const Ref<ZGameClip> npc = house ? house->defaultD : nullptr;
    bool startedMission = false;
    guardQuietly([&] {
        if (!npc) return;
        const Value record = ShowStageLogic::getInstance()->getNPCObject(npc->name);
        const Value missions = record.opt("mission");
        if (!missions.isList() || missions.size() == 0) return;
        // Taken off the queue before it starts, so that the callback finds the next mission and
        // not this one again.
        const Value mission = missions.as<List>()->shift();
        // Set before the call, because a callback that runs at once does the next step itself;
        // this pass must then stop below and not start a second talk.
        startedMission = true;
        ShowMissionLogic::startMission(mission, true, bind(&ShowHomeLogic::talkEndHandle));
    });
    // A house without a default NPC has no bubble talk to go back to.
    if (startedMission || !npc) return;
    // The talk that ended was the bubble talk itself; starting it again here would repeat it
    // without end.
    if (talk->checkCon == kBubbleTalk) return;
    talk->startTalk(npc, std::string(kBubbleTalk));
}

void ShowHomeLogic::hiddenAllTalk() {
    TalkSelectLogic::getInstance()->close();
    ZHomeTalk::getInstance()->close();
}

void ShowHomeLogic::dispose() {
    if (isDisposed()) return;

    // The function table outlives this scene, and entries left in it would still lead here.
    Util::pluginObj.set("showAll", nullptr);
    Util::pluginObj.set("hiddenAll", nullptr);
    // Reads `instance` and not `getInstance()`, so that tearing down does not create the singleton
    // anew.
    if (const auto talk = ShowTalkLogic::instance)
        talk->removeEventListener(ShowTalkLogic::EVENT_TALK_END, bind(&ShowHomeLogic::talkEndHandle));
    if (const auto switcher = ShowCurrScriptLogic::instance)
        switcher->removeEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE, bind(&ShowHomeLogic::dispose));
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
