/*
 * Collects the partners that hold soul stones but are not shown yet, lets the player pick one from
 * a head list and recruits it. start() either opens the layout or, with nobody waiting, lets the
 * talking NPC answer. Each choice runs through showSelection(), which fills the texts and the
 * stone bar at once and loads the figure for loadModelRet() later. The button leads either to the
 * altar, whose close event rebuilds the head list, or to addSoul() and two timers in a row that
 * end in close(). The figure and timer callbacks test isDispose() first, because they can arrive
 * after the screen has gone.
 */
#include "kiv/recruit/UIZhaomu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/kit/Figure.h"
#include "kiv/recruit/RecruitLayout.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/particle/ZEmitterSystem.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "伙伴招募";
constexpr std::string_view kButton = "内容/info/招募_btn_弹动";
constexpr std::string_view kRecruitWord = "招募";
constexpr std::string_view kGetStonesWord = "魂石获取";
constexpr double kHeadScale = 0.4;
/// The head list of the partners not yet recruited, the most stones first, in one horizontal row.
constexpr int kWaitingPartners = 2;
constexpr int kHorizontal = 0;
constexpr double kEmitterScale = 1.5;

RoleInfo& role() {
    return *RoleInfo::getInstance();
}

}  // namespace

Ref<UIZhaomu> UIZhaomu::instance;

Ref<UIZhaomu> UIZhaomu::getInstance() {
    return Util::managedInstance(instance);
}

void UIZhaomu::construct() {
    cf_ = make<ColorMatrixFilter>();
    cf_->adjustSaturation(-1);
}

// A screen that is still fading out is not revived: it is disposed, and the same arguments go to
// the one getInstance() hands out next. A screen already disposed answers null.
Value UIZhaomu::start(const Function& finRet, const Value& sid) {
    if (isDispose()) return nullptr;
    if (isClosing()) {
        dispose();
        return getInstance()->start(finRet, sid);
    }
    finRet_ = finRet;
    sid_ = sid;
    showArr_ = waitingPartners();
    if (!showArr_) {
        nobodyWaits();
        return Value(this);
    }

    if (!mq_) {
        mq_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        mq_->setTouchable(true);
        mq_->setAlpha(0);
    }
    Tween::cancel(mqTween_);
    // The earlier fade is cancelled first, since a repeated start() keeps the same quad and two
    // tweens would pull at its alpha together.
    mqTween_ = Tween::to(Value(mq_), kMaskFadeSeconds, {{"alpha", 1}});
    // The mask joins the root before enter() adds the screen, so the layout is drawn above it.
    Util::root()->addChild(mq_);
    if (!isShowing()) {
        open({.layout = std::string(kLayout),
              .entry = kit::Entry::fade,
              .isRegistered = false,
              .isSceneBound = true});
    } else if (ui()) {
        // When the screen is already open with its layout in place, only the entry is repeated;
        // flushHead() keeps a head list that exists.
        enter();
    }
    return Value(this);
}

// Skips souls already marked isShow and souls whose id has no partner row. The result is null
// rather than an empty list, and start() and flushHead() rely on that to tell that nobody waits.
Value UIZhaomu::waitingPartners() const {
    const Value found = Value::list();
    for (const Value& soul : role().soulObj.opt("soulArr").items()) {
        if (soul.opt("isShow").truthy()) continue;
        if (role().getMosterData(soul.opt("id").toText()).isRecord()) found.push(soul);
    }
    return found.size() > 0 ? found : Value(nullptr);
}

// Nobody waits: the NPC of the talk says so, and the screen is done once the player has read it.

void UIZhaomu::nobodyWaits() {
    const auto talk = ShowTalkLogic::instance;
    speaker_ = talk ? talk->currTalkObj.opt("d").as<ZGameSprite>() : nullptr;
    // Without a talk there is nobody to say it; the wait is the same.
    if (speaker_) speaker_->talkBubble(kNobodyWaits);
    TouchMask::getInstance()->show(bind(&UIZhaomu::bubbleDone), {}, kBubbleTimeoutMs, kBubbleDelayMs);
}

// Emptying speaker_ before the call keeps dispose() from hiding the same bubble again. This
// start() opened nothing, so the close event is sent directly, without a fade.
void UIZhaomu::bubbleDone() {
    if (const auto speaker = std::exchange(speaker_, nullptr)) speaker->hiddenBubble();
    dispatchEventWith(Util::EVENT_CLOSE);
}

// Building.

void UIZhaomu::build() {
    // The layout starts invisible because enter() fades it up to 1.
    ui()->setAlpha(0);
    ui()->play();
    ui()->onClick("close_btn_弹动", bind(&UIZhaomu::close));
    ui()->onClick(kButton, bind(&UIZhaomu::recruitClick));
}

void UIZhaomu::enter() {
    const Point place = restingPlace();
    ui()->setPosition(place.x, place.y);
    Util::root()->addChild(Ref<DisplayObject>(this));
    // The screen itself is the key under which the bag is shown; dispose() passes the same key to
    // hiddenBag().
    if (const auto hud = UIRoleInfo3::instance) hud->showBag(Value(this));
    playTween(Tween::to(Value(ui()), kLayoutInSeconds, {{"alpha", 1}}, {.transition = "easeOut"}));
    flushHead();
}

Ref<ZClip> UIZhaomu::content() const {
    return recruitLayout::content(ui());
}

void UIZhaomu::flushHead() {
    // Both enter() and altarClosed() come here, so an existing list is kept and no second one is
    // stacked on it.
    if (!showArr_ || hs_ || !ui() || isDispose()) return;
    hs_ = make<HeadSelect>(1, kWaitingPartners, kHeadScale, nullptr, kHorizontal, Value(Text(kRecruitWord)));
    hs_->addEventListener(HeadSelect::EVENT_HEAD_SELECT, bind(&UIZhaomu::headSelectHandle));
    recruitLayout::placeHeads(ui(), hs_);
    // The preset partner is selected after the listener is attached, so that headSelectHandle()
    // can hear the choice.
    if (sid_.isPresent() && !sid_.isNull()) hs_->select(sid_);
}

// Choosing.

void UIZhaomu::headSelectHandle(const Event& event) {
    if (isDispose() || !ui()) return;
    const auto head = event.data.as<HeadItem>();
    if (!head) return;
    guard("zhaomuUIErr:", [&] { showSelection(head); });
}

// Puts the chosen soul on the page. With 12 stones and a need of 30, for example, the button reads
// as getting stones, the text shows 12/30 and the bar takes 0.4 of its full width; from 30 stones
// on, the button offers recruitment.
void UIZhaomu::showSelection(const Ref<HeadItem>& head) {
    const Value soul = head->o();
    const double num = soul.opt("num").toNumber();
    const double need = Util::recruitStones();
    const bool isEnough = num >= need;

    const auto button = needChild(ui(), kButton);
    setChildText(button, "label_txt", Value(Text(isEnough ? kRecruitWord : kGetStonesWord)));
    setChildVisible(button, std::string(kRecruitWord), isEnough);

    const auto info = needChild(content(), "info");
    setChildText(info, "tip_mc/num_txt",
                 Value(fmt::format("魂石 : {}/{}", quorin::toText(num), quorin::toText(need))));
    const auto bar = needChild(info, "tip_mc/num");
    // The full width is read only once: after the first setWidth() the bar would report its
    // shortened width, and each choice would shrink it further.
    if (std::isnan(srcW_)) srcW_ = bar->width();
    // The ratio is capped at 1, so surplus stones do not stretch the bar, and a need of 0 gives a
    // full bar instead of a division by zero.
    bar->setWidth(srcW_ * std::min(1.0, need > 0 ? num / need : 1.0));

    const Value row = role().getMosterData(soul.opt("id").toText());
    if (row.isRecord()) {
        const std::string model = row.opt("model").toText();
        // Recorded before loading starts, because loadModelRet() compares the arriving model with
        // it. The captured Ref keeps the screen object alive until the callback has run.
        currLoadModel_ = model;
        const Ref<UIZhaomu> self = this;
        recruitLayout::loadFigure(
            model, Function([self, model](const Value& libObj) { self->loadModelRet(libObj, model); }));
        if (findChild(content(), "伙伴介绍_txt"))
            setChildText(content(), "伙伴介绍_txt",
                         row.opt("description").isPresent() ? row["description"] : Value(""));
        setChildText(content(), "标题/label_txt", row.opt("name"));
        const std::string job = Util::getJobName(row.opt("job").toText());
        if (const auto jobs = findChild<Sprite>(content(), "标题/职业")) {
            // The job marks are children named after the jobs, so exactly those whose name equals
            // this job stay visible.
            for (const auto& mark : jobs->children()) mark->setVisible(mark->name == job);
        }
    }
    if (const Function ready = std::exchange(finRet_, nullptr)) guardQuietly([&] { ready(Value(ui())); });
}

void UIZhaomu::loadModelRet(const Value& libObj, const std::string& model) {
    const auto assets = ZAssetManager::getInstance();
    // A late figure of an earlier choice goes at once: the latest choice wins.
    if (isDispose() || model != currLoadModel_ || !ui()) {
        if (libObj.isPresent()) assets->disposeLib(libObj);
        return;
    }
    // The previous figure goes first. Its library is disposed only when the new one is a different
    // object; otherwise the new figure would lose the library it is about to be built from.
    if (const auto old = std::exchange(mosterZM_, nullptr)) {
        old->dispose();
        if (mosterLib_.isPresent() && !mosterLib_.same(libObj)) assets->disposeLib(mosterLib_);
    }
    mosterLib_ = libObj;
    // Without a library no figure stands, mosterZM_ stays null, and recruitClick() then refuses to
    // recruit.
    if (libObj.isAbsent()) return;

    const auto figure = kit::makeFigure(libObj);
    mosterZM_ = figure;
    const auto box = content();
    const Point feet = kit::feetOf(areaRect(box->getCurrAreaById(Value("人物"))));
    figure->setPosition(feet.x, feet.y);
    // Cancels the scale of the layout: at a layout scale of 0.5 the figure gets 2, and 0.5 × 2
    // leaves it at its own size.
    figure->setScale(1 / ui()->scaleX());
    figure->setFilter(cf_);
    box->addChild(figure);
}

// Compares the filter object itself with cf_, so the answer turns false as soon as zhaomuFin()
// removes the filter.
bool UIZhaomu::isGrey() const {
    return mosterZM_ && mosterZM_->filter() == cf_;
}

// Recruiting.

void UIZhaomu::recruitClick() {
    if (isDispose() || !hs_ || !hs_->currSelect) return;
    // One recruitment at a time: a second tap in the short while before the close repeats nothing.
    if (finTimer_ || closeTimer_) return;
    const Value soul = hs_->currSelect->o();
    if (soul.opt("num").toNumber() < Util::recruitStones()) {
        // The head list is dropped before the altar opens; with hs_ empty, flushHead() can build a
        // new one when the altar closes.
        if (const auto heads = std::exchange(hs_, nullptr)) heads->dispose();
        // Removing the listener from an altar remembered earlier keeps altarClosed() from being
        // attached twice.
        if (altar_) altar_->removeEventListener(Util::EVENT_CLOSE, bind(&UIZhaomu::altarClosed));
        altar_ = UIRandZhaomu::getInstance()->start().as<EventDispatcher>();
        if (altar_) altar_->addEventListener(Util::EVENT_CLOSE, bind(&UIZhaomu::altarClosed));
        return;
    }
    if (!mosterZM_) return;

    // The soul is added before the effects start, so the recruitment does not depend on the timers
    // running to their end.
    role().addSoul(soul.opt("id").toText());
    if (const auto old = std::exchange(czp_, nullptr)) old->dispose();
    czp_ = recruitLayout::makeBurst(ui(), kEmitterScale, {mosterZM_->x(), mosterZM_->y()});
    if (const auto parent = mosterZM_->parent())
        parent->addChildAt(czp_, parent->getChildIndex(mosterZM_) + 1);
    recruitLayout::playCircle(ui());
    kit::taunt(mosterZM_);
    // The list is locked so that the choice cannot change while this figure is taking its colours.
    hs_->setTouchable(false);
    finTimer_ = ZSetTimeout::setTimeout(bind(&UIZhaomu::zhaomuFin), kColourMs);
}

// Runs 500 ms after the tap, gives the figure its colours back and stops the burst; zhaomuClose()
// follows 700 ms later, about 1.2 seconds after the tap. One of the two timer ids is set during
// that wait, which is what blocks a second tap in recruitClick().
void UIZhaomu::zhaomuFin() {
    finTimer_ = 0;
    if (isDispose()) return;
    if (mosterZM_) mosterZM_->setFilter(nullptr);
    if (czp_) czp_->stop();
    closeTimer_ = ZSetTimeout::setTimeout(bind(&UIZhaomu::zhaomuClose), kCloseMs);
}

void UIZhaomu::zhaomuClose() {
    closeTimer_ = 0;
    if (isDispose()) return;
    const bool isFromTown = sid_.isAbsent() || sid_.isNull();
    close();
    if (!isFromTown) return;
    guardQuietly([] {
        // The plugin is optional: when no function is registered under this key, nothing follows
        // the close.
        if (const Function revive = Util::pluginObj.opt("复活动画").asFunction()) revive();
    });
}

void UIZhaomu::altarClosed() {
    if (altar_) altar_->removeEventListener(Util::EVENT_CLOSE, bind(&UIZhaomu::altarClosed));
    altar_ = nullptr;
    flushHead();
}

// Leaving.

void UIZhaomu::close() {
    // A second close during the fade is ignored, as it would start the tweens again.
    if (isDispose() || isClosing()) return;
    if (mq_) {
        Tween::cancel(mqTween_);
        // The mask fades over the same time as the layout in leave(), whose tween ends in
        // dispose(), so both vanish together.
        mqTween_ = Tween::to(Value(mq_), kLayoutOutSeconds, {{"alpha", 0}}, {.transition = "easeOut"});
    }
    recruitLayout::strip(ui());
    kit::Screen::close();
}

void UIZhaomu::leave() {
    // Touches are switched off for the fade, so the buttons cannot be used on a screen that is
    // leaving.
    setTouchable(false);
    playTween(Tween::to(Value(ui()), kLayoutOutSeconds, {{"alpha", 0}},
                        {.transition = "easeOut", .onComplete = bind(&UIZhaomu::dispose)}));
}

void UIZhaomu::dispose() {
    if (isDispose()) return;
    finRet_ = nullptr;
    showArr_ = nullptr;
    // Cleared timers cannot call zhaomuFin() or zhaomuClose() on a disposed screen.
    ZSetTimeout::clearTimeout(std::exchange(finTimer_, 0));
    ZSetTimeout::clearTimeout(std::exchange(closeTimer_, 0));
    Tween::cancel(mqTween_);
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    if (altar_) altar_->removeEventListener(Util::EVENT_CLOSE, bind(&UIZhaomu::altarClosed));
    altar_ = nullptr;
    if (const auto speaker = std::exchange(speaker_, nullptr)) speaker->hiddenBubble();
    Util::disposeDisplay(std::exchange(mq_, nullptr));
    if (const auto heads = std::exchange(hs_, nullptr)) heads->dispose();
    // The figure goes before cf_, the filter it may still be wearing.
    if (const auto figure = std::exchange(mosterZM_, nullptr)) figure->dispose();
    if (const auto emitter = std::exchange(czp_, nullptr)) emitter->dispose();
    if (const auto filter = std::exchange(cf_, nullptr)) filter->dispose();
    kit::Screen::dispose();
}

void UIZhaomu::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
