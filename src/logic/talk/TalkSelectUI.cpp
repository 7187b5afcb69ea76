#include "logic/talk/TalkSelectUI.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/talk/LargeTalk.h"
#include "game/talk/LargeTalk2.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/picture/RasterFilter.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"

// The option buttons of an option list.

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UISelect.zmc";
constexpr std::string_view kDefaultBg = "bg_2";
constexpr double kTextSize = 60;
constexpr double kRowSeconds = 0.3;
constexpr double kRowDelay = 0.08;
/// A row takes a tap only once every row has come in and stood this long, so that a tap meant for the line
/// before it, which often lands where the list comes up, chooses nothing unread.
constexpr double kSettleMs = 400;
/// Without a question the column stands this share of the free height from the top.
constexpr double kNoTextTop = 1.0 / 8;
constexpr double kRightShare = 0.95;
constexpr double kBottomShare = 0.9;
/// Over the portrait dialogue its speech boxes rise by this much, and the column stands this far above the
/// screen's bottom edge (design pixels).
constexpr double kSpeechBoxLift = 300;
constexpr double kOverDialogue = 100;
constexpr double kLiftSeconds = 0.5;

/// The display that holds the named parts of a clip: the clip itself, or the frame inside it.
Ref<Sprite> partsOf(const Ref<Sprite>& clip) {
    const auto back = LargeTalk::partNamed(clip, kDefaultBg);
    return back && back->parent() ? Ref<Sprite>(back->parent()) : clip;
}

RasterFilters glow() {
    return {make<RasterGlow>(0x000000, 1, 4, 4, 4, 1)};
}

}  // namespace

void TalkSelectUI::show(const Value& arr, const MaybeText& content, const Function& selectRet,
                        const Value& argas, int showPositionType) {
    arr_ = arr;
    content_ = content;
    selectRet_ = selectRet;
    argas_ = argas;
    showPositionType_ = showPositionType;
    isShow = true;
    Util::addTurnStageDispose(Value(this));
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "ui", bind(&TalkSelectUI::loadRet));
    assets->loadStart();
}

void TalkSelectUI::loadRet(const Value& libObj) {
    if (isDisposed() || isClosing_) return;
    if (libObj.isAbsent()) return dispose();
    libObj_ = libObj;
    Util::root()->addChild(Ref<TalkSelectUI>(this));
    layOut();
}

void TalkSelectUI::layOut() {
    const double size = kTextSize * Util::powerScale;
    double rowY = 0;
    if (content_ && !content_->empty()) {
        contTf_ = addNew<ZTextField>(
            *content_, size,
            TextStyle{.color = 0xFFFFFF, .w = Util::stageW - 4 * size, .bold = true, .filters = glow()});
        contTf_->setY(size);
        rowY = contTf_->y() + contTf_->height() + size;
    }
    const double shownAt = Clock::now();
    const double textW = contTf_ ? contTf_->width() : 0;
    double delay = 0;
    std::vector<std::pair<Ref<ZClip>, double>> places;
    for (const Value& row : arr_.items()) {
        const auto clip = make<ZClip>(libObj_, "select", ClipOptions{.set_libScale = kNaN});
        // A still clip, so that the parts hidden here stay hidden.
        clip->stop();
        addChild(clip);
        if (const auto body = partsOf(clip->numChildren() > 0 ? clip->getChildAt(0).as<Sprite>() : nullptr)) {
            if (const auto still = body.as<ZClip>()) still->stop();
            for (int i = 0; i < body->numChildren(); ++i) {
                const auto part = body->getChildAt(i);
                if (!part->name.empty()) part->setVisible(false);
            }
            const std::string ico = row.opt("ico").str();
            const auto iconClip = body->getChildByName("ico_mc");
            if (const auto still = iconClip.as<ZClip>()) still->stop();
            const auto iconParts = LargeTalk::partNamed(iconClip.as<Sprite>(), ico);
            if (!ico.empty() && iconParts) {
                const auto icons = Ref<Sprite>(iconParts->parent());
                for (int i = 0; i < icons->numChildren(); ++i) icons->getChildAt(i)->setVisible(false);
                iconParts->setVisible(true);
                iconClip->setVisible(true);
            }
            const std::string bg = row.opt("bg").str();
            auto back = body->getChildByName(bg.empty() ? kDefaultBg : bg);
            if (!back) back = body->getChildByName(kDefaultBg);
            if (back) back->setVisible(true);
        }
        const double place = rowY;
        places.emplace_back(clip, place);
        if (textW > clip->width()) clip->setX(std::trunc((textW - clip->width()) / 2));
        clip->setTouchable(true);
        clip->setAlpha(0);
        clip->setY(place + clip->height());
        tweens_.push_back(Tween::to(clip, kRowSeconds, {{"alpha", 1}, {"y", place}},
                                    {.transition = "easeOut", .delay = delay}));
        delay += kRowDelay;
        rowY += clip->height();

        const Value areas = clip->getCurrArea(true);
        const Value area = areas.isList() && areas.size() > 0 ? areas[areas.size() - 1] : Value();
        const auto holder = area.opt("zm").as<ZClip>();
        if (!holder) continue;
        const Rect box = areaRect(area);
        const auto label = holder->addNew<ZTextField>(row.opt("name").str(), box.height,
                                                      TextStyle{.color = 0xFFFFFF, .filters = glow()});
        label->setPosition(box.x + std::trunc((box.width - label->width()) / 2), box.y);
        holder->obj = row;
        holder->addEventListener(ButtonLogic::EVENT_CLICK, bind(&TalkSelectUI::clickHandle));
        // A tap anywhere on the row chooses it, its label and background included.
        clip->obj = row;
        clip->addEventListener(TouchEvent::TOUCH, bind(&TalkSelectUI::touchHandle));
    }

    // The last row has come in when its way in ends, one row delay after it starts.
    const double comeInMs = (delay - kRowDelay + kRowSeconds) * 1000;
    readyAt_ = shownAt + std::max(0.0, comeInMs) + kSettleMs;

    // The rows start one row height below their places, the question does not: the column is placed as it
    // will rest, from the question's top to the last row's bottom.
    for (const auto& [clip, y] : places) clip->setY(y);
    const Rect rest = getBounds(Ref<DisplayObject>(this));
    for (const auto& [clip, y] : places) clip->setY(y + clip->height());
    place(rest);
}

void TalkSelectUI::place(const Rect& rest) {
    const double viewW = width();
    const double viewH = rest.height;
    // A question stands a text size below the view's origin: the column is placed by its top.
    const double top = contTf_ ? rest.y : 0;
    if (showPositionType_ == 1) {
        setPosition(kRightShare * Util::stageW - viewW, kBottomShare * Util::stageH - viewH - top);
        return;
    }
    setX(std::trunc((Util::stageW - viewW) / 2));
    if (contTf_) {
        setY(std::trunc((Util::stageH - viewH) / 2) - top);
        if (viewW > contTf_->width()) contTf_->setX(std::trunc((viewW - contTf_->width()) / 2));
    } else {
        setY(std::trunc((Util::stageH - viewH) * kNoTextTop));
    }
    if (!LargeTalk2::instance) return;
    liftSpeechBoxes();
    setY(Util::stageH - viewH - kOverDialogue * Util::powerScale - top);
}

void TalkSelectUI::liftSpeechBoxes() {
    const auto dialogue = LargeTalk2::instance;
    const double lift = kSpeechBoxLift * Util::powerScale;
    if (const auto box = dialogue->talkl) {
        if (std::isnan(srcTalkLY_)) srcTalkLY_ = box->y();
        Tween::cancel(lt_);
        lt_ = Tween::to(box, kLiftSeconds, {{"y", srcTalkLY_ - lift}}, {.transition = "easeOut"});
    }
    if (const auto box = dialogue->talkr) {
        if (std::isnan(srcTalkRY_)) srcTalkRY_ = box->y();
        Tween::cancel(rt_);
        rt_ = Tween::to(box, kLiftSeconds, {{"y", srcTalkRY_ - lift}}, {.transition = "easeOut"});
    }
}

void TalkSelectUI::touchHandle(const Event& event) {
    const auto holder = event.currentTarget.as<ZClip>();
    const auto& touches = static_cast<const TouchEvent&>(event);
    if (holder && touches.getTouch(holder, TouchPhase::ended)) choose(holder);
}

void TalkSelectUI::clickHandle(const Event& event) {
    if (const auto holder = event.currentTarget.as<ZClip>()) choose(holder);
}

void TalkSelectUI::choose(const Ref<ZClip>& holder) {
    if (isClosing_ || Clock::now() < readyAt_) return;
    setTouchable(false);
    selectObj_ = holder->obj;
    close();
}

void TalkSelectUI::close(bool isCancelRet) {
    if (isCancelRet) selectRet_ = nullptr;
    if (isClosing_ || isDisposed()) return;
    isClosing_ = true;
    if (numChildren() == 0) return dispose();
    double delay = 0;
    for (int i = numChildren() - 1; i >= 0; --i) {
        const auto child = getChildAt(i);
        TweenOptions options{.transition = "easeIn", .delay = delay};
        if (i == 0) options.onComplete = bind(&TalkSelectUI::closeFin);
        tweens_.push_back(Tween::to(child, kRowSeconds, {{"alpha", 0}, {"y", child->y() + child->height()}},
                                    std::move(options)));
        delay += kRowDelay;
    }
}

void TalkSelectUI::closeFin() {
    dispose();
}

void TalkSelectUI::dispose() {
    if (isDisposing_ || isDisposed()) return;
    isDisposing_ = true;
    isShow = false;
    Util::removeTurnStageDispose(Value(this));
    removeFromParent();
    for (auto& tween : tweens_) Tween::cancel(tween);
    tweens_.clear();
    // The speech boxes stay where they were lifted to, until the dialogue's next line.
    Tween::cancel(lt_);
    Tween::cancel(rt_);
    contTf_ = nullptr;
    if (libObj_.isPresent()) guardQuietly([&] { ZAssetManager::getInstance()->disposeLib(libObj_); });
    libObj_ = Value();
    const Function handler = std::exchange(selectRet_, nullptr);
    const Value chosen = std::exchange(selectObj_, Value());
    if (handler) {
        std::vector<Value> arguments{chosen.isRecord() ? chosen : Value(nullptr)};
        for (const Value& a : fromValue<std::vector<Value>>(argas_)) arguments.push_back(a);
        guardQuietly([&] { handler.apply(arguments); });
    }
    Sprite::dispose();
}

}  // namespace quorin
