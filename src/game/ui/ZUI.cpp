/*
 * Fits a screen clip to a box. The construct method records the drawn size, prepares the slices
 * and the layout from the clip as built, and sizes a clip with a design size to the stage. The
 * size setters store the box and end in resize, which picks the scale, lays out the slices and
 * then the children, and raises EVENT_RESIZE. A clip without a design size keeps its scale and is
 * laid out only when it is given a size or resize is called.
 */
#include "game/ui/ZUI.h"

#include "game/ui/layout/UILayout.h"
#include "game/ui/layout/UISlices.h"
#include "platform/display/Screen.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

constexpr double kEntranceSeconds = 0.5;

const auto kClass =
    defineClass<ZUI, ZClip>("game.ZUI")
        .constructor<Value, std::string, bool, double, bool, Ref<ZClip>>({{}, {}, true, 1, true})
        .constant("EVENT_RESIZE", ZUI::EVENT_RESIZE)
        .property("contentW", &ZUI::contentW)
        .property("contentH", &ZUI::contentH)
        .method("getScreenW", &ZUI::getScreenW)
        .method("getScreenH", &ZUI::getScreenH)
        .method("resize", &ZUI::resize)
        .method("initAction", &ZUI::initAction);

}  // namespace

// Defined here, where UISlices and UILayout are complete types; the header only declares them, and
// the members that refer to them are destroyed here.
ZUI::ZUI() = default;
ZUI::~ZUI() = default;

void ZUI::construct(const Value& libObj, std::string_view mcName, bool isInSkeleton, double set_libScale,
                    bool set_blendMode, const Ref<ZClip>& parentZM) {
    // Comes first because the stage size that Util holds is used at the end of this method.
    if (const auto screen = Screen::current()) Util::setStage(screen->stage());
    const Value record = ZAssetManager::getInstance()->getMCObject(libObj, mcName);
    ZClip::construct(libObj, mcName,
                     {.isInSkeleton = isInSkeleton,
                      .set_blendMode = set_blendMode,
                      .set_libScale = record.opt("screenW").isNumber() ? kNaN : set_libScale,
                      .parentZM = parentZM});
    // Building the clip can end with it disposed, and then there is nothing to measure.
    if (isDispose()) return;

    box_ = srcSize_ = {contentW(), contentH()};
    restScale_ = scaleX();
    slices_ = UISlices::cut(*this);
    layout_ = UILayout::of(*this);
    if (!hasDesignSize()) return;

    screenW_ = mcObj_["screenW"].toNumber() * scaleX();
    screenH_ = mcObj_["screenH"].toNumber() * scaleY();
    setSize(Util::stageW, Util::stageH);
}

void ZUI::dispose() {
    layout_ = nullptr;
    // Taken out of the member before the masks go, so nothing reaches the slices through this
    // object afterwards.
    if (const auto slices = std::exchange(slices_, nullptr)) slices->disposeMasks();
    ZClip::dispose();
}

bool ZUI::hasLayoutData() const {
    return hasDesignSize() || mcObj_.opt("uiObj").isPresent() || mcObj_.opt("uiObj9").isPresent();
}

double ZUI::width() const {
    return hasLayoutData() ? box_.x : ZClip::width();
}

double ZUI::height() const {
    return hasLayoutData() ? box_.y : ZClip::height();
}

// Keeps the other side of the box, and runs a full layout pass. To change both sides, setSize
// needs just one.
void ZUI::setWidth(double width) {
    setSize(width, box_.y);
}

void ZUI::setHeight(double height) {
    setSize(box_.x, height);
}

void ZUI::setSize(double width, double height) {
    box_ = {width, height};
    resize();
}

void ZUI::setTransformationMatrix(const Matrix& matrix) {
    setPosition(matrix.tx, matrix.ty);
    // The box is the upright rectangle around the transformed drawn size: 100 by 50 becomes 200 by
    // 100 at scale 2, and 50 by 100 after a quarter turn. Setting width and height separately
    // raises EVENT_RESIZE twice.
    const Rect box = matrix.transformRect({0, 0, srcSize_.x, srcSize_.y});
    setWidth(box.width);
    setHeight(box.height);
}

void ZUI::resize() {
    if (isDispose()) return;

    UILayout::Pass pass{.box = box_, .srcSize = srcSize_};
    if (!isNaN(screenW_)) {
        // The whole design stays visible and keeps its proportions, so one axis has room to spare.
        const double sx = box_.x / screenW_;
        const double sy = box_.y / screenH_;
        // The smaller ratio wins. At base scale 1, a design of 1000 by 500 in a box of 1200 by 500
        // gives sx 1.2 and sy 1: the scale is 1, and x is the free axis with 200 to spare.
        pass.isFreeX = sy < sx;
        pass.design = {mcObj_["screenW"].toNumber(), mcObj_["screenH"].toNumber()};
        setScale(pass.isFreeX ? sy : sx);
        restScale_ = scaleX();
    }
    // The box in the clip's own units, so it has to be worked out after the scale is set.
    pass.visible = {box_.x / scaleX(), box_.y / scaleY()};

    // Held, since a listener of a nested screen may dispose this one.
    if (const auto slices = slices_) slices->layOut(*this, pass.visible);
    // Read after the slices are done: dispose clears layout_, so a screen disposed in between
    // skips this step.
    if (const auto layout = layout_) layout->layOut(*this, pass);
    flushWH();
    // Raised last, so listeners find the finished layout.
    dispatchEventWith(EVENT_RESIZE);
}

void ZUI::initAction(int actionType, const Function& actionComplete) {
    // One drawn height up, so a clip 600 high starts at -600. Its x is left alone and slides to 0
    // from where it is.
    if (actionType == 0) setY(-contentH());
    Tween::to(this, kEntranceSeconds, {{"x", 0}, {"y", 0}},
              {.transition = "easeOut", .onComplete = actionComplete});
}

void ZUI::onClick(std::string_view path, const Function& listener) {
    listenToChild(this, path, ButtonLogic::EVENT_CLICK, listener);
}

void ZUI::onSelect(std::string_view path, const Function& listener) {
    listenToChild(this, path, ButtonLogic::EVENT_RADIO_BUTTON_SELECT, listener);
}

Rect ZUI::areaBox(std::string_view id) {
    const Value area = getCurrAreaById(id);
    if (area.isAbsent()) fail("No area \"{}\" in {}:{}", id, libObj_.opt("fileName"), mcName_);
    return areaRect(area);
}

}  // namespace quorin
