#pragma once

#include "game/sound/AroundSound.h"
#include "platform/geometry/Point.h"
#include "runtime/Event.h"

namespace quorin {

class AroundSoundOverlay;
class DisplayObject;
class MutilePersonCamera;
class ZWorld;

/// Plays a world's ambient ("around") sound points as they are heard by an ear that moves with the camera:
/// fading with distance, panned, and ducking the music. A point out of earshot holds no channel, and comes
/// back at the place that it would have reached.
class AroundSoundPlayLogic : public Object {
public:
    /// Draws each point's distance and levels over the game.
    static bool isShowDebug;

    /// `followDisplay` may be null.
    AroundSoundPlayLogic(Ref<ZWorld> zw, Ref<MutilePersonCamera> followDisplay);
    /// Leaves the channels to the world to stop.
    void dispose() override;

    /// One pass over the list, or over the entries that are marked `isModify`.
    void play(const Ref<AroundSoundList>& aroundSoundV, bool isPlayModifyObject = false);

private:
    /// Of the speaker on the point's side, and of the other one.
    struct Levels {
        double near = 0;
        double far = 0;
        bool isOnRight = false;
    };

    Ref<DisplayObject> followed() const;
    Point ear() const;
    bool isReady(AroundSound& entry);
    std::optional<double> visit(AroundSound& entry, Point ear);
    Levels levelsOf(AroundSound& entry, Point ear);
    static double applyLevels(AroundSound& entry, Levels levels);
    static void fallSilent(AroundSound& entry);
    static bool hasRunOut(const AroundSound& entry);

    void resume(AroundSound& entry);
    void start(AroundSound& entry, double position, int loops);
    void completeHandle(const Event& event);
    void repeat(AroundSound& entry);
    static void cancelRepeat(AroundSound& entry);
    static void stopChannel(AroundSound& entry);
    void remove(AroundSound& entry);
    bool isListed(const AroundSound& entry) const;
    Ref<AroundSound> holderOf(const Ref<SoundChannel>& channel) const;

    Ref<ZWorld> zw_;
    Ref<MutilePersonCamera> followDisplay_;
    /// That of the last pass.
    Ref<AroundSoundList> list_;
    Ref<AroundSoundOverlay> overlay_;
};

}  // namespace quorin
