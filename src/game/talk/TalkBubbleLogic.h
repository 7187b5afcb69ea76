#pragma once

#include "platform/geometry/Point.h"
#include "runtime/Object.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class DisplayObject;
class Event;
class InterfaceWorldFloorDisplay;
class TalkBubble;
class Tween;
class ZGameSprite;
class ZWorld;

/// Keeps a speech bubble over its speaker: it follows the speaker and the camera, stays inside the view,
/// opens away from the speaker's facing and hides by time or on request. Of the bubbles not marked to
/// keep, only one is on screen at a time.
class TalkBubbleLogic : public Object {
public:
    /// The margin that bubbles keep from the sides of the view.
    static inline double paddingX = 0;

    void construct(const Ref<DisplayObject>& speaker);
    void talkBubble(std::string_view cont, double maxW, const MaybeText& name, bool isKeep, int side,
                    bool isAutoPlace, double autoHiddenTime);
    void hidden();
    /// Hides every bubble on show.
    static void hiddenAll();
    /// Hides the bubble on show that is not kept.
    static void closeParent();
    bool isShowing() const { return isShowing_; }
    /// The bubbles follow another speaker from now on.
    void setZG(const Ref<DisplayObject>& speaker);
    void flushPosition();
    void dispose() override;

    /// The bubble, once made.
    const Ref<TalkBubble>& bubble() const { return bubble_; }

private:
    void showTalkFin();
    void hiddenFin();
    Point anchor() const;
    void follow(bool on);
    InterfaceWorldFloorDisplay* floor() const;

    Ref<DisplayObject> zg_;
    Ref<ZGameSprite> actor_;
    Ref<TalkBubble> bubble_;
    Ref<Tween> tween_;
    Ref<ZWorld> followedWorld_;
    bool isShowing_ = false;
    bool isHiding_ = false;
    bool isKeep_ = false;
    bool isAutoPosition_ = true;
    bool isFollowing_ = false;
    double placeHeight_ = 0;
    double lastFlush_ = -1;
    ZSetTimeout::Id hideTimer_ = 0;
};

}  // namespace quorin
