#pragma once

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class Event;

/// The player's level-up inside the world: the camera closes in, a level-up clip plays over the actor's head
/// and a base at its feet, and in fight stages the whole fight holds until the level-up clip has ended.
class LevelupEffectLogic : public Object {
public:
    /// The effect library, in the resource folder "effect".
    static constexpr std::string_view kLibrary = "特效_升级.zmc";
    static constexpr std::string_view kFolder = "effect";

    static Ref<LevelupEffectLogic> instance;
    static Ref<LevelupEffectLogic> getInstance();

    void construct();
    /// Queues the library; a show that waits for it is asked for again when it arrives.
    void start();
    /// Asks for the show; requests within 30 ms of each other give one.
    void showLevelup();
    void dispose() override;

    Value libObj;
    bool isShowLevelUP = false;
    int setTimeoutID = 0;
    /// The camera's follow list, held during a show; null otherwise.
    Value followCameraArr;

private:
    void libraryArrived(const Value& lib);
    void show();
    void clipEnded(const Event& event);
    void worldGone(const Event& event);
    void load();
};

}  // namespace quorin
