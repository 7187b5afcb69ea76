#pragma once

#include "game/ui/ZFightUI.h"

namespace quorin {

/// The fight HUD that the game makes: the dodge button shows the dodge's cool-down, the four skill buttons
/// carry the skills in the slots that the player chose, the temporary button a skill without a slot, and
/// the item buttons really use items, counted for the fight and followed by a cool-down.
class ZFightUI2 : public ZFightUI {
public:
    void showDefaultSkillIco() override;
    void addSkillIco(const Value& o) override;
    void useItem(const Value& o) override;
    Value getUseItemObj(const Value& id) override;
    void dispose() override;

    const Ref<ZClip>& tmpSkillButton() const { return tmpSkillBtn; }
    const std::vector<Ref<ZClip>>& skillButtons() const { return skillBtnV; }
    const Ref<ZClip>& dodgeButton() const { return shanbi; }

protected:
    void loadRet(const Value& libObj, const Value& cs) override;
    void touchPointHandle(bool isBegin, Point p) override;

private:
    void skillTouch(bool isBegin, Point p);
    void pressSkillButton(const Ref<ZClip>& button);
    void releasePressed();

    Ref<ZClip> pTouchDown_;
    int releaseTimer_ = 0;
};

}  // namespace quorin
