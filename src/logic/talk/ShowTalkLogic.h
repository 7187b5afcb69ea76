#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class DisplayObject;
class IcoZClip;
class StartShowTalkLogic;
class Tween;
class ZGameSprite;
class ZWorld;

/// Runs the talks with NPCs: the talk icon over the nearest NPC ahead, the walk up to a tapped NPC, the
/// choice of what it says from its talk files, and the hand-over to stories and missions.
class ShowTalkLogic : public EventDispatcher {
public:
    /// Neither carries data.
    static constexpr Key EVENT_TALK_START = "EVENT_TALK_START";
    static constexpr Key EVENT_TALK_END = "EVENT_TALK_END";

    static Ref<ShowTalkLogic> instance;
    static Ref<ShowTalkLogic> getInstance();
    void construct();
    /// Ends everything, lets go of its listeners and clears the singleton.
    void dispose() override;

    /// A talk runs.
    bool isTalking = false;
    /// The talk's context tag, a condition term that counts as met while entries are chosen: none, or
    /// "室内气泡" for the house bubble talk.
    MaybeText checkCon;
    /// The NPC record of the current talk; the NPC services read its `d`.
    Value currTalkObj;
    /// The world-floor form of the NPC approached last.
    Ref<DisplayObject> talkD;
    /// The NPC display as given to `startTalk`.
    Ref<DisplayObject> srcTalkD;
    Ref<DisplayObject> parentTalkDisplay;

    // ---- Talks: start, jumps, end (ShowTalkLogic.cpp) ----

    /// Keeps the stage's NPC map; the load list is not used.
    void initLoad(const Value& initModelArr, const Value& initShowNPC);
    /// These two do nothing.
    void init();
    void initNPCTalk(const Value& npcObj);
    /// Walks up to that NPC, chooses what it says and plays it.
    void startTalk(const Ref<DisplayObject>& d, const MaybeText& con = {});
    /// Plays the entry with that talk id.
    void gotoTalkID(std::string_view id, const Function& talkFinRet = {}, const Value& argas = {});
    /// Hands over to the story of that id; nothing happens while it plays as a mission story.
    void gotoStoryID(std::string_view id, const Function& talkFinRet = {}, const Value& argas = {},
                     bool isCheckCatch = true);
    /// Plays lines as a talk with the current NPC, or without one.
    void showTalkArr(const Value& arr);
    /// Ends the talk; with `isDispose` the stored finish is dropped instead of called.
    void talkFin(bool isDispose = false);

    // ---- The talk icon (TalkIcon.cpp) ----

    /// Places or hides the talk icon, and gives the nearest NPC display ahead of the player, or null.
    Ref<DisplayObject> checkShowTalkIco(const Value& e = {}, bool isAutoCheck = true);
    bool cancelCheckTalk() const { return cancelCheckTalk_; }
    /// True hides the icon and the NPCs' mission markers; false shows the markers and checks the icon.
    void setCancelCheckTalk(bool isCancel);

private:
    /// The context tag of the house bubble talk.
    static constexpr std::string_view kHouseBubble = "室内气泡";

    // The approach (ShowTalkLogic.cpp).
    void approach(const Ref<ZGameSprite>& user, const Ref<ZWorld>& world);
    void arrive(bool isUserRight);
    void faceEachOther(bool isUserRight);
    void beginIfIdle();
    void storyFin();
    void entryFin();

    // Choosing what an NPC says (TalkChoice.cpp).
    void initTalkD(const Ref<DisplayObject>& d, bool isCheckMission = true);
    void startTalkObj(const Value& npcObj);
    /// False when neither talk file has an entry.
    bool buildTalkObj(const Value& npcObj);
    void chooseEntry(const Value& npcObj);
    /// The new rotation: the fresh entries by group, then the known ones.
    static std::vector<Value> initArrayList(const std::vector<Value>& fresh, const std::vector<Value>& known,
                                            const std::vector<Value>& old, int from);
    /// The entry player takes the lines; `isKeepFinish` keeps the finish of a running player.
    void playEntry(const Value& npcObj, const Value& lines, bool isKeepFinish);
    void loadTalkIDRet(const Value& libObj);
    static std::string talkName(const Value& npcObj);
    /// The non-random entry of that talk id, the last of several.
    static Value findEntry(const Value& arr, std::string_view id);

    // Ending (ShowTalkLogic.cpp).
    void holdModifyHandle();
    void stopWaitingForHold();
    void restoreAfterTalk(bool isDispose);
    void restartAi(const Ref<ZGameSprite>& npc);
    void turnStageHandle();

    // The icon (TalkIcon.cpp).
    void touchIcoHandle();
    void hideIcon(bool isUnregister);
    void iconFadedHandle();

    /// The stage's NPC records by id.
    Value initShowNPC_;
    /// The pending jump {id, talkFinRet, argas}, or none.
    Value gotoTalkIDObj_;
    Function gotoFinRet_;
    Value gotoArgas_;
    /// The camera scale before the latest approach; NaN before the first.
    double srcCameraScale_ = kNaN;
    Ref<IcoZClip> talk_;
    Ref<Tween> icoTween_;
    bool isRemoveTalking_ = false;
    /// The icon fades because its townsperson is no longer ahead: it takes taps until it has faded.
    bool isLettingGo_ = false;
    bool cancelCheckTalk_ = false;
    double parentCheckTime_ = kNaN;
    double maxShowTalkIcoNum_ = 0;
    /// Per NPC actor, its pending AI restart.
    struct AiRestart {
        Ref<DisplayObject> actor;
        ZSetTimeout::Id timer = 0;
    };
    std::vector<AiRestart> delayCatch_;
    /// The entry player, made at first need.
    Ref<StartShowTalkLogic> sst_;
    bool isWaitingForHold_ = false;
    bool isDispose_ = false;
};

}  // namespace quorin
