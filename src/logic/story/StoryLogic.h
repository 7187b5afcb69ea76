#pragma once

#include <set>
#include <string>
#include <vector>

#include "runtime/Event.h"

namespace quorin {

/// The main module's host for stories. It reaches the story plugin only through the shared function table,
/// and keeps what the rest of the game asks while a story plays: who holds the player's control, what a tap
/// on the skip button skips, which story arrays are still unfinished, and which story ids this stage visit
/// has already played. Without the story plugin every operation still answers, and runs no story.
class StoryLogic : public EventDispatcher {
public:
    /// The hold list went from empty to not empty, or back. None of the three events carries data.
    static constexpr Key EVENT_HOLD_MODIFY = "EVENT_HOLD_MODIFY";
    /// The skip list went from empty to not empty, or back.
    static constexpr Key EVENT_SKIP_MODIFY = "EVENT_SKIP_MODIFY";
    /// A story array was forgotten: one ended or was disposed.
    static constexpr Key EVENT_FIN_STATE_MODIFY = "EVENT_FIN_STATE_MODIFY";

    static Ref<StoryLogic> instance;
    static Ref<StoryLogic> getInstance();
    void dispose() override;

    /// The preload list of a story array: `retFun(list, argas...)`, or `retFun(argas...)` without the plugin.
    static void getLoadArr(const Value& arr, const Function& retFun, const Value& argas = {});

    /// The mission row whose story the mission code started last; the host itself never reads it.
    Value startMO;

    // ---- Holders of the player's control (StoryLogic.cpp) ----

    /// Ends a running NPC talk, since the game is now held.
    void addHold(const Value& o);
    /// Also takes `o` off the skip list, whether it held or not.
    void removeHold(const Value& o);
    void clearHold();
    /// Whether anything holds; with `o`, whether `o` does.
    bool checkIsHold(const Value& o = {}) const;

    // ---- Skippable stories and the skip button (StoryLogic.cpp) ----

    void addSkipObj(const Value& o);
    void removeSkipObj(const Value& o);
    bool checkIsSkip() const;
    /// Skips every skippable, newest first.
    void skip();

    // ---- Stories and their managers (Stories.cpp) ----

    /// Runs the story file of a story id. With `isCheckCatch` an id runs at most once per stage visit.
    void showStoryId(std::string_view id, const Function& finRet = {}, const Value& argas = {},
                     bool isCheckCatch = true);
    /// Whether that story id was started since the last scene change, so that a guarded start is refused.
    bool hasShownStoryID(std::string_view id) const;
    /// Whether a mission story of that story id runs.
    bool storyIsPlaying(std::string_view id) const;
    /// The new story manager of a story array, in its init pass; null without the plugin.
    Value init(const Value& arr, const Value& mo = {});
    /// Whether a story was started. With `isStartHoldInit` only a manager still in its init pass starts.
    bool start(const Value& arr, const Function& finRet = {}, const Value& argas = {},
               bool isStartHoldInit = false);
    /// Forgets the manager of `arr`, or all of them with none.
    void storyDispose(const Value& arr = {});
    /// Whether no story array is registered.
    bool checkIsFin() const;
    /// Ends every story at a scene change; the hold and skip lists stay for `clearHold`.
    void disposeAll();

private:
    /// A story array with its manager.
    struct Registered {
        Value arr;
        Value manager;
    };

    void loadStoryIdRet(const Value& libObj, const Function& finRet, const Value& argas);
    /// The end of a story started through the host: ends its hold, then calls the caller's callback.
    void storyFinRet(const Function& finRet, const Value& argas, const Value& obj);
    Value findManager(const Value& arr) const;

    std::vector<Value> holdV_;
    std::vector<Value> skipV_;
    /// The story ids played in this stage visit.
    std::set<std::string> isShowStoryIDCatch_;
    std::vector<Registered> inicCatchD_;
    bool isStoryRunning_ = false;
};

}  // namespace quorin
