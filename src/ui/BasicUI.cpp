/*
 * Runs a modal panel from `show` to `dispose`. `show` puts up the background and starts loading
 * the library, `loadRet` builds the panel when that arrives, and `close` plays the way out, whose
 * end calls `dispose`. `isShowing_` marks the whole span, so a load that arrives after the end and
 * a repeated disposal find nothing to do. The tweens are kept in fields because they must be
 * cancelled before another one drives the same display, or before the display goes.
 */
#include "ui/BasicUI.h"

#include "game/ui/ZUI.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "platform/display/Image.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/filters/BlurFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/Centering.h"

namespace quorin {
namespace {

constexpr std::string_view kCloseButton = "close_btn_弹动";
constexpr double kDimSeconds = 0.5;
constexpr double kSlideSeconds = 0.6;
constexpr double kSlideDelay = 0.1;
/// Where the panel comes from and goes to, as a share of its height.
constexpr double kAwayShare = -0.3;
constexpr double kFullBlur = 10;

// The defaults given here for `show` repeat those of its declaration, so the two have to be
// changed together.
const auto kClass = defineClass<BasicUI>("ui.BasicUI")
                        .constructor<std::string>()
                        .field("actionFun", &BasicUI::actionFun)
                        .method("show", &BasicUI::show, {{}, true, 0.8})
                        .method("close", &BasicUI::close)
                        .method("dispose", &BasicUI::dispose);

Ref<Tween> blurTo(const Ref<BlurFilter>& filter, double amount) {
    return Tween::to(filter, kSlideSeconds, {{"blurX", amount}, {"blurY", amount}});
}

}  // namespace

void BasicUI::construct(std::string_view name) {
    uizmcName = name;
}

void BasicUI::show(const Value& obj, bool hasAnimation, double bgAlpha) {
    if (isShowing_) return;

    isShowing_ = true;
    // 0.8 dims and -1 blurs, while -2 leaves `isBlurType_` as the last show set it.
    if (bgAlpha >= 0 || bgAlpha == kBlur) isBlurType_ = bgAlpha == kBlur;
    showObj = obj;
    s = Util::root();
    ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                         bind(&BasicUI::dispose));
    if (!isBlurType_) {
        bgMask = s->addNew<Quad>(Util::stageW, Util::stageH, 0x000000);
        bgMask->setAlpha(0);
        if (hasAnimation) bgTween_ = Tween::to(bgMask, kDimSeconds, {{"alpha", bgAlpha}});
    } else if (hasAnimation) {
        blurBg();
    }
    ZAssetManager::load(uizmcName + ".zmc", "ui", bind(&BasicUI::loadRet));
}

void BasicUI::loadRet(const Value& libObj, const Value& /*cs*/) {
    // A load from an earlier show may still arrive after a new one has begun. The first to come
    // builds the panel, and the next is dropped.
    if (!isShowing_ || ui) return;
    // With no panel there would be no way to close the background.
    if (libObj.isAbsent()) return dispose();

    ui = s->addNew<ZUI>(libObj);
    ui->setTouchable(true);
    if (ui->optionalChild(kCloseButton)) ui->onClick(kCloseButton, bind(&BasicUI::close));

    ui->setAlpha(0);
    ui->setY(kAwayShare * ui->contentH());
    if (!ui->hasDesignSize()) ui->setX(halved(Util::stageW - ui->contentW()));
    // A content height of 400 starts the panel at -120, and on a stage 640 high it lands at 120. A
    // clip with a design size lands at 0 and keeps its x.
    const double y = ui->hasDesignSize() ? 0 : halved(Util::stageH - ui->contentH());
    panelTween_ = Tween::to(ui, kSlideSeconds, {{"y", y}, {"alpha", 1}},
                            {.transition = "easeOutBack", .delay = kSlideDelay});
}

void BasicUI::close() {
    if (!ui) return dispose();

    Tween::cancel(panelTween_);
    // A second click during the way out would start the slide again.
    ui->setTouchable(false);
    panelTween_ = Tween::to(ui, kSlideSeconds, {{"y", kAwayShare * ui->contentH()}, {"alpha", 0}},
                            {.transition = "easeInBack", .onComplete = bind(&BasicUI::dispose)});
    if (isBlurType_) return reShowStage();

    stopBackground();
    bgMask->setTouchable(false);
    bgTween_ = Tween::to(bgMask, kDimSeconds, {{"alpha", 0}});
}

void BasicUI::blurBg() {
    const auto root = Util::root();
    const auto texture = make<RenderTexture>(Util::stageW, Util::stageH);
    texture->draw(root);
    // The picture has to be drawn before the children are hidden, and the snapshot added
    // afterwards, so that it stays visible itself.
    for (const auto& child : root->children()) child->setVisible(false);
    hidesRoot_ = true;

    snapshot_ = root->addNew<Image>(texture);
    blur_ = make<BlurFilter>(0, 0);
    snapshot_->setFilter(blur_);
    bgTween_ = blurTo(blur_, kFullBlur);
}

void BasicUI::reShowStage() {
    stopBackground();
    if (ui) ui->setTouchable(false);
    if (!snapshot_) return;

    bgTween_ = blurTo(blur_, 0);
    snapshotTween_ = Tween::to(snapshot_, kSlideSeconds, {{"alpha", 0}});
    // The children come back beneath the snapshot, which fades out over them.
    showRootChildren();
}

void BasicUI::showRootChildren() {
    // Acts once for each `blurBg`, so a `dispose` that follows `reShowStage` leaves the children's
    // visibility alone.
    if (!std::exchange(hidesRoot_, false)) return;
    for (const auto& child : Util::root()->children()) child->setVisible(true);
}

void BasicUI::stopBackground() {
    Tween::cancel(bgTween_);
    Tween::cancel(snapshotTween_);
}

void BasicUI::dispose() {
    Object::dispose();
    if (!std::exchange(isShowing_, false)) return;

    Tween::cancel(panelTween_);
    stopBackground();
    if (const auto snapshot = std::exchange(snapshot_, nullptr)) {
        snapshot->texture()->dispose();
        Util::disposeDisplay(snapshot);
    }
    showRootChildren();
    if (const auto switcher = ShowCurrScriptLogic::instance)
        switcher->removeEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE, bind(&BasicUI::dispose));
    Util::disposeDisplay(std::exchange(bgMask, nullptr));
    // Emptying `ui` also lets `loadRet` build a panel again at the next show.
    Util::disposeDisplay(std::exchange(ui, nullptr));
    ZAssetManager::getInstance()->disposeLib(uizmcName);
}

}  // namespace quorin
