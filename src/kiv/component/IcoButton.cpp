/*
 * Shows a clip named by a data row as a button, fades it in over half a second and turns a click
 * into a jump. construct wires the click listener, clickHandle picks between the stage select
 * plugin and the script parser, and dispose stops the fade before it lets go of the clip.
 */
#include "kiv/component/IcoButton.h"

#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/story/StoryLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

constexpr double kFadeSeconds = 0.5;
/// The target that opens the stage select screen of the current scene.
constexpr std::string_view kStageSelect = "副本";

const auto kMembers = defineClass<IcoButton, Sprite>("kiv.component.IcoButton").field("o", &IcoButton::o);

}  // namespace

void IcoButton::construct(const Value& row) {
    o = row;
    zm = addNew<ZClip>(Value(row["model"].str()));
    const Rect box = zm->bounds();
    // With the pivot at the middle of its bounds, the clip at (0, 0) lies centred on the button's
    // own origin.
    zm->setPivot(box.x + box.width / 2, box.y + box.height / 2);
    zm->setPosition(0, 0);
    zm->setTouchable(true);
    setTouchable(true);
    name = row.opt("name").str() + "_btn_弹动";
    ButtonLogic::formatButtonLogic(Ref<DisplayObject>(this));
    addEventListener(ButtonLogic::EVENT_CLICK, bind(&IcoButton::clickHandle));
    setAlpha(0);
    t = Tween::to(Value(this), kFadeSeconds, {{"alpha", 1}});
}

void IcoButton::clickHandle(const Event&) {
    if (StoryLogic::instance && StoryLogic::instance->checkIsHold()) return;
    const Value to = o.opt("to");
    // Without that plugin this target goes to the parser below, like the others.
    if (to.equalsText(kStageSelect) && Util::plugin("showStageSelect")) {
        Util::callPlugin("showStageSelect");
        return;
    }
    ShowCurrScriptLogic::getInstance()->parse({}, to.maybeText());
}

void IcoButton::dispose() {
    Tween::cancel(t);
    if (zm) zm->dispose();
    zm = nullptr;
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
