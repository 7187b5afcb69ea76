/*
 * Shows one text at a time through a chain of callbacks: fade in, hold on a timer, fade out, then
 * the next from a queue. isShowing_ decides whether show starts a tip or queues it, and current_
 * keeps the running tip's data and continuation between the steps. The tween and the timer id are
 * kept so that dispose can break the chain at whichever step it stands.
 */
#include "ui/TipDisplay.h"

#include "game/text/ZTextField.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Params.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/Centering.h"

namespace quorin {
namespace {

constexpr double kFontSize = 60;
/// Of the stage.
constexpr double kWidthShare = 0.8;
constexpr double kFadeSeconds = 1;
constexpr double kDefaultKeepMs = 1000;

const auto kClass = defineClass<TipDisplay>("ui.TipDisplay")
                        .staticFunction("getInstance", TipDisplay::getInstance)
                        .method("show", &TipDisplay::show)
                        .method("dispose", &TipDisplay::dispose);

void goOn(const Function& nextFun) {
    if (nextFun) guardQuietly([&] { nextFun(); });
}

}  // namespace

Ref<TipDisplay> TipDisplay::instance;

// The stage-change registration is made once, together with the instance; dispose undoes both, so
// the next call makes a fresh object.
Ref<TipDisplay> TipDisplay::getInstance() {
    if (!instance) {
        instance = make<TipDisplay>();
        Util::addTurnStageDispose(instance);
    }
    return instance;
}

void TipDisplay::show(const Value& to, const Function& nextFun) {
    if (isDisposed()) return;
    // Queued before any formatting, so a waiting tip has its text formatted once, when its turn
    // comes.
    if (isShowing_) return waiting_.push_back({to, nextFun});

    // The formatted text is written back into the caller's object.
    if (Util::formatTalkContent) to.set("cont", Util::formatTalkContent(to["cont"]));
    const TextStyle style{.color = 0xFFFFFF,
                          .w = kWidthShare * Util::stageW,
                          .bold = true,
                          .filters = {make<RasterGlow>(0x000000, 1, 6, 6, 2)}};
    text_ = Util::root()->addNew<ZTextField>(to["cont"], kFontSize * Util::powerScale, style);
    centerIn(*text_, {0, 0, Util::stageW, Util::stageH});
    text_->setAlpha(0);
    fade_ = Tween::to(text_, kFadeSeconds, {{"alpha", 1}}, {.onComplete = bind(&TipDisplay::fadeInRet)});

    // Both are set before a continuation can run, so a show called from within it joins the queue
    // instead of drawing over this tip.
    isShowing_ = true;
    current_ = {to, nextFun};
    // The exchange empties the stored continuation, so a tip that does not block calls it now and
    // not again after the fade-out.
    if (Util::formatParams(to["params"]).has("不阻塞")) goOn(std::exchange(current_.nextFun, nullptr));
}

void TipDisplay::fadeInRet() {
    const double keepMs = current_.to["isKeep"].toNumber();
    // An isKeep of zero, or one that is not a number, gives the default of 1000 ms; 2500 holds the
    // text for 2.5 s between the fades.
    holdId_ = ZSetTimeout::setTimeout(bind(&TipDisplay::fadeOut), truthy(keepMs) ? keepMs : kDefaultKeepMs);
}

void TipDisplay::fadeOut() {
    // The timer has fired, so its id is dropped and dispose will not clear it.
    holdId_ = 0;
    fade_ = Tween::to(text_, kFadeSeconds, {{"alpha", 0}}, {.onComplete = bind(&TipDisplay::fadeOutRet)});
}

void TipDisplay::fadeOutRet() {
    Util::disposeDisplay(std::exchange(text_, nullptr));
    isShowing_ = false;
    // Taken out before show is called below, which overwrites current_ with the next tip.
    const Tip finished = std::exchange(current_, {});
    // The next tip starts before the finished one's continuation runs. A tip that the continuation
    // asks for therefore goes behind those already waiting; with an empty queue it starts at once.
    if (!waiting_.empty()) {
        const Tip next = waiting_.front();
        waiting_.pop_front();
        show(next.to, next.nextFun);
    }
    goOn(finished.nextFun);
}

void TipDisplay::dispose() {
    Util::removeTurnStageDispose(this);
    // The tween and the timer are stopped before the text goes, as their callbacks would otherwise
    // go on with a null text_.
    Tween::cancel(fade_);
    if (holdId_) ZSetTimeout::clearTimeout(std::exchange(holdId_, 0));
    Util::disposeDisplay(std::exchange(text_, nullptr));
    waiting_.clear();
    current_ = {};
    if (instance == this) instance = nullptr;
    Object::dispose();
}

}  // namespace quorin
