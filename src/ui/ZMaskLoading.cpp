/*
 * Blocks the stage with a half-transparent cover and a spinner until the callers have closed their
 * ids. show records the id and text and, the first time, adds the cover and fades it in; the
 * spinner clip joins when its library arrives and takes the text kept in tipStr_. The close that
 * leaves ids_ empty disposes the object and releases the shared instance.
 */
#include "ui/ZMaskLoading.h"

#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/Centering.h"

namespace quorin {
namespace {

constexpr double kCoverAlpha = 0.5;
constexpr double kFadeSeconds = 1;

const auto kClass = defineClass<ZMaskLoading, Sprite>("ui.ZMaskLoading")
                        .staticProperty("instance", [] { return ZMaskLoading::instance; })
                        .staticFunction("getInstance", ZMaskLoading::getInstance)
                        .method("show", &ZMaskLoading::show)
                        .method("close", &ZMaskLoading::close);

}  // namespace

Ref<ZMaskLoading> ZMaskLoading::instance;

Ref<ZMaskLoading> ZMaskLoading::getInstance() {
    return Util::managedInstance(instance);
}

void ZMaskLoading::construct() {
    cover_ = addNew<Quad>(1, 1, 0x000000);
    cover_->setAlpha(kCoverAlpha);
    // This alpha multiplies the cover's own: at 0.5 here the cover stands at 0.25, and it ends at
    // 0.5.
    setAlpha(0);
    ZAssetManager::load(DisplayLoading::kSpinnerLibrary, "ui", bind(&ZMaskLoading::loadRet));
}

void ZMaskLoading::loadRet(const Value& libObj) {
    if (isDisposed() || clip_ || libObj.isAbsent()) return;

    clip_ = addNew<ZClip>(libObj, "tip", ClipOptions{.set_libScale = kNaN});
    clip_->play();
    centerIn(*clip_, {0, 0, Util::stageW, Util::stageH});
    showTip();
}

void ZMaskLoading::show(std::string_view id, const MaybeText& tipStr) {
    if (isDisposed()) return;

    ids_.emplace(id);
    if (tipStr) Log::debug(*tipStr, Log::TIP);
    tipStr_ = tipStr.value_or("");
    showTip();
    // A set fade_ also marks the cover as added, so later calls change only the ids and the text.
    if (fade_) return;

    Util::stage()->addChild(this);
    cover_->readjustSize(Util::stageW, Util::stageH);
    fade_ = Tween::to(this, kFadeSeconds, {{"alpha", 1}});
}

void ZMaskLoading::showTip() {
    const auto field = findChild<ZTextField>(clip_, "tip_txt");
    if (field && !field->isDisposed()) field->setText(tipStr_);
}

// After show("a") and show("b"), closing "a" leaves the cover up and closing "b" disposes it. An
// id that is not open changes nothing while others are.
void ZMaskLoading::close(std::string_view id) {
    ids_.erase(std::string(id));
    if (ids_.empty()) dispose();
}

void ZMaskLoading::dispose() {
    if (isDisposed()) return;

    Tween::cancel(fade_);
    ids_.clear();
    removeFromParent();
    Sprite::dispose();
    Util::releaseInstance(instance, this);
    // The library is shared with DisplayLoading, so it is dropped only when no spinner there uses
    // it.
    if (!DisplayLoading::isSpinnerInUse())
        ZAssetManager::getInstance()->disposeLib(DisplayLoading::kSpinnerLibrary);
}

}  // namespace quorin
