#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Image;
class Tween;
class ZClip;

/// One gain shown on the screen: a coin, a diamond, an experience mark or an item's frame pops up from a
/// point, falls, then is pulled up to its target, typically the figure or the bag of the screen, and shrinks
/// away. It grants nothing.
class GetEffectDisplay : public Sprite, public Animatable {
public:
    static constexpr int kCoin = 0;
    static constexpr int kDiamond = 1;
    static constexpr int kExperience = 2;
    static constexpr int kItem = -1;
    static constexpr std::string_view kLibrary = "UIBag";
    static constexpr std::string_view kSoulStone = "魂石";

    /// `o` is a number piece {num, scale} for the number types; `pobj` the item record for an item.
    void construct(const Value& o, int type, Point tp = {}, const Value& pobj = {});
    /// Ignored once disposed. It may move before its picture is there.
    void start();
    void advanceTime(double time) override;
    void dispose() override;

    Value o;
    int type = kCoin;
    Value pobj;
    /// In the coordinates of the display root.
    Point tp;

private:
    void libRet(const Value& lib);
    bool showNumber(const Value& lib);
    bool showItem(const Value& lib);
    Value itemRow() const;
    void placePicture(const Ref<DisplayObject>& picture, double width);
    void turnToTarget();
    void reachTarget();

    static inline double pictureWidth_ = 0;
    static inline double fallLimit_ = 0;
    static inline int side_ = 1;

    double fallen_ = 0;
    double vx_ = 0;
    double vy_ = 0;
    double gravity_ = 0;
    Ref<Tween> tween_;
};

}  // namespace quorin
