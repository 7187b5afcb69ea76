#include "game/ui/RoundSkillIco.h"

#include "game/ui/ZFightUI.h"

namespace quorin {

// No part of the game makes round buttons: only their switch is in use, and it drives the HUD's own.

void RoundSkillIco::show(bool isForceShow) {
    if (forceHidden && !isForceShow) return;
    forceHidden = false;
    isShow_ = true;
    if (const auto hud = ZFightUI::instance) hud->showDefaultSkillIco();
}

void RoundSkillIco::hidden(bool isForceHidden) {
    isShow_ = false;
    forceHidden = isForceHidden;
    if (const auto hud = ZFightUI::instance) hud->hiddenDefaultSkillIco();
}

void RoundSkillIco::dispose() {}

}  // namespace quorin
