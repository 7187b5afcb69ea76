/*
 * Runs the summon altar: it spends scrolls on one or ten draws, credits the soul stones at once
 * and then reveals the results card by card. A tenfold draw fills a queue; each card flies to the
 * middle, and playFin() settles it into the rows and asks for the next. A result with enough
 * stones interrupts this with a whole figure, whose timer resumes the queue. The button state, the
 * figure flag and the parked result keep draws and reveals from overlapping. As the stones are
 * credited before a reveal, the animation decides nothing about what the player gets.
 */
#include "kiv/recruit/UIRandZhaomu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/component/UIBox.h"
#include "kiv/kit/Figure.h"
#include "kiv/recruit/RecruitLayout.h"
#include "logic/rules/Presentation.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "伙伴招募";
constexpr std::string_view kClip = "十连抽";
constexpr std::string_view kSoundLib = "开宝箱";
constexpr std::string_view kCardLib = "UIBag";
constexpr std::string_view kCardClip = "道具框";
constexpr std::string_view kSoulPrefix = "魂石:";
constexpr std::string_view kOnceButton = "内容/招募一次_btn_弹动";
constexpr std::string_view kTenButton = "内容/招募十次_btn_弹动";
// Seven blanks indent the first line.
constexpr std::string_view kTip =
    "       在召唤台可使用<font "
    "color='#ffffcc'>召唤卷轴</font>进行一次或十次召唤，有几率获得英雄魂石碎片。\n召唤十次必得<font "
    "color='#ff99ff'>紫色品质</font>以上英雄。";
/// The tenfold draw: the guaranteed rows come first, in the order they were drawn.
constexpr std::string_view kTenfoldDraw = "召唤十次|召唤十次必掉";
constexpr std::string_view kOneScrollToast =
    "至少需要一个<font color='#ff6699'>召唤卷轴</font>才可以召唤，是否现在购买？";
constexpr std::string_view kTenScrollToast =
    "至少需要十个<font color='#ff6699'>召唤卷轴</font>才可以召唤，是否现在购买？";
constexpr std::string_view kShopPage = "商城扫荡药水";
constexpr std::string_view kShopLayout = "商城界面2";
/// Resolving a soul stone for a draw leaves out the monster kinds that are never drawn.
constexpr int kDrawnKinds = 1;
constexpr double kCardEmitterScale = 3;
constexpr double kFigureEmitterScale = 1.5;
constexpr double kFigureStartScale = 0.1;
constexpr double kFigureGrowSeconds = 1;
constexpr double kButtonFadeSeconds = 0.5;
constexpr double kHeadScale = 0.65;
/// The head list of everyone who can be drawn, owned or not, in one horizontal row.
constexpr int kDrawablePool = 3;
constexpr int kHorizontal = 0;
/// The sound plays on its own channel of its group.
constexpr int kOwnChannel = 2;

RoleInfo& role() {
    return *RoleInfo::getInstance();
}

}  // namespace

Ref<UIRandZhaomu> UIRandZhaomu::instance;

Ref<UIRandZhaomu> UIRandZhaomu::getInstance() {
    return Util::managedInstance(instance);
}

// Begins transparent, since arrive() fades the screen in by tweening alpha to 1.
void UIRandZhaomu::construct() {
    setAlpha(0);
}

Value UIRandZhaomu::start(const Function& finRet) {
    if (isDispose()) return nullptr;
    if (isClosing()) {
        // A screen on its way out has let its backdrop go: it finishes going, and a new one opens.
        dispose();
        return getInstance()->start(finRet);
    }
    // Stored before the branch, because arrive() calls it on both paths: at once when the layout
    // is up, otherwise from enter() once the layout is built.
    finRet_ = finRet;
    if (isShowing()) {
        if (ui()) arrive();
        return Value(this);
    }
    // The load callback holds a reference, so the screen object outlives a load that ends after
    // the screen has gone.
    const Ref<UIRandZhaomu> self = this;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(std::string(kCardLib) + ".zmc", "ui",
                    Function([self](const Value& libObj) { self->bagLib_ = libObj; }));
    assets->addLoad("开宝箱.zmc", "sound");
    open({.layout = std::string(kLayout),
          .clip = std::string(kClip),
          .maskAlpha = 1,
          .entry = kit::Entry::fade,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

// Building.

void UIRandZhaomu::build() {
    ui()->play();
    ui()->addEventListener(TouchEvent::TOUCH, bind(&UIRandZhaomu::touchHandle));
    ui()->onClick("close_btn_弹动", bind(&UIRandZhaomu::close));
    ui()->onClick(kOnceButton, bind(&UIRandZhaomu::onceClick));
    ui()->onClick(kTenButton, bind(&UIRandZhaomu::tenClick));
    ui()->setChildText(std::string(kOnceButton) + "/label_txt", "招募一次");
    ui()->setChildText(std::string(kTenButton) + "/label_txt", "招募十次");

    const auto box = content();
    if (!box) throw std::runtime_error("the altar has no \"内容\"");
    const Rect area = figureArea();
    // Cards are children of the layout and not of the content box, so the centre is converted to
    // layout coordinates. An area at x 100 and 301 wide gives 100 + 150 = 250 before the
    // conversion.
    const Point centre{area.x + std::floor(area.width / 2), area.y + std::floor(area.height / 2)};
    cp_ = box->localTo(ui(), centre);

    ui()->setChildText("内容/tip_txt", Value(Text(kTip)));
    if (const auto jobs = findChild(box, "标题/职业")) jobs->setVisible(false);
    flushTitle();
    listen(RoleInfo::getInstance(), RoleInfo::EVENT_MODIFY_PROP, bind(&UIRandZhaomu::flushTitle));
}

void UIRandZhaomu::enter() {
    const Point place = restingPlace();
    ui()->setPosition(place.x, place.y);
    arrive();
}

void UIRandZhaomu::arrive() {
    Util::root()->addChild(Ref<DisplayObject>(this));
    // The stage's right edge in layout coordinates, in which arrangeRows() centres the cards. It
    // depends on the layout's position, so enter() places the layout first.
    wNum_ = ui()->globalToLocal({Util::stageW, Util::stageH}).x;
    playTween(Tween::to(Value(this), look().fadeSeconds, {{"alpha", 1}}));
    if (const auto hud = UIRoleInfo3::instance) hud->showBag(Value(this));
    flushHead();
    // The callback stays set, so a repeated start() on an open screen reports to the one stored
    // last.
    if (finRet_) guardQuietly([&] { finRet_(Value(ui())); });
}

Ref<ZClip> UIRandZhaomu::content() const {
    return recruitLayout::content(ui());
}

Rect UIRandZhaomu::figureArea() const {
    return areaRect(content()->getCurrAreaById(Value("人物")));
}

// Runs from build() and on the role's property event; the draw code does not refresh the count
// itself.
void UIRandZhaomu::flushTitle() {
    if (!ui()) return;
    const auto title = findChild<ZTextField>(ui(), "内容/标题/label_txt");
    if (!title) return;
    title->isAutoSize = true;
    title->setText(Value(fmt::format("召唤卷轴:{}", role().getItemNum(kScroll))));
}

// The head list shows the partners that the packages can give: their soul stones' qualities bound it.

void UIRandZhaomu::flushHead() {
    // Built once per screen: a second arrive() keeps the list, and with it the heads that cards
    // start from.
    if (hs_ || !ui()) return;
    // 0 stands for "no quality found yet". If none of the packages names a quality, both bounds
    // reach the head list as 0.
    minNum_ = 0;
    maxNum_ = 0;
    for (const std::string_view pack : {kSinglePack, kTenfoldPack, kGuaranteedPack}) readBounds(pack);

    hs_ =
        make<HeadSelect>(1, kDrawablePool, kHeadScale, nullptr, kHorizontal, Value("招募"), minNum_, maxNum_);
    recruitLayout::placeHeads(ui(), hs_);
}

// Widens the bounds by one package, so the three calls add up. The pids "魂石:4", "魂石:2" and "魂石:5"
// take the pair from 0, 0 through 4, 4 and 2, 4 to 2, 5. A file that does not read as a list
// changes nothing.
void UIRandZhaomu::readBounds(std::string_view pack) {
    const std::string path = fmt::format("res/{}/wpdlb/{}.jobj", Util::vmDir, PinYinUtil::toPinyin(pack));
    const Value rows = ZAssetManager::getInstance()->readJson(path);
    if (!rows.isList()) return;
    for (const Value& row : rows.items()) {
        guardQuietly([&] {
            const std::string pid = row.opt("pid").toText();
            if (!pid.starts_with(kSoulPrefix)) return;
            // A stone named by its partner says nothing of the qualities that are drawn.
            const int quality = toInt(toNumber(std::string_view(pid).substr(kSoulPrefix.size())));
            if (quality <= 0) return;
            if (minNum_ == 0 || quality < minNum_) minNum_ = quality;
            if (maxNum_ == 0 || quality > maxNum_) maxNum_ = quality;
        });
    }
}

// Draws.

bool UIRandZhaomu::hasScrolls(int need, std::string_view toast) {
    // Exactly `need` scrolls are enough. On false nothing has been taken and the shop has been
    // called up, so the caller just stops.
    if (role().getItemNum(kScroll) >= need) return true;
    Util::callPlugin("uiShowBuyNew", Value(Text(kShopPage)), Value(Text(kShopLayout)), nullptr,
                     Value(Text(kScroll)));
    Util::showTip(toast);
    return false;
}

// Gives an empty id when the row's pid resolves to no partner record; callers test for that before
// they credit stones.
std::string UIRandZhaomu::drawPartner(const Value& row) {
    const Value partner = Util::getRandomPropData(row.opt("pid").toText(), kDrawnKinds);
    return partner.isRecord() ? partner.opt("id").toText() : std::string();
}

void UIRandZhaomu::onceClick() {
    // Refused while a figure is on stage or a result is parked behind it.
    if (isPlayEffecting_ || nextCatch_) return;
    if (!hasScrolls(1, kOneScrollToast)) return;
    Util::saveSDK("招募伙伴", Value::record({{"招募一次", 1}}));
    const Value rows = Util::getPropByStr(kSinglePack);
    if (rows.size() == 0) return;
    const Value row = rows[0];
    const std::string id = drawPartner(row);
    if (id.empty()) return;
    // The scroll goes only after a row was drawn and its partner resolved, so an empty package
    // costs nothing. The stones are credited before the reveal, so closing the screen during the
    // animation loses none.
    role().sellItem(kScroll, 1, 0);
    const int num = row.opt("num").toInt();
    role().addSoulNum(id, num);
    playEffect({id, num});
}

void UIRandZhaomu::tenClick() {
    if (isPlayEffecting_ || nextCatch_) return;
    if (!hasScrolls(kTenfold, kTenScrollToast)) return;
    Util::saveSDK("招募伙伴", Value::record({{"招募十次", 1}}));
    // Cards of earlier draws leave before the new ones come. The current result is cleared with
    // them, or playFin() could bring a figure for the old draw.
    for (const auto& card : std::exchange(boxV_, {})) card->hiddenDispose();
    currBox_ = nullptr;
    currObj_.reset();
    randArr2_.clear();

    const Value rows = Util::getPropByStr(kTenfoldDraw);
    if (rows.size() > 0) {
        // The price is taken once for the whole draw, before its rows are resolved; a row without
        // a partner just drops out of the reveal.
        role().sellItem(kScroll, kTenfold, 0);
        // Walks backwards because playRandArr2() takes from the end: rows A, B, C are pushed as C,
        // B, A and revealed as A, B, C.
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            const std::string id = drawPartner(row);
            if (id.empty()) continue;
            const int num = row.opt("num").toInt();
            role().addSoulNum(id, num);
            randArr2_.push_back({id, num});
        }
    }
    playRandArr2();
}

// Reveals.

void UIRandZhaomu::playRandArr2() {
    // Starts at most one reveal; the rest wait until playFin() or playModelFin() calls again. An
    // empty queue ends the run and brings the buttons back, also when a tenfold draw yielded
    // nothing.
    while (!randArr2_.empty()) {
        const Result next = randArr2_.back();
        randArr2_.pop_back();
        if (next.id.empty()) continue;
        return playEffect(next);
    }
    isShowButton(true);
}

// Flies one card in. The previous card is settled first, with false so that settling does not
// start a queued result in the middle of this one. If settling brings a figure instead, this
// result is parked in nextCatch_ until playModelFin() picks it up.
void UIRandZhaomu::playEffect(const Result& result) {
    if (isDispose() || !ui()) return;
    if (!playFin(false)) {
        nextCatch_ = result;
        return;
    }
    currObj_ = result;
    isShowButton(false);
    if (const auto tip = findChild(ui(), "内容/tip_txt")) tip->setVisible(false);

    const auto head = hs_ ? hs_->select(Value(Text(result.id))) : nullptr;
    const Value bagLib = bagLib_.isPresent() ? bagLib_ : ZAssetManager::getInstance()->getLibObj(kCardLib);
    const auto card = make<UIBox>(bagLib, kCardClip);
    card->setPivot(0, 0);
    GameUtil::formatPropIco(card, result.id, result.num);
    // Measured before setScale(), as the scale is derived from it. A head 60 wide and a card 120
    // wide give 0.5, so around a centre x of 300 the card lands at 300 - 30 = 270, and its later
    // scale in the rows is 0.25.
    const double cardW = card->width();
    const double cardH = card->height();
    // A partner without a head in the list has its card start in the middle, at the size of a head.
    const Ref<DisplayObject> sizeOf = head ? Ref<DisplayObject>(head)
                                      : hs_ && !hs_->heads().empty()
                                          ? Ref<DisplayObject>(hs_->heads().front())
                                          : nullptr;
    const double scale = sizeOf && cardW > 0 ? sizeOf->getBounds(ui()).width / cardW : 1;
    card->setScale(scale);
    const Point target{cp_.x - std::floor(cardW * scale / 2), cp_.y - std::floor(cardH * scale / 2)};
    const Point from = head ? head->localTo(ui(), {0, 0}) : target;
    card->setPosition(from.x, from.y);
    // Newest first: playFin() trims the oldest from the back, and arrangeRows() walks in reverse
    // to lay out the oldest first.
    boxV_.insert(boxV_.begin(), card);
    currBox_ = card;
    finScale_ = scale * 0.5;
    ui()->addChild(card);

    const auto emitter = make<ZEmitterSystem>(ui()->libObj(), "道具粒子");
    emitter->setScale(kCardEmitterScale);
    card->setZps(emitter);
    ui()->addChild(emitter);

    // NaN means not yet set. The first card fixes the top of the rows, so they do not jump when
    // later cards differ in size.
    if (std::isnan(toY_)) toY_ = target.y - kRowsAbove;
    Tween::cancel(card->t);
    card->t = Tween::to(Value(card), kFlightSeconds, {{"x", target.x}, {"y", target.y}},
                        {.transition = "easeOutBack",
                         .onComplete = Function([self = Ref<UIRandZhaomu>(this)] { self->playFin(); })});
    Util::playSound("奖励", std::string(kSoundLib));
}

// Settles the current card, whether its flight ended, a double tap cut it short or another reveal
// follows. Returns false when a figure takes over: if Util::recruitStones() were 10, a result of
// 10 would call playEffectModel() and one of 9 would go straight to the rows. The test empties
// currObj_, so the second call, from loadPersonRet(), gets past it and arranges the cards.
bool UIRandZhaomu::playFin(bool isCheckNext) {
    if (currBox_) Tween::cancel(currBox_->t);
    if (boxV_.empty()) return true;
    if (const auto flown = std::exchange(currObj_, std::nullopt);
        flown && flown->num >= Util::recruitStones()) {
        playEffectModel(flown->id);
        return false;
    }
    if (static_cast<int>(boxV_.size()) > kMostCards) {
        while (static_cast<int>(boxV_.size()) > kKeptCards) {
            boxV_.back()->hiddenDispose();
            boxV_.pop_back();
        }
    }
    arrangeRows();
    // While a figure is on stage the flag holds the queue, so neither its load nor a double tap
    // starts the next card; playModelFin() does that.
    if (!isPlayEffecting_ && isCheckNext) playRandArr2();
    return true;
}

void UIRandZhaomu::arrangeRows() {
    const auto& newest = boxV_.front();
    // The measured width includes the current scale, so it is divided out before finScale_
    // applies: 60 at scale 0.5 is 120, and 30 at 0.25. The newest card's size serves for the whole
    // grid. The list must not be empty here, which playFin() has checked.
    const double own = newest->scaleX() != 0 ? newest->scaleX() : 1;
    const double w = newest->width() / own * finScale_;
    const double h = newest->height() / own * finScale_;
    // Only the first row's length is centred, and later rows start at the same x. Three cards take
    // 3w plus two gaps; with five to a row, place 6 would be the second column of the second row.
    const int n = std::min(static_cast<int>(boxV_.size()), kRowCards);
    const double rowW = n * w + kCardGap * (n - 1);
    const double rowX = std::floor((wNum_ - rowW) / 2);
    int place = 0;
    for (auto card = boxV_.rbegin(); card != boxV_.rend(); ++card, ++place) {
        const double x = rowX + (place % kRowCards) * (w + kCardGap);
        const double y = toY_ + (place / kRowCards) * (h + kRowGap);
        (*card)->moveToX(x, y, finScale_);
    }
}

// A whole partner comes on stage.

void UIRandZhaomu::playEffectModel(const std::string& id) {
    // Set before the load begins, so that draws and the queue are held until playModelFin().
    isPlayEffecting_ = true;
    Util::playSound("人物出货", std::string(kSoundLib),
                    {.type = kOwnChannel, .volume = 1, .group = std::string("人物出货")});
    const Value row = role().getMosterData(id);
    const std::string model = row.isRecord() ? row.opt("model").toText() : std::string();
    // Remembered so that loadPersonRet() can drop a library that arrives after a different model
    // was asked for.
    figureModel_ = model;
    const Ref<UIRandZhaomu> self = this;
    recruitLayout::loadFigure(
        model, Function([self, model](const Value& libObj) { self->loadPersonRet(libObj, model); }));
}

// Goes on to start the timer even when the library is null. Without the timer isPlayEffecting_
// would stay set and neither button would draw again.
void UIRandZhaomu::loadPersonRet(const Value& libObj, const std::string& model) {
    if (isDispose() || !ui() || model != figureModel_) return;
    const auto box = content();
    if (libObj.isPresent()) {
        if (const auto old = std::exchange(mosterZM_, nullptr)) old->dispose();
        const auto figure = kit::makeFigure(libObj);
        mosterZM_ = figure;
        kit::taunt(figure);
        const Point feet = kit::feetOf(figureArea());
        figure->setPosition(feet.x, feet.y);
        figure->setScale(kFigureStartScale);
        box->addChild(figure);
        // Cancels the layout's own scale: in a layout at 0.8 the figure grows to 1.25, and 0.8 *
        // 1.25 = 1.
        const double own = 1 / ui()->scaleX();
        Tween::to(Value(figure), kFigureGrowSeconds, {{"scaleX", own}, {"scaleY", own}},
                  {.transition = "easeOutBack"});
    }
    // A figure that did not load leaves the stones shown, and the reveal goes on without it.
    playFin();
    recruitLayout::playCircle(ui());
    if (czp_) czp_->dispose();
    const Point feet = mosterZM_ ? Point{mosterZM_->x(), mosterZM_->y()} : kit::feetOf(figureArea());
    czp_ = recruitLayout::makeBurst(ui(), kFigureEmitterScale, feet);
    box->addChild(czp_);
    ZSetTimeout::clearTimeout(figureTimer_);
    figureTimer_ = ZSetTimeout::setTimeout(bind(&UIRandZhaomu::playModelFin), kFigureMs);
}

// The flag falls before the queue resumes, since the next card's playFin() advances only without
// it. The parked result is taken out of nextCatch_ before it plays, because a value left there
// would keep both buttons refusing.
void UIRandZhaomu::playModelFin() {
    figureTimer_ = 0;
    if (isDispose()) return;
    isPlayEffecting_ = false;
    if (czp_) czp_->stop();
    playRandArr2();
    if (const auto parked = std::exchange(nextCatch_, std::nullopt)) playEffect(*parked);
}

// sb_ makes a repeated call do nothing and also tells touchHandle() whether a reveal is running.
// Touch switches at once while the alpha still fades, so a button on its way out cannot start a
// draw.
void UIRandZhaomu::isShowButton(bool isShown) {
    if (sb_ == isShown || !ui()) return;
    sb_ = isShown;
    int k = 0;
    for (const std::string_view path : {kOnceButton, kTenButton}) {
        // The index moves on even when a button is missing, so each tween slot stays with its own
        // path.
        Ref<Tween>& fade = buttonTween_[k++];
        const auto button = findChild(ui(), path);
        if (!button) continue;
        button->setTouchable(isShown);
        Tween::cancel(fade);
        fade = Tween::to(Value(button), kButtonFadeSeconds, {{"alpha", isShown ? 1.0 : 0.0}});
    }
}

// Touches.

void UIRandZhaomu::touchHandle(const Event& event) {
    // Taps count only while the buttons are hidden, which is during a reveal.
    if (sb_ || !ui()) return;
    if (!static_cast<const TouchEvent&>(event).getTouch(ui(), TouchPhase::began)) return;
    const double now = Clock::now();
    const bool isDoubleTap = now - pTouchTime_ < kDoubleTapMs;
    // Updated on each tap, so with a limit of 300 ms, taps at 0, 200 and 400 would hurry the
    // reveal twice.
    pTouchTime_ = now;
    if (isDoubleTap) jiasu();
}

// playFin() cancels the flight and sends the card from wherever it is to its place in the rows.
void UIRandZhaomu::jiasu() {
    playFin();
}

// Leaving.

void UIRandZhaomu::close() {
    if (isDispose() || isClosing()) return;
    if (!beginClose()) return;
    recruitLayout::strip(ui());
    // "close" comes before the fade begins.
    sendClose();
    startLeaving();
    finishClose();
}

// Touch goes off first so that nothing is pressed during the fade; disposal waits for the fade's
// end, unless start() disposes the screen earlier.
void UIRandZhaomu::leave() {
    setTouchable(false);
    playTween(Tween::to(Value(this), look().fadeSeconds, {{"alpha", 0}},
                        {.onComplete = bind(&UIRandZhaomu::dispose)}));
}

// Members are emptied before their objects are disposed, so a call back into the screen does not
// meet a half-disposed one. A figure load under way is not cancelled here; loadPersonRet() drops
// its result by testing isDispose().
void UIRandZhaomu::dispose() {
    if (isDispose()) return;
    finRet_ = nullptr;
    ZSetTimeout::clearTimeout(std::exchange(figureTimer_, 0));
    for (auto& fade : buttonTween_) Tween::cancel(fade);
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    for (const auto& card : std::exchange(boxV_, {})) card->dispose();
    currBox_ = nullptr;
    if (const auto heads = std::exchange(hs_, nullptr)) heads->dispose();
    if (const auto figure = std::exchange(mosterZM_, nullptr)) figure->dispose();
    if (const auto emitter = std::exchange(czp_, nullptr)) emitter->dispose();
    randArr2_.clear();
    kit::Screen::dispose();
}

void UIRandZhaomu::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
