/*
 * Runs one box opening from the bag to the last card. show checks the bag and may ask for a key;
 * open takes the box, grants the rewards and queues two libraries; delayShow then builds the
 * layout, and the box's area event starts a chain in which each landed card launches the next
 * until the buttons appear. Granting comes before loading, so the show only replays what was
 * already paid. The dimmer outlives a layout and serves the next box, while releaseLayout drops
 * the rest.
 */
#include "kiv/UIOpenBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/ui/ZUI.h"
#include "kiv/ShowPropTip.h"
#include "kiv/component/UIBox.h"
#include "logic/rules/Presentation.h"
#include "movie/ZSkeletonClip.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UI宝箱";
constexpr std::string_view kCardLib = "UIBag";
constexpr std::string_view kCardClip = "道具框";
constexpr std::string_view kContent = "内容";
constexpr std::string_view kBox = "lib:道具宝箱_xiangzi1";
constexpr std::string_view kBoxEmitter = "p_宝箱";
constexpr std::string_view kCardParticles = "道具粒子";
constexpr std::string_view kCardSound = "s_9";
constexpr std::string_view kCloseButton = "关闭_btn_弹动";
constexpr std::string_view kNextButton = "开下一个_btn_弹动";
constexpr std::string_view kOpenLabel = "打开";
/// The tag of the content's frame sounds that go with the opening.
constexpr std::string_view kSoundTag = "开宝箱";
constexpr std::string_view kSilverAsk = "是否使用一个白银钥匙开启该宝箱";
constexpr std::string_view kGoldAsk = "是否使用一个黄金钥匙开启该宝箱";
constexpr std::string_view kNoKeyTip = "没有找到钥匙，是否现在购买？";
constexpr std::string_view kKeyShop = "商城道具";
constexpr std::string_view kKeyShopLayout = "商城界面2";
constexpr std::string_view kSoulPrefix = "魂石:";
constexpr Key kAnalytics = "开宝箱";

constexpr double kMaskAlpha = 0.8;
constexpr double kMaskInSeconds = 1;
constexpr double kBuildDelayMs = 100;
constexpr double kSoundDelayMs = 500;
constexpr double kBoxSpeed = 2;
constexpr double kBoxEmitterScale = 0.8;
/// How far above the box's mouth the first card row lies.
constexpr double kRowRise = 700;
constexpr int kCardsInRow = 5;
constexpr double kCardGap = 10;
constexpr double kRowGap = 5;
constexpr double kCardTurn = 1.9 * std::numbers::pi;
constexpr double kCardScale = 2;
constexpr double kCardFlightSeconds = 0.1;
constexpr double kCardParticleScale = 3;
constexpr double kCardParticleTurn = -std::numbers::pi / 2;
constexpr double kCardSoundVolume = 3;
constexpr double kFadeSeconds = 0.5;

// Rounds down to a whole unit, also below zero, as for a row wider than the stage: 7 gives 3 and
// -7 gives -4.
double half(double length) {
    return std::floor(length / 2);
}

}  // namespace

Ref<UIOpenBox> UIOpenBox::instance;

Ref<UIOpenBox> UIOpenBox::getInstance() {
    if (!instance) instance = make<UIOpenBox>();
    return instance;
}

std::string_view UIOpenBox::keyFor(int quality) {
    if (quality == kSilverQuality) return kSilverKey;
    if (quality == kGoldQuality) return kGoldKey;
    return {};
}

bool UIOpenBox::holdsBox() const {
    return RoleInfo::getInstance()->getItemNum(id.str()) > 0;
}

// Opening.

void UIOpenBox::show(const Value& par_, int, const Value& id_, const Value& who_, bool isCheckKey) {
    if (isDispose_) return;
    // Kept before the checks, since the key's answer comes later and nextClick passes the same
    // values in again.
    par = par_;
    id = id_;
    who = who_;
    // The item table sends scripted items here whether the bag holds one or not.
    if (!holdsBox()) {
        Log::debug(fmt::format("开宝箱: 背包里没有{}", id.str()));
        return dispose();
    }

    const Value row = RoleInfo::getInstance()->prop.opt(id.str());
    // An item without a row counts as keyless and opens at once, as does a quality other than 4 or
    // 5.
    const std::string_view key = row ? keyFor(row["quality"].toInt()) : std::string_view();
    if (isCheckKey && !key.empty()) return askForKey(row, key);
    open();
}

void UIOpenBox::askForKey(const Value& row, std::string_view key) {
    ZAlert::show(key == kSilverKey ? kSilverAsk : kGoldAsk, ZAlert::OK | ZAlert::CANCEL,
                 bind(&UIOpenBox::keyAnswer), row);
}

void UIOpenBox::keyAnswer(int answer, const Value& row) {
    if (isDispose_) return;
    if (answer != ZAlert::OK) return dispose();

    const auto role = RoleInfo::getInstance();
    const std::string key(keyFor(row["quality"].toInt()));
    // With no key in the bag the shop opens, with that key as its defClickId, and the opening
    // ends. The box stays in the bag, to be used again after buying.
    if (role->getItemNum(key) < 1) {
        Util::callPlugin("uiShowBuyNew", kKeyShop, kKeyShopLayout, nullptr, key);
        Util::showTip(kNoKeyTip);
        return dispose();
    }
    // The box may have gone while the question was open: then the key stays too.
    if (!holdsBox()) return dispose();
    role->sellItem(key, 1, 0);
    // isCheckKey is false here, or the question would come up again for the key just taken.
    show(par, 1, id, who, false);
}

void UIOpenBox::open() {
    const auto role = RoleInfo::getInstance();
    // The box leaves the bag before anything is granted, so a sale that does not go through ends
    // the opening with no reward paid.
    if (role->sellItem(id.str(), 1, 0) != RoleInfo::kDone) return dispose();
    Util::saveSDK(kAnalytics, Value::record({{"宝箱ID", id}}));

    // After nextClick the dimmer is still there and is used again, so the screen stays dark
    // between two boxes.
    if (!m) {
        m = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        m->setAlpha(0);
        m->setTouchable(true);
    }
    grant(Util::getPropByStr(par.str()));

    Util::root()->addChild(m);
    // The old fade must stop first, or two tweens would write the same alpha.
    Tween::cancel(maskTween_);
    maskTween_ = Tween::to(Value(m), kMaskInSeconds, {{"alpha", kMaskAlpha}});

    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(std::string(kCardLib) + ".zmc", "ui");
    assets->addLoad(std::string(kLayout) + ".zmc", "ui");
    assets->loadQueue(bind(&UIOpenBox::progressHandle));
}

// Walks the drawn rows from last to first and keeps those that reached the player. Drawn A, B, C
// gives granted C, B, A, which the reversed insert turns back into A, B, C in parr; startShowProp
// takes from the back, so the cards come as C, B, A.
void UIOpenBox::grant(const Value& drawn) {
    const auto role = RoleInfo::getInstance();
    std::vector<Reward> granted;
    for (int i = drawn.size() - 1; i >= 0; --i) {
        const Value row = drawn[i];
        const std::string pid = row["pid"].str();
        const int num = row["num"].toInt();
        Reward reward{row, pid};
        bool isGranted = false;
        if (pid.starts_with(kSoulPrefix)) {
            // The partner belongs to this opening: the package's row keeps its rule of draw for the next one.
            const Value partner = Util::getRandomPropData(pid, 0);
            if (partner.isRecord()) {
                // Only the card shows the partner; row keeps the package's own pid.
                reward.shownId = partner["id"].str();
                role->addSoulNum(reward.shownId, num);
                isGranted = true;
            }
        } else {
            isGranted = role->buyItem(pid, num, 0) == RoleInfo::kDone;
        }
        // A card for what never reached the player would promise a prize that is not there.
        if (!isGranted) {
            Log::debug(fmt::format("开宝箱: {}的奖励{}×{}没有发放", id.str(), pid, num));
            continue;
        }
        granted.push_back(std::move(reward));
    }
    // Shown from the end of the list, as it was drawn.
    parr.insert(parr.begin(), granted.rbegin(), granted.rend());
}

void UIOpenBox::progressHandle(double progress) {
    if (isDispose_ || progress < 1) return;
    // If the end is reported twice within the delay, the second report restarts it and one build
    // runs.
    Timer::clear(buildTimer_);
    buildTimer_ = Timer::setTimeout(bind(&UIOpenBox::delayShow), kBuildDelayMs);
}

// The show.

void UIOpenBox::delayShow() {
    buildTimer_ = 0;
    if (isDispose_) return;
    ZSetTimeout::startTimeout();
    if (zm) return;
    // guard gives false when the build throws, as it does for a library that did not load.
    if (guard("delayShowErr:", [&] { buildLayout(); })) return;
    // Nothing would ever take the dimmer away again.
    dispose();
}

void UIOpenBox::buildLayout() {
    const Value libObj = ZAssetManager::getInstance()->getLibObj(kLayout);
    if (libObj.isAbsent()) throw std::runtime_error(fmt::format("{} did not load", kLayout));

    zm = make<ZUI>(libObj);
    zm->setTouchable(true);
    // Screens that came to the front while the layout loaded go back under the dimmer.
    if (m) Util::root()->addChild(m);
    Util::root()->addChild(zm);
    cont = zm->child<ZClip>(kContent);
    soundTimer_ = ZSetTimeout::setTimeout(bind(&UIOpenBox::playOpenSound), kSoundDelayMs);

    for (const auto name : {kCloseButton, kNextButton}) {
        const auto button = zm->child(name);
        button->setAlpha(0);
        button->setVisible(false);
    }
    zm->onClick(kCloseButton, bind(&UIOpenBox::closeClick));
    zm->onClick(kNextButton, bind(&UIOpenBox::nextClick));

    const auto box = needChild<ZSkeletonClip>(cont, kBox);
    box->gotoPlayLabel(std::string(kOpenLabel));
    box->setTimeScale(kBoxSpeed);

    // The emitter leaves the content until areaHandle knows where the box's mouth is, and is put
    // back there on top.
    const auto emitter = needChild<ZEmitterSystem>(cont, kBoxEmitter);
    emitter->stop();
    emitter->setScale(kBoxEmitterScale);
    emitter->removeFromParent();
    emitter->setVisible(false);
    pd = emitter;

    sw = cont->globalToLocal({Util::stageW, Util::stageH}).x;
    box->setX(half(sw));
    box->addEventListener(ZClip::EVENT_AREA, bind(&UIOpenBox::areaHandle));
}

void UIOpenBox::playOpenSound() {
    soundTimer_ = 0;
    if (!isDispose_ && cont) cont->playCurrSound(Value(kSoundTag));
}

// The event carries the mouth's rectangle in the box's own units. Its corner goes through stage
// coordinates into the content's, and its size is scaled by hand: a corner at x 300, a width of
// 200 and a scale of 0.5 put the emitter at 350. Its y is the lower edge, and toY lies 700 above
// it, so 900 gives 200. Both must be set before startShowProp reads them.
void UIOpenBox::areaHandle(const Event& event) {
    const auto box = event.currentTarget.as<ZSkeletonClip>();
    if (isDispose_ || !box || !cont || !pd || !event.data.isList() || event.data.size() == 0) return;
    const Value area = event.data[0];

    const Point corner =
        cont->globalToLocal(box->localToGlobal({area["x"].toNumber(), area["y"].toNumber()}));
    const double w = area["w"].toNumber() * std::abs(box->scaleX());
    const double h = area["h"].toNumber() * std::abs(box->scaleY());
    pd->setX(std::floor(corner.x + w / 2));
    pd->setY(corner.y + h);
    pd->setVisible(true);
    cont->addChild(pd);
    pd.as<ZEmitterSystem>()->start();
    toY = pd->y() - kRowRise;
    startShowProp();
}

// One step of the chain: takes one reward, or shows the buttons when none is left. A box that
// granted nothing goes straight to the buttons.
void UIOpenBox::startShowProp() {
    if (isDispose_ || !cont) return;
    if (parr.empty()) return showButtons();

    const Reward reward = parr.back();
    parr.pop_back();
    // Worked out before launchCard adds the new card to boxV, so the row leaves room for exactly
    // one more.
    const Point target = boxV.empty() ? Point{pd->x(), toY} : layOutCards();
    launchCard(reward, target);
}

// Centres a row of the standing cards plus the one to come. With cards 100 wide, sw at 1000 and
// two cards standing, k is 2, the row is 320 wide, the cards move to 390 and 500, and the next
// goes to 610. From five cards on k stays 4, and every fifth card moves the place to the start of
// the row below.
Point UIOpenBox::layOutCards() {
    const double w = boxV.front()->width();
    const double h = boxV.front()->height();
    const int k = std::min<int>(boxV.size(), kCardsInRow - 1);
    const double rowWidth = w * (k + 1) + kCardGap * k;
    const double rowStart = half(sw - rowWidth) + half(w);
    Point place{rowStart, toY};
    int placed = 0;
    // boxV is newest first, so the reverse walk keeps the oldest card at the left.
    for (auto card = boxV.rbegin(); card != boxV.rend(); ++card) {
        (*card)->moveToX(place.x, place.y);
        place.x += w + kCardGap;
        if (++placed % kCardsInRow == 0) {
            place.x = rowStart;
            place.y += h + kRowGap;
        }
    }
    return place;
}

void UIOpenBox::launchCard(const Reward& reward, Point target) {
    const auto card = make<UIBox>(Value(kCardLib), kCardClip);
    card->obj = reward.row;
    card->setTouchable(true);
    card->addEventListener(TouchEvent::TOUCH, bind(&UIOpenBox::cardTouch));

    boxV.insert(boxV.begin(), card);
    card->setRotation(kCardTurn);
    card->setPosition(pd->x(), pd->y());
    GameUtil::formatPropIco(card, reward.shownId, reward.row["num"]);
    cont->addChild(card);

    const auto sparks = make<ZEmitterSystem>(Value(kLayout), kCardParticles);
    sparks->setScale(kCardParticleScale);
    sparks->setRotation(kCardParticleTurn);
    sparks->start();
    card->setZps(sparks);
    cont->addChild(sparks);
    Util::playSound(kCardSound, std::string(kLayout), {.volume = kCardSoundVolume});

    // The end of this flight launches the next card, so a tween stopped midway would also keep the
    // buttons from appearing.
    card->t = Tween::to(Value(card), kCardFlightSeconds,
                        {{"x", target.x},
                         {"y", target.y},
                         {"scaleX", kCardScale},
                         {"scaleY", kCardScale},
                         {"alpha", 1},
                         {"rotation", 0}},
                        {.transition = "easeOutBack", .onComplete = bind(&UIOpenBox::startShowProp)});
}

void UIOpenBox::showButtons() {
    revealButton(kCloseButton);
    // The bag is counted afresh: after the last box of its kind only the close button appears.
    if (holdsBox()) revealButton(kNextButton);
}

void UIOpenBox::revealButton(std::string_view name) {
    const auto button = zm->child(name);
    button->setVisible(true);
    buttonTweens_.push_back(Tween::to(Value(button), kFadeSeconds, {{"alpha", 1}}));
}

void UIOpenBox::cardTouch(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    if (touch->phase != TouchPhase::began) return;
    if (const auto card = event.currentTarget.as<ZClip>()) ShowPropTip::getInstance()->show(card->obj);
}

// Leaving.

void UIOpenBox::closeClick() {
    if (isDispose_ || !zm) return;
    // The dimmer may still be fading in, so that tween is cancelled first. Both fades take equally
    // long, and the layout's ends in dispose.
    Tween::cancel(maskTween_);
    if (m) maskTween_ = Tween::to(Value(m), kFadeSeconds, {{"alpha", 0}});
    Tween::cancel(layoutTween_);
    layoutTween_ =
        Tween::to(Value(zm), kFadeSeconds, {{"alpha", 0}}, {.onComplete = bind(&UIOpenBox::dispose)});
}

// The dimmer and the three kept values stay, so the next box passes the bag and key checks on the
// same dark screen. A check that fails disposes the opener, dimmer included.
void UIOpenBox::nextClick() {
    if (isDispose_) return;
    releaseLayout();
    show(par, 1, id, who, true);
}

// Members are emptied before their objects are disposed, so a callback in between finds nothing to
// use. The emitter is disposed on its own, since it is no child of the layout until areaHandle
// runs.
void UIOpenBox::releaseLayout() {
    if (soundTimer_) ZSetTimeout::clearTimeout(std::exchange(soundTimer_, 0));
    for (auto& tween : buttonTweens_) Tween::cancel(tween);
    buttonTweens_.clear();
    Tween::cancel(layoutTween_);
    for (const auto& card : std::exchange(boxV, {})) card->dispose();
    if (const auto emitter = std::exchange(pd, nullptr)) emitter->dispose();
    if (const auto layout = std::exchange(zm, nullptr)) layout->dispose();
    cont = nullptr;
}

void UIOpenBox::dispose() {
    if (isDispose_) return;
    // Set first, so that late callbacks and a second dispose return at once.
    isDispose_ = true;
    Timer::clear(buildTimer_);
    buildTimer_ = 0;
    releaseLayout();
    Tween::cancel(maskTween_);
    if (const auto dimmer = std::exchange(m, nullptr)) dimmer->removeFromParent(true);
    // These rewards were paid in grant; only their cards are dropped.
    parr.clear();
    who = nullptr;
    if (instance == this) instance = nullptr;
    EventDispatcher::dispose();
}

}  // namespace quorin
