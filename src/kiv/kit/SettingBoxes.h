#pragma once

#include "runtime/Ref.h"

namespace quorin {
class ZUI;
}  // namespace quorin

/// The switches of the game's settings as the pause screen and the settings screen show them.
namespace quorin::kit {

/// Each check box of the layout that stands for a setting ("sound_btnCB", "light_btnCB", "lizi_btnCB",
/// "effect_btnCB", "hodlib_btnCB", "shake_btnCB", "switchCtrl_btnCB", "roundCtrl_btnCB", "ctrl_btnCB") shows
/// that setting's present value and changes it when touched. The two pad boxes act as one pair. A box the
/// layout lacks is left out.
void bindSettingBoxes(const Ref<ZUI>& ui);
/// The text field "用户ID_txt": the user id, which a tap copies to the clipboard.
void bindUserId(const Ref<ZUI>& ui);

}  // namespace quorin::kit
