/*
 * Puts a text button in the top right corner of the stage; a touch on it runs the caller's
 * function, or the story's own skip when none was given. show() builds or refreshes the label and
 * its transparent hit area, then leaves it to the pause handler to set visibility and start the
 * timer whose ticks put the button on the root. hidden() undoes this but keeps the touch listener,
 * so show() can follow it again.
 */
#include "game/talk/Skip.h"

#include <cmath>

#include "game/text/ZTextField.h"
#include "logic/story/StoryLogic.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Skip, Sprite>("game.Skip")
                        .staticFunction("getInstance", Skip::getInstance)
                        .staticProperty("instance", [] { return Skip::instance; })
                        .method("show", &Skip::show, {{}})
                        .method("hidden", &Skip::hidden);

constexpr std::string_view kLabel = "跳过 ";
constexpr std::string_view kName = "Skip";
constexpr double kFontSize = 60;
constexpr double kMargin = 30;
constexpr double kTopEveryMs = 1000;
/// For so long after the button has gone, a tap in its corner was meant for it: long enough to take in the
/// colosseum's pause button, which comes into view under it about a second after a skip of a round's opening.
constexpr double kLateTapMs = 1500;

// Kept apart from the instance, so a setting made while no button exists still applies to the next
// one shown.
bool isShown = true;

}  // namespace

Ref<Skip> Skip::instance;

Ref<Skip> Skip::getInstance() {
    return Util::managedInstance(instance);
}

bool Skip::isShow() {
    return isShown;
}

void Skip::setIsShow(bool isShow) {
    isShown = isShow;
    if (instance) instance->setVisible(isShow);
}

void Skip::show(const Function& skipLogic) {
    name = std::string(kName);
    skipLogic_ = skipLogic;
    // Cleared so that the pause handler below starts a fresh interval; its first tick comes a full
    // second later.
    Timer::clear(std::exchange(topTimer_, 0));
    const double u = Util::powerScale;
    if (!label_ || label_->isDisposed())
        label_ = addNew<ZTextField>(kLabel, kFontSize * u, TextStyle{.color = 0xFFFFFF});
    setVisible(isShown);
    if (!isListening_) {
        isListening_ = true;
        addEventListener(TouchEvent::TOUCH, bind(&Skip::touchHandle));
    }
    label_->setPosition(Util::stageW - label_->width() - kMargin * u, kMargin * u);
    if (!area_ || area_->isDisposed()) {
        area_ = make<Quad>(1, 1, 0xFF0000);
        area_->setAlpha(0);
        addChildAt(area_, 0);
    }
    // Sized before it is placed, since the position reads the new width. A label 200 wide at x =
    // 700 gets an area 400 wide starting at x = 600.
    area_->readjustSize(2 * label_->width(), 2 * label_->height());
    area_->setPosition(label_->x() - std::trunc((area_->width() - label_->width()) / 2),
                       label_->y() - std::trunc((area_->height() - label_->height()) / 2));
    Util::addPauseModifyListener(bind(&Skip::pauseModifyHandle));
    // Called once by hand, because a pause may already be in force.
    pauseModifyHandle();
}

void Skip::pauseModifyHandle() {
    if (Util::isPauseing()) {
        Timer::clear(std::exchange(topTimer_, 0));
        setTouchable(false);
        setVisible(false);
        return;
    }
    setTouchable(true);
    setVisible(isShown);
    // This runs on every pause change, so the timer check keeps a second interval from starting
    // over the first.
    if (isShown && !topTimer_) topTimer_ = Timer::setInterval(bind(&Skip::toTop), kTopEveryMs);
}

void Skip::toTop() {
    const auto root = Util::root();
    if (!root) return;
    if (parent() != root.get()) {
        // Adding it again lifts it over displays added since; the index test avoids reordering
        // when it is already last.
        root->addChild(Ref<Skip>(this));
    } else if (root->getChildIndex(Ref<Skip>(this)) != root->numChildren() - 1) {
        root->addChild(Ref<Skip>(this));
    }
}

void Skip::touchHandle(const Event& event) {
    const auto& touches = static_cast<const TouchEvent&>(event);
    if (!touches.getTouch(this, TouchPhase::began)) return;
    if (skipLogic_) {
        guardQuietly([&] { skipLogic_(); });
    } else {
        StoryLogic::getInstance()->skip();
    }
}

bool Skip::isJustGone() {
    return Clock::now() - goneAt < kLateTapMs;
}

void Skip::hidden() {
    // Must be read before removeFromParent(). A repeated call finds no parent and so does not
    // lengthen the late-tap period.
    if (parent() && visible()) goneAt = Clock::now();
    Util::removePauseModifyListener(bind(&Skip::pauseModifyHandle));
    Timer::clear(std::exchange(topTimer_, 0));
    if (const auto label = std::exchange(label_, nullptr)) Util::disposeDisplay(label);
    if (const auto area = std::exchange(area_, nullptr)) Util::disposeDisplay(area);
    removeFromParent();
}

void Skip::dispose() {
    Util::releaseInstance(instance, this);
    hidden();
    Sprite::dispose();
}

}  // namespace quorin
