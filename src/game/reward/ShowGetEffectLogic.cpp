/*
 * Builds a list of displays for a gain, then places and starts them on the display root. The list
 * runs from coins through diamonds and experience to items, so later kinds are added above earlier
 * ones. While the game is paused a call is parked in waiting_ and a pause listener is set, and
 * pauseModified replays it once the pause has ended.
 */
#include "game/reward/ShowGetEffectLogic.h"

#include <cmath>

#include "game/reward/GetEffectDisplay.h"
#include "game/reward/RewardPieces.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Lists.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"

namespace quorin {
namespace {

using C = ShowGetEffectLogic;

constexpr double kScaleStep = 0.1;
/// An item of this type is a currency in the bag, which shows as its figure.
constexpr int kCurrencyType = 3;

const auto kMembers = defineClass<C, Object>("game.ShowGetEffectLogic")
                          .staticFunction("getInstance", [] { return ShowGetEffectLogic::getInstance(); })
                          .method("dispose", &C::dispose);

}  // namespace

Ref<ShowGetEffectLogic> ShowGetEffectLogic::instance;

Ref<ShowGetEffectLogic> ShowGetEffectLogic::getInstance() {
    if (!instance) instance = make<ShowGetEffectLogic>();
    return instance;
}

void ShowGetEffectLogic::construct() {
    Util::addTurnStageDispose(Value(Ref(this)));
}

void ShowGetEffectLogic::showGetEffect(Point p, int money, int diamond, double exp, const Value& parr,
                                       std::optional<Point> tp, bool isFightGet) {
    const Call call{p, money, diamond, exp, parr, tp, isFightGet};
    if (!Util::isPauseing()) return show(call);

    waiting_ = call;
    // The flag changes with the listener, so several calls in one pause register it once.
    if (!std::exchange(isListening_, true)) Util::addPauseModifyListener(bind(&C::pauseModified));
}

void ShowGetEffectLogic::pauseModified() {
    // A change that leaves the game paused keeps both the listener and the parked call.
    if (Util::isPauseing()) return;
    Util::removePauseModifyListener(bind(&C::pauseModified));
    isListening_ = false;
    // The slot is emptied before show runs, so the same call cannot be replayed by a later pause.
    if (const auto call = std::exchange(waiting_, std::nullopt)) show(*call);
}

void ShowGetEffectLogic::show(const Call& call) {
    const auto root = Util::root();
    if (!root) return;
    const Point target = call.tp.value_or(Point{});
    std::vector<Ref<GetEffectDisplay>> displays;
    const auto numbers = [&](double amount, int type) {
        // NaN needs its own test because NaN <= 0 is false. An amount of 12.9 is cut to 12 before
        // it is split.
        if (isNaN(amount) || amount <= 0) return;
        const auto pieces = reward::splitIntoPieces(toInt(std::trunc(amount)), kScaleStep);
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            displays.push_back(make<GetEffectDisplay>(Value::record({{"num", it->num}, {"scale", it->scale}}),
                                                      type, target));
    };
    numbers(call.money, GetEffectDisplay::kCoin);
    numbers(call.diamond, GetEffectDisplay::kDiamond);
    numbers(call.exp, GetEffectDisplay::kExperience);
    for (const Value& record : lastFirst(call.parr)) {
        if (record.opt("type") == kCurrencyType) continue;
        // A fight gain with num 3 gives three icons, and one without num gives none. Outside a
        // fight gain a record gives one icon whatever its num.
        const int count = call.isFightGet ? record.opt("num").intOr(0) : 1;
        for (int i = 0; i < count; ++i)
            displays.push_back(make<GetEffectDisplay>(Value(), GetEffectDisplay::kItem, target, record));
    }
    for (const auto& display : displays) {
        if (display->isDisposed()) continue;
        // Position and parent are set before start, which can therefore rely on both.
        display->setPosition(call.p);
        root->addChild(display);
        display->start();
    }
}

void ShowGetEffectLogic::dispose() {
    if (isDisposed()) return;
    waiting_.reset();
    if (std::exchange(isListening_, false)) Util::removePauseModifyListener(bind(&C::pauseModified));
    Util::removeTurnStageDispose(Value(Ref(this)));
    // Clears the static reference only if it still points here, so disposing another object of
    // this class leaves the current instance in place.
    if (instance == this) instance = nullptr;
    Object::dispose();
}

}  // namespace quorin
