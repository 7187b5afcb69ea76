#pragma once

#include "logic/guide/ContractBookGuide.h"

namespace quorin {

/// "Zhuangbei zhaohuanshou yindao": the guide to taking a partner into fights: bag, contract book, the
/// partner, its equip button, and the bag's close.
class EquipZHSYD : public ContractBookGuide {
private:
    bool opensBagFirst() const override { return true; }
    std::string_view iconText() const override;
    std::string_view pageButton() const override;
    void pageStep() override;
    void laterHit() override;
};

}  // namespace quorin
