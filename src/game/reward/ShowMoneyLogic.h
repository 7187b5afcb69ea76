#pragma once

#include <string_view>
#include <vector>

#include "game/reward/Bounce.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class Event;
class Image;
class Sprite;
class Tween;
class ZGameSprite;
class ZWorld;

/// Coins that burst out of an actor or a drop bag, bounce on the floor line, then fade upwards and add their
/// value to the fight HUD's money figure. Other currencies use the same burst with pictures of their own.
class ShowMoneyLogic : public Object, public Animatable {
public:
    /// The name of the layer that holds the coins of one container.
    static constexpr std::string_view kLayerName = "money_root";
    static constexpr std::string_view kDefaultLibrary = "effect";
    /// Followed by a number from 1 to `rNum`.
    static constexpr std::string_view kDefaultPicture = "Gold0";

    static Ref<ShowMoneyLogic> instance;
    static Ref<ShowMoneyLogic> getInstance();

    /// Bursts `money` as coins out of `d`; `actor` lends its fight data to the hook that may split the
    /// amount. `rNum` 0 or less makes `mcName` the picture's whole name; `sNum` is a further size factor.
    static void show(const Ref<DisplayObject>& d, int money, const Ref<ZGameSprite>& actor = {},
                     const MaybeText& libName = {}, const MaybeText& mcName = {}, int rNum = 4,
                     double sNum = 1);

    void construct();
    void advanceTime(double time) override;
    void dispose() override;

    /// The live coins.
    int coinCount() const { return static_cast<int>(coins_.size()); }
    /// What the live coins are worth: the fight has counted it, the HUD's money figure not yet.
    int coinsOnTheirWay() const;

private:
    struct Coin {
        Ref<Image> picture;
        Value piece;
        double floor = 0;
        Bounce motion;
        bool isFinished = false;
        Ref<Tween> fade;
    };

    void burst(const Ref<DisplayObject>& d, int money, const Ref<ZGameSprite>& actor,
               std::string_view libName, std::string_view mcName, int rNum, double sNum);
    Ref<Sprite> coinLayer(const Ref<DisplayObject>& d);
    void bindWorld();
    void worldDisposed(const Event& event);
    /// The live coins are forgotten, their layers with the world's display tree.
    void forgetWorld();
    Value pieces(int money, const Ref<ZGameSprite>& actor) const;
    void complete(const Ref<Image>& picture);

    static inline double coinWidth_ = 0;
    static inline Bounce::Side side_;

    std::vector<Coin> coins_;
    std::vector<Ref<Sprite>> pool_;
    Ref<ZWorld> world_;
};

}  // namespace quorin
