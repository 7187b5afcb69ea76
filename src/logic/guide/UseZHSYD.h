#pragma once

#include "logic/guide/ContractBookGuide.h"

namespace quorin {

/// "Zhaohuanshou daoju shiyong yindao": the guide to feeding a partner: bag, contract book, the partner, its
/// use button, the experience item, its count raised to all the player holds, use, and the two closes. It
/// hands out five small experience potions to a player who has none.
class UseZHSYD : public ContractBookGuide {
public:
    static constexpr std::string_view kItem = "经验小";

    /// The item popup while the guide works on it.
    Value uiTips;

private:
    void prepare() override;
    bool opensBagFirst() const override { return false; }
    std::string_view iconText() const override;
    std::string_view pageButton() const override;
    void pageStep() override;
    void laterHit() override;
    void itemCell(const Ref<DisplayObject>& cell) override;
    void openPopup();
    void popupOnStage();
    void plusStep();
    void countFull();
    /// While the count is raised, a tap on the popup's use button uses the count chosen.
    void touchHandle(const TouchEvent& event) override;
    void dispose() override;

    bool isPopupAwaited_ = false;
};

}  // namespace quorin
