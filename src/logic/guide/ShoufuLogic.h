#pragma once

#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class ColorMatrixFilter;
class DisplayObject;
class Event;
class Sprite;
class Tween;
class ZGameSprite;
class ZParticle;

/// "Shoufu": the capture of a defeated enemy's soul. The world freezes, the camera closes in, the monster
/// burns white and fades while orbs of soul-stone fly to the hero. Captures that come while one plays wait
/// their turn; the close listeners hear the end of the last one. The contract arena's form ends with a
/// crystal ball that takes the soul once the hero taunts. There are no instances: all state is the class's.
class ShoufuLogic : public Object {
public:
    /// The owner under which a capture pauses the world.
    static constexpr std::string_view kPauseOwner = "shoufu";

    // ---- The capture of a soul drop ----

    /// True when the capture starts, waits its turn, or runs already. `num` orbs fly to the hero;
    /// `isShowCatch` says that the call comes from the queue or the developer command, so that a refusal
    /// moves the queue on.
    static bool show(const Ref<ZGameSprite>& zg, bool isShowCatch = false, int num = 1);
    /// Each orb that reaches the hero tells of its fragment of the monster `row`.
    static void getSpriteRet(const Value& row);

    // ---- The contract arena's capture ----

    /// The summoned monster `zg` gives up the soul of the record `soul` to a crystal ball.
    static void show2(const Ref<ZGameSprite>& zg, const Value& soul);

    // ---- Lifecycle and listeners ----

    /// Resets the class at a scene change. The close listeners stay.
    static void init();
    /// `fun()` hears that the last queued capture has ended.
    static void addCloseListener(const Function& fun);
    static void removeCloseListener(const Function& fun);

    /// The actor whose capture runs, or null.
    static inline Ref<ZGameSprite> zg;
    /// From the start of a soul-drop capture until its end.
    static inline bool isShowing = false;
    /// The kind of effect, as a story sets it; every kind plays the same sequence.
    static inline int showType = 0;
    /// The display that a story names for the particles; kept until `init`, read by nothing.
    static inline Ref<DisplayObject> disposeTo;
    /// The actors that wait for their capture, each once.
    static inline std::vector<Ref<ZGameSprite>> showCatch;
    /// The camera's follow records, saved at the first capture of a run; null when nothing is saved.
    static inline Value followCameraArr;
    static inline std::vector<Function> closeListenerCatch;
    /// The soul record of the arena's capture.
    static inline Value soul;
    /// The particle burst of the latest capture.
    static inline Ref<ZParticle> zp;
    /// The brightening or fading that runs.
    static inline Ref<Tween> t;

private:
    static bool start(const Ref<ZGameSprite>& actor, bool isShowCatch, int num);
    static void freeze(ZGameSprite& actor);
    static Ref<Sprite> takeStage(const Ref<ZGameSprite>& actor);
    static void holdCamera(const Ref<ZGameSprite>& actor);
    static void brighten(const Ref<ZGameSprite>& actor, double seconds, double fadeSeconds);
    static void sendFragments(const Ref<ZGameSprite>& actor, const Ref<Sprite>& container, const Value& row,
                              std::string_view quality, int num);
    static void burst(const Ref<ZGameSprite>& actor, std::string_view quality, bool isLit);
    /// An error part-way gives the world and the camera back.
    static void abandon(const Ref<ZGameSprite>& actor, bool isShowCatch);

    static void shoufuFin(const Ref<ZGameSprite>& actor);
    static void closeHandle(const Ref<ZGameSprite>& actor);
    static void startNext(const Ref<ZGameSprite>& next);
    static void callCloseListeners();
    static void disposeHandle(const Event& event);

    static void raiseBall(const Ref<ZGameSprite>& actor);
    static void markSoul();
    static void delayFin();
    static void shouStart();
    static void shouEnd();

    /// The filter of the brightening, replaced at each step.
    static inline Ref<ColorMatrixFilter> filter_;
    static inline int nextTimeoutId_ = 0;
    static inline int ballTimeoutId_ = 0;
};

}  // namespace quorin
