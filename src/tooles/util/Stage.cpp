/*
 * Holds the stage and the root container, and derives the layout metrics from the stage's size.
 * `setStage` stores both and then runs `measure`, which fills the shared sizes, the scale and the
 * paddings; the start of `DrawLogic` comes last, when these are ready. Until a stage is set,
 * `stage` gives null and `root` falls back to the current screen's stage.
 */
#include "tooles/util/Stage.h"

#include "game/talk/TalkBubbleLogic.h"
#include "movie/clip/ZClip.h"
#include "movie/debug/DrawLogic.h"
#include "platform/display/Screen.h"
#include "platform/display/Stage.h"
#include "platform/input/System.h"
#include "platform/storage/LocalStore.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

/// From this ratio of width to height on, the screen gets wide side margins.
constexpr double kWideScreen = 2;
constexpr double kWideMargin = 150;
constexpr double kNarrowMargin = 100;
constexpr double kMillimetresPerInch = 25.4;

Ref<Stage> measuredStage;
Ref<Sprite> displayRoot;

const auto kMembers = defineStatics("tooles.Util")
                          .staticProperty("root", root)
                          .staticProperty("stage", stage)
                          .staticFunction("getCurrOS", getCurrOS)
                          .staticFunction("isOnPC", isOnPC)
                          .staticFunction("mmToPixels", mmToPixels);

// A stage of 2400 × 1080 gives `powerScale` 1080 / 1536 = 0.703 and a ratio of 2.22, which is
// wide: the talk padding becomes 150 × 0.703 = 105.47 and `uiPaddingX` 105. On a narrower screen
// `uiPaddingX` keeps the value it had.
void measure(const Stage& stage) {
    if (isNaN(stageH)) {
        stageW = stage.stageWidth();
        stageH = stage.stageHeight();
        if (isRotationRoot) std::swap(stageW, stageH);
    }
    if (isNaN(powerScale)) powerScale = stageH / kDesignHeight;

    const bool isWide = stageW / stageH >= kWideScreen;
    TalkBubbleLogic::paddingX = (isWide ? kWideMargin : kNarrowMargin) * powerScale;
    if (isWide) uiPaddingX = toInt(TalkBubbleLogic::paddingX);
}

}  // namespace

Ref<Sprite> root() {
    if (displayRoot) return displayRoot;
    const auto screen = Screen::current();
    return screen ? screen->stage() : nullptr;
}

Ref<Stage> stage() {
    return measuredStage;
}

void setStage(const Ref<Stage>& stage, const Ref<Sprite>& root) {
    // A repeated stage returns here, so a new `root` passed along with it is not taken over.
    if (!stage || stage == measuredStage) return;

    guard("setStageErr:", [] {
        // The presence of the entry is what counts; its value is not read.
        if (LocalStore::open("config")->data().has("isAutoSkip")) ZClip::isAutoSkip = false;
    });
    measuredStage = stage;
    if (root) displayRoot = root;
    measure(*stage);
    DrawLogic::getInstance()->start();
}

std::string_view getCurrOS() {
    return System::currentOS();
}

bool isOnPC() {
    const std::string_view os = getCurrOS();
    return os == "windows" || os == "mac os";
}

uint32_t mmToPixels(double mm) {
    // At 160 dpi, 25.4 mm gives 160 pixels.
    return toUint(roundHalfUp(System::screenDpi() * mm / kMillimetresPerInch));
}

}  // namespace quorin::Util
