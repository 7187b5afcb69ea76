/*
 * Moves a clip in from beyond the left edge with the main mission's name and comment on it, and
 * back out. The clip's own obj tells which mission it shows, so calling show() again for the same
 * mission works as a switch. Both directions share the one static tween t, each cancelling the
 * other's, and a stage turn runs dispose().
 */
#include "kiv/mission/ShowMissionIcoCont.h"

#include <cmath>

#include "game/text/ZTextField.h"
#include "logic/mission/MissionLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

constexpr double kSlideSeconds = 0.3;
/// Below the comment, inside the background.
constexpr double kBottomMargin = 25;

Value disposeFunction() {
    // One static handle, so that dispose() unregisters the very function that show() and hidden()
    // registered.
    static const Function handle(&ShowMissionIcoCont::dispose);
    return handle;
}

}  // namespace

double ShowMissionIcoCont::srcX = kNaN;
Ref<Tween> ShowMissionIcoCont::t;

void ShowMissionIcoCont::show(const Ref<ZClip>& zm) {
    const Value mo = MissionLogic::getInstance()->getMainMission();
    if (mo.isAbsent() || zm->obj.same(mo)) return hidden(zm);

    // Read once, before the clip is moved off to -width; a later reading could catch it in
    // mid-slide.
    if (std::isnan(srcX)) srcX = zm->x();
    zm->setTouchable(true);
    zm->setX(-zm->width());
    zm->setVisible(true);
    zm->setAlpha(0);
    zm->obj = mo;
    const auto name = zm->getChildByName("name_txt").as<ZTextField>();
    if (name) {
        name->isAutoSize = true;
        name->setText(mo.opt("name"));
    }
    const auto tip = zm->getChildByName("tip_txt").as<ZTextField>();
    if (tip) tip->setText(mo.opt("comment").isAbsent() ? Value("") : mo["comment"]);
    // Measured after the comment is set, since its height follows the text: y 60 and height 80
    // give 60 + 80 + 25 = 165.
    if (const auto bg = zm->getChildByName("bg"); bg && tip) {
        bg->setHeight(tip->y() + tip->height() + kBottomMargin);
    }
    Tween::cancel(t);
    t = Tween::to(Value(zm), kSlideSeconds, {{"x", srcX}, {"alpha", 1}}, {.transition = "easeOut"});
    Util::addTurnStageDispose(disposeFunction());
}

void ShowMissionIcoCont::hidden(const Ref<ZClip>& zm) {
    // Cleared as the slide begins, so a show() during it brings the mission in again.
    zm->obj = nullptr;
    Tween::cancel(t);
    t = Tween::to(Value(zm), kSlideSeconds, {{"x", 0}, {"alpha", 0}}, {.transition = "easeIn"});
    zm->setTouchable(false);
    Util::addTurnStageDispose(disposeFunction());
}

void ShowMissionIcoCont::dispose() {
    Tween::cancel(t);
    Util::removeTurnStageDispose(disposeFunction());
}

}  // namespace quorin
