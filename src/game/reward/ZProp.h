#pragma once

#include "game/reward/Bounce.h"
#include "movie/clip/ZClip.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class FrameStep;
class Image;
class Tween;
class ZGameSprite;

/// A drop lying in the world: the bag of a kill's items and coins, a loose item shown with its own model, or
/// a soul fragment's framed portrait. It bursts out of the actor, bounces on the floor line and waits to be
/// picked up; opening it sends its rewards flying to the opener.
class ZProp : public ZClip {
public:
    /// The library of the bag, its shadow and its glow.
    static constexpr std::string_view kEffectLibrary = "effect";
    static constexpr std::string_view kBagClip = "掉落物品";
    /// The folder of the items' model libraries.
    static constexpr std::string_view kPropFolder = "prop";
    /// The library, and its clip, that frames a soul fragment's portrait.
    static constexpr std::string_view kFrameLibrary = "道具ico";
    /// A prop of this item type opens only by the attack key, and runs the item's skill on the opener.
    static constexpr int kSkillType = 3;
    /// Loose props of this type are also picked up by the near edge of the body.
    static constexpr int kEdgeType = 1;

    /// Sized, as an actor is, by the stage height against the screen height of its clip.
    void construct(const Value& libObj, std::string_view mcName = {});
    void dispose() override;

    /// Whether an actor at `cx`, `jumpY` above its floor, picks the prop up; opens it for `d` if so.
    bool check(double cx, double jumpY, const Ref<ZGameSprite>& d);
    /// Opens it for `d`, by default the player's actor.
    void open(const Ref<DisplayObject>& d = nullptr);
    /// Frames the portrait of a soul fragment with the quality of the monster `sid`.
    void formatSoul(std::string_view sid);

    bool isBag() const { return type == 0 && obj.isList(); }
    bool isOpened() const { return isOpen_; }
    bool isRested() const { return isRest_; }

    /// The bag: its drop records. A loose prop: the item row. A soul fragment: the drop record.
    // (the payload is `obj` of the clip)
    int type = 0;
    int coin = 0;
    /// The actor that the bag came from.
    Ref<ZGameSprite> zg;
    /// The floor line that it falls to.
    double floor = 0;
    /// Pickable: from the first touch of the floor until it is opened.
    bool isCheckClick = false;

private:
    void addedToStage(const Event& event);
    void launch();
    /// A clip without the label skips that step.
    void playIfExists(Key label);
    void fallStep(double time);
    void touchedFloor();
    void keepInWorld();
    void openBag();
    void openLoose();
    void openSkillProp();
    void bagItemRet(const Value& lib, const Value& record);
    void closeBag();
    void closed();
    void cancelTimers();

    static inline Bounce::Side side_;

    Bounce motion_;
    Ref<FrameStep> step_;
    Ref<Image> shadow_;
    Ref<DisplayObject> openD_;
    Ref<Tween> tween_;
    Ref<Tween> shadowTween_;
    int halfWidth_ = 0;
    double delayNum_ = 0;
    ZSetTimeout::Id openTimer_ = 0;
    ZSetTimeout::Id closeTimer_ = 0;
    bool isLaunched_ = false;
    bool isRest_ = false;
    bool isOpen_ = false;
};

}  // namespace quorin
