/*
 * Shows one speech bubble at a time next to a display object. A request stores the speaker and
 * text and loads the layout; the load callback builds the clip, which layOut places, fills and, if
 * asked, pops up. A request made while a bubble stands waits in queued_ and goes through close and
 * closeFin back into show. Closing with nothing queued disposes the object and releases the shared
 * instance.
 */
#include "ui/ZHomeTalk.h"

#include "game/talk/LargeTalk.h"
#include "game/talk/SpeechBox.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ZHomeTalk, EventDispatcher>("ui.ZHomeTalk")
                        .constant("EVENT_INIT", ZHomeTalk::EVENT_INIT)
                        .staticFunction("getInstance", ZHomeTalk::getInstance)
                        .staticProperty("instance", [] { return ZHomeTalk::instance; })
                        .field("isShowing", &ZHomeTalk::isShowing)
                        .method("close", &ZHomeTalk::close);

constexpr std::string_view kLayout = "UIHomeTalk.zmc";
constexpr double kPopSeconds = 0.5;
constexpr double kSmall = 0.01;
/// A bubble stands no higher than this, in design pixels.
constexpr double kLowestTop = 630;
/// Without a bubble point, the bubble stands at this share of the speaker's size.
constexpr double kSpeakerShare = 0.8;

}  // namespace

Ref<ZHomeTalk> ZHomeTalk::instance;

Ref<ZHomeTalk> ZHomeTalk::getInstance() {
    return Util::managedInstance(instance);
}

void ZHomeTalk::show(const Ref<DisplayObject>& d, const MaybeText& name, std::string_view text,
                     bool isShowMovie, const Value& skewPoint) {
    if (isDisposed_) return;
    if (isShown_) {
        // There is one waiting place, so a later line replaces an earlier one, for example while
        // the closing tween runs. The text is copied because the view may not outlive the call,
        // and kept unformatted because show formats it on the second pass.
        queued_ = Queued{d, name, std::string(text)};
        close();
        return;
    }
    isShowing = true;
    skewPoint_ = skewPoint;
    isShowMovie_ = isShowMovie;
    d_ = d;
    name_ = name;
    text_ = Util::formatTalkContent ? Util::formatTalkContent(text).str() : std::string(text);
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLayout, "ui", bind(&ZHomeTalk::loadRet));
    assets->loadStart();
}

void ZHomeTalk::loadRet(const Value& libObj) {
    if (isDisposed_ || libObj.isAbsent()) return;
    libObj_ = libObj;
    // Two requests made before the first layout arrives can both end here, so the clip of the
    // earlier one has to go.
    if (clip_) Util::disposeDisplay(std::exchange(clip_, nullptr));
    clip_ = make<ZUI>(libObj);
    layOut();
}

void ZHomeTalk::layOut() {
    const double u = Util::powerScale;
    Point at;
    const auto clip = d_.as<ZClip>();
    const Value pop = clip ? clip->libObj().opt("homePopP") : Value();
    if (pop.isPresent() && d_) {
        at = d_->localToGlobal({pop.opt("x").toNumber(), pop.opt("y").toNumber()});
    } else if (d_ && d_->parent()) {
        // The position is in the parent's space. A speaker at (100, 900) sized 200 by 300 gives
        // (260, 660) there.
        at = d_->parent()->localToGlobal(
            {d_->x() + kSpeakerShare * d_->width(), d_->y() - kSpeakerShare * d_->height()});
    }
    if (skewPoint_.isRecord()) {
        at.x += skewPoint_.opt("x").numberOr(0);
        at.y += skewPoint_.opt("y").numberOr(0);
    }
    // Screen y grows downward, so the larger value wins: with u at 1, a y of 400 becomes 630 and
    // 700 stays.
    at.y = std::max(at.y, kLowestTop * u);
    clip_->setPosition(at.x, at.y);
    x_ = at.x;
    y_ = at.y;
    // Read before the pop shrinks the clip, so that the full size is kept.
    width_ = clip_->width();
    height_ = clip_->height();
    Util::root()->addChild(clip_);

    if (const auto talk = SpeechBox::holderOf(clip_)) {
        if (const auto nameTf = LargeTalk::partNamed(talk, "名字_txt")) {
            const auto parts = nameTf->parent();
            for (int i = 0; i < parts->numChildren(); ++i) {
                const auto child = parts->getChildAt(i);
                if (child->name.starts_with("name_")) child->setVisible(false);
            }
        }
        SpeechBox::initTalk(talk, name_.value_or(""), text_);
    }
    if (isShowMovie_) {
        const double scale = clip_->scaleX();
        clip_->setScale(kSmall);
        clip_->setAlpha(0);
        tween_ = Tween::to(clip_, kPopSeconds, {{"scaleX", scale}, {"scaleY", scale}, {"alpha", 1}},
                           {.transition = "easeOutBack"});
    }
    isShown_ = true;
    dispatchEventWith(EVENT_INIT);
}

void ZHomeTalk::close() {
    isShowing = false;
    if (isClosing_ || !isShown_) return;
    isClosing_ = true;
    // A waiting line skips the shrinking. If the tween already runs, the test above has returned,
    // and the waiting line shows when the tween ends.
    if (queued_ || !clip_) return closeFin();
    Tween::cancel(tween_);
    tween_ = Tween::to(clip_, kPopSeconds, {{"scaleX", kSmall}, {"scaleY", kSmall}, {"alpha", 0}},
                       {.transition = "easeInBack", .onComplete = bind(&ZHomeTalk::closeFin)});
}

void ZHomeTalk::closeFin() {
    isClosing_ = false;
    isShown_ = false;
    // The flags and the queue are cleared before show runs; with isShown_ still set, show would
    // queue the line again instead of loading it.
    const auto next = std::exchange(queued_, std::nullopt);
    if (!next) return dispose();
    Tween::cancel(tween_);
    if (clip_) Util::disposeDisplay(std::exchange(clip_, nullptr));
    show(next->d, next->name, next->text, false, skewPoint_);
}

void ZHomeTalk::dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    // A closing tween left running would call closeFin on the disposed object.
    Tween::cancel(tween_);
    removeEventListeners(EVENT_INIT);
    if (clip_) Util::disposeDisplay(std::exchange(clip_, nullptr));
    queued_.reset();
    if (libObj_.isPresent()) guardQuietly([&] { ZAssetManager::getInstance()->disposeLib(libObj_); });
    libObj_ = Value();
    isShowing = false;
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

}  // namespace quorin
