/*
 * Fades a black cover in over the root, then flushes the stage logic and disposes itself. `isShow`
 * stays true from `show` to `dispose`, so a repeated `show` in between does nothing.
 */
#include "ui/DieUI.h"

#include "logic/stage/ShowStageLogic.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kFadeSeconds = 1;

const auto kClass = defineClass<DieUI>("com.velkor.quorin.ui.DieUI")
                        .method("show", &DieUI::show)
                        .field("isShow", &DieUI::isShow);

}  // namespace

Ref<DieUI> DieUI::getInstance() {
    return Util::managedInstance(instance);
}

void DieUI::show() {
    if (isShow) return;
    isShow = true;
    if (!cover_) cover_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    cover_->readjustSize(Util::stageW, Util::stageH);
    cover_->setAlpha(0);
    Util::root()->addChild(cover_);
    Tween::cancel(fade_);
    fade_ = Tween::to(Value(cover_), kFadeSeconds, {{"alpha", 1.0}}, {.onComplete = bind(&DieUI::fadeEnd)});
}

void DieUI::fadeEnd() {
    // This tween is just completing, so `dispose` must not find it and cancel it.
    fade_ = nullptr;
    // Called while the cover is still up and `isShow` still true; both end with `dispose`.
    ShowStageLogic::getInstance()->flush();
    dispose();
}

void DieUI::dispose() {
    // Disposal in the middle of the fade cancels it, and the flush in `fadeEnd` then never comes.
    Tween::cancel(fade_);
    if (cover_) Util::disposeDisplay(std::exchange(cover_, nullptr));
    isShow = false;
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
