/*
 * Splits an amount into pieces and sends each out as a picture that bounces, rests, fades upwards
 * and only then counts in the fight HUD. burst fills coins_ and joins the animation clock,
 * advanceTime moves the coins and starts their fades, and complete pays out a coin and leaves the
 * clock after the last one. The end of the world drops the coins that are left without paying them
 * to the HUD.
 */
#include "game/reward/ShowMoneyLogic.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/reward/RewardPieces.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ShowMoneyLogic;

constexpr double kCoinWidth = 50;
/// Coins come in steps of 0.1 of their size for each coin size of the table that they reach.
constexpr double kScaleStep = 0.1;
constexpr double kFadeSeconds = 0.3;
constexpr double kFadeRise = 100;
constexpr std::string_view kCoinSound = "钱币掉落";
constexpr Key kPieceHook = "getShowMoney";

const auto kMembers = defineClass<C, Object>("game.ShowMoneyLogic")
                          .staticFunction("getInstance", [] { return ShowMoneyLogic::getInstance(); })
                          .staticFunction("show", &C::show, {{}, {}, {}, {}, {}, 4, 1})
                          .method("dispose", &C::dispose);

/// Where coins leave a display, and the floor line they fall to.
struct Start {
    Point at;
    double floor = kNaN;
};

// An actor's coins start at half its body height above superY and fall to its y: with a waitHeight
// of 150, a scaleY of 1 and a superY of 400 they start at 325. Another source releases them at its
// y less its whole height.
Start startOf(const Ref<DisplayObject>& d) {
    if (const auto actor = d.as<ZGameSprite>()) {
        const double half = std::floor(actor->waitHeight() * actor->scaleY() / 2);
        return {{actor->x(), actor->superY() - half}, actor->y()};
    }
    // A drop bag has a floor line of its own; any other source has none.
    const Value floor = Value(d).opt("floor");
    return {{d->x(), d->y() - d->height()}, floor.isNumber() ? floor.toNumber() : kNaN};
}

}  // namespace

Ref<ShowMoneyLogic> ShowMoneyLogic::instance;

Ref<ShowMoneyLogic> ShowMoneyLogic::getInstance() {
    return Util::managedInstance(instance);
}

void ShowMoneyLogic::construct() {
    // The width is static and set while still 0, so a later instance keeps the value worked out by
    // the first.
    if (coinWidth_ == 0) coinWidth_ = kCoinWidth * Util::powerScale;
}

void ShowMoneyLogic::show(const Ref<DisplayObject>& d, int money, const Ref<ZGameSprite>& actor,
                          const MaybeText& libName, const MaybeText& mcName, int rNum, double sNum) {
    if (money == 0 || !d) return;
    getInstance()->burst(d, money, actor, libName.value_or(std::string(kDefaultLibrary)),
                         mcName.value_or(std::string(kDefaultPicture)), rNum, sNum);
}

void ShowMoneyLogic::burst(const Ref<DisplayObject>& d, int money, const Ref<ZGameSprite>& actor,
                           std::string_view libName, std::string_view mcName, int rNum, double sNum) {
    const auto layer = coinLayer(d);
    if (!layer) return;
    bindWorld();

    const auto assets = ZAssetManager::getInstance();
    const Value lib = assets->getLibObj(libName);
    const Start start = startOf(d);
    for (const Value& piece : lastFirst(pieces(money, actor))) {
        Ref<Texture> texture;
        // A piece may name its own picture. If it has no name, or the library lacks that picture,
        // the common name below is used.
        if (piece.opt("name").isPresent() && lib.isPresent())
            texture = assets->getLibTexture(lib, piece["name"].toKey());
        if (!texture && lib.isPresent()) {
            // With rNum 4 and a random value of 0.6, floor(2.4) + 1 gives 3, so the default
            // picture is "Gold03".
            const std::string name =
                rNum <= 0
                    ? std::string(mcName)
                    : std::string(mcName) + std::to_string(1 + toInt(std::floor(Util::getRandom() * rNum)));
            texture = assets->getLibTexture(lib, Key(name));
        }
        reward::playSound(kCoinSound);

        const auto picture = make<Image>(texture);
        picture->alignPivot();
        // The size is set by width: a coinWidth_ of 50, a piece scale of 1.2 and an sNum of 1 want
        // 60, so a texture 120 wide is scaled by 0.5. The test below avoids a division by zero. A
        // piece without a texture still becomes a coin and keeps its worth.
        const double wanted = coinWidth_ * piece.opt("scale").numberOr(1) * sNum;
        if (texture && texture->frameWidth() > 0) picture->setScale(wanted / texture->frameWidth());
        picture->setPosition(start.at);
        layer->addChild(picture);
        coins_.push_back(
            {.picture = picture, .piece = piece, .floor = start.floor, .motion = Bounce::launch(side_)});
    }
    AnimationClock::add(this);
}

Ref<Sprite> ShowMoneyLogic::coinLayer(const Ref<DisplayObject>& d) {
    const auto actor = d.as<ZGameSprite>();
    const Ref<Sprite> container = actor ? reward::laneLayer(*actor) : d->parent();
    if (!container) return nullptr;
    // Bursts in the same container share one layer, found by its name.
    if (const auto named = container->childAs<Sprite>(kLayerName)) return named;

    Ref<Sprite> layer;
    for (const auto& pooled : pool_) {
        // A pooled layer that is off the stage can be reused; complete takes a layer off its
        // parent once its last coin is gone.
        if (!pooled->stage()) {
            layer = pooled;
            break;
        }
    }
    if (!layer) {
        layer = make<Sprite>();
        layer->name = kLayerName;
        layer->setTouchable(false);
        pool_.push_back(layer);
    }
    container->addChild(layer);
    return layer;
}

void ShowMoneyLogic::bindWorld() {
    // Repeated bursts in one world return here, so the dispose listener is added once for it.
    if (ZWorld::instance == world_) return;
    world_ = ZWorld::instance;
    if (world_) world_->addEventListener(ZWorld::EVENT_DISPOSE, bind(&C::worldDisposed));
}

Value ShowMoneyLogic::pieces(int money, const Ref<ZGameSprite>& actor) const {
    // The hook may decide the split itself, and its list is used as it stands. Its records need
    // "num", which the worth and the HUD payment read, while "scale" falls back to 1 and "name" is
    // optional. If the hook gives no list, the amount is split by the size table.
    if (const Function hook = Util::plugin(kPieceHook)) {
        Value answer;
        guardQuietly([&] { answer = hook(money, actor ? actor->fightData() : Value()); });
        if (answer.isList()) return answer;
    }
    const Value list = Value::list();
    for (const auto& [num, scale] : reward::splitIntoPieces(money, kScaleStep))
        list.push(Value::record({{"num", num}, {"scale", scale}}));
    return list;
}

int ShowMoneyLogic::coinsOnTheirWay() const {
    int worth = 0;
    // Fading coins are included, because a coin stays in coins_ until its fade completes.
    for (const Coin& coin : coins_) worth += toInt(coin.piece.opt("num").toNumber());
    return worth;
}

void ShowMoneyLogic::advanceTime(double) {
    const double now = Clock::now();
    // The index is checked against the current size at each step, so the walk stays in range if
    // coins_ shrinks on the way.
    for (int i = static_cast<int>(coins_.size()) - 1; i >= 0 && i < static_cast<int>(coins_.size()); --i) {
        Coin& coin = coins_[i];
        // A rested coin is no longer moved, or the motion would overwrite the y that its fade is
        // changing.
        if (!coin.isFinished) {
            Point p = coin.picture->position();
            coin.motion.move(p);
            // Coins are not held inside the world's borders; without a floor line they never land.
            const auto landing = coin.motion.land(p, coin.floor, now);
            coin.picture->setPosition(p);
            coin.isFinished = landing == Bounce::Landing::Rested;
        }
        // The fade reference doubles as the mark that the fade has begun, so later ticks do not
        // start another. A coin resting at y 500 with a powerScale of 1 rises to 400 in 0.3
        // seconds.
        if (coin.isFinished && !coin.fade) {
            const Ref<ShowMoneyLogic> self(this);
            // The callback captures the picture and not the coin, since entries of coins_ shift
            // when others are erased. complete finds the coin again by that picture.
            const Ref<Image> picture = coin.picture;
            coin.fade = Tween::to(Value(picture), kFadeSeconds,
                                  {{"alpha", 0}, {"y", picture->y() - kFadeRise * Util::powerScale}},
                                  {.onComplete = Function([self, picture] { self->complete(picture); })});
        }
    }
}

void ShowMoneyLogic::complete(const Ref<Image>& picture) {
    const auto found =
        std::ranges::find_if(coins_, [&](const Coin& coin) { return coin.picture == picture; });
    // A picture whose coin has been forgotten is disposed without a payment.
    if (found == coins_.end()) return picture->dispose();

    // Copied out first, because erase invalidates found. The coin leaves the list before the HUD
    // is paid, so coinsOnTheirWay does not count it alongside the new figure.
    const Value piece = found->piece;
    coins_.erase(found);
    if (ZFightUI::instance)
        guard("addMoneyErr:", [&] { ZFightUI::instance->addMoney(piece.opt("num").toNumber()); });

    // The parent must be read before the picture is removed, or the empty layer could not be
    // found.
    const auto layer = picture->parent();
    picture->removeFromParent();
    if (layer && layer->numChildren() == 0) layer->removeFromParent();
    if (coins_.empty()) AnimationClock::remove(this);
    picture->dispose();
}

void ShowMoneyLogic::worldDisposed(const Event&) {
    forgetWorld();
}

void ShowMoneyLogic::forgetWorld() {
    if (world_) world_->removeEventListener(ZWorld::EVENT_DISPOSE, bind(&C::worldDisposed));
    world_ = nullptr;
    // Fades are cancelled before the list is cleared, so that they do not go on for coins that are
    // no longer tracked.
    for (Coin& coin : coins_) Tween::cancel(coin.fade);
    coins_.clear();
    pool_.clear();
    AnimationClock::remove(this);
}

void ShowMoneyLogic::dispose() {
    if (isDisposed()) return;
    forgetWorld();
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
