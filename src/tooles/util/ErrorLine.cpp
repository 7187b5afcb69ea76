#include "tooles/util/ErrorLine.h"

#include "game/text/ZTextField.h"
#include "platform/display/Screen.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UserId.h"

namespace quorin::Util {
namespace {

constexpr double kFontSize = 60;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kKeepOnTopMs = 500;

Ref<ZTextField> errorLine;
/// What a tap copies. The line itself stops growing once it fills the screen.
std::string wholeText;
// On the wall clock, so that it also runs during a pause.
Timer::Id keepOnTop = 0;

const auto kMembers = defineStatics("tooles.Util").staticFunction("showErrToStage", showErrToStage);

std::string resourceVersion() {
    std::string version;
    if (readTmpLogic) guardQuietly([&] { version = readTmpLogic("version").str(); });
    return version;
}

void errorTouchHandle(const TouchEvent& event) {
    if (!errorLine || !event.getTouch(errorLine, TouchPhase::began)) return;
    if (guard("setClipboardErr:", [] { Clipboard::setText(wholeText); })) {
        showTip("已经复制错误信息到剪贴板，可以粘贴反馈给开发者啦！");
    }
}

void errorTFToTop() {
    if (errorLine && errorLine->stage()) {
        root()->addChild(errorLine);
    } else {
        errorLine = nullptr;
        Timer::clear(keepOnTop);
    }
}

Ref<ZTextField> makeLine(std::string_view tip) {
    wholeText = fmt::format("版本号:{};用户ID:{};{}", resourceVersion(), getUserID(), tip);
    auto line = make<ZTextField>(wholeText, toInt(kFontSize * powerScale), kWhite, stageW, true);
    line->setTouchable(true);
    line->addEventListener(TouchEvent::TOUCH, errorTouchHandle);
    return line;
}

}  // namespace

void showErrToStage(std::string_view tip) {
    if (!Screen::current()) return;

    if (errorLine && !errorLine->stage()) guardQuietly([] { std::exchange(errorLine, nullptr)->dispose(); });
    if (errorLine) {
        wholeText.append(";").append(tip);
        // Every change paints the whole text anew, which for a fault that repeats would freeze the game.
        if (errorLine->height() < stageH) errorLine->setText(wholeText);
    } else {
        errorLine = makeLine(tip);
    }
    root()->addChild(errorLine);

    Timer::clear(keepOnTop);
    keepOnTop = Timer::setInterval(errorTFToTop, kKeepOnTopMs);
    Log::debug(tip, Log::ERROR);
}

}  // namespace quorin::Util
