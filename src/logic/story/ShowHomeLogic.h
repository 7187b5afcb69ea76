#pragma once

#include "runtime/Object.h"

namespace quorin {

class TouchEvent;
class ZGameClip;
class ZHouse;

/// The scene inside a house: a still interior fitted to the screen, with the stage's NPCs standing at named
/// positions and no hero. The NPC standing at "位置1" first plays the missions queued on it and then talks in
/// house bubbles; after any other talk the house goes back to those bubbles. A house without such an NPC may
/// play one of the talks that the designers attached to the scene instead. Tapping an NPC starts its talk.
class ShowHomeLogic : public Object {
public:
    /// The check key of the default NPC's bubble talk.
    static constexpr std::string_view kBubbleTalk = "室内气泡";

    static Ref<ShowHomeLogic> instance;
    static Ref<ShowHomeLogic> getInstance();

    /// Builds the house of the current stage, in place of a world.
    void show();
    /// Starts the house's talk when the stage starts.
    void start();
    void dispose() override;

    /// The current stage record.
    Value stageObj;
    Ref<ZHouse> house;

private:
    /// The talk-end step, published as `showAll` while a house with a default NPC runs.
    void talkEndHandle();
    void hiddenAllTalk();
    void addNpcRet(const Ref<ZGameClip>& d, const Value& no);
    void touchTalkHandle(const TouchEvent& e);
    /// Plays one of the scene's house talks at random; whether one was found.
    bool startRandomTalk();
    /// The talk entries of one file that may be picked, in file order.
    static Value talkCandidates(std::string_view job);
};

}  // namespace quorin
