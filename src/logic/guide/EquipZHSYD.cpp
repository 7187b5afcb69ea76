/*
 * Teaches equipping a partner through two final taps: a hit at step 3 equips and moves the pointer
 * to the bag's close button, and a hit at step 4 ends the guide.
 */
#include "logic/guide/EquipZHSYD.h"

#include "ui/book/Handbook.h"

namespace quorin {
namespace {

constexpr std::string_view kIconText = "点击要装备的伙伴";
constexpr std::string_view kEquipText = "点击这里把伙伴装备上";
constexpr std::string_view kCloseText = "点击这里";

constexpr int kEquip = 3;
constexpr int kClose = 4;

}  // namespace

std::string_view EquipZHSYD::iconText() const {
    return kIconText;
}

std::string_view EquipZHSYD::pageButton() const {
    return "装备_btn_弹动";
}

void EquipZHSYD::pageStep() {
    point(kRightBubble, kEquipText, false);
}

void EquipZHSYD::laterHit() {
    if (index == kEquip) {
        forgetStep();
        // The partner takes the partner slot, and the book closes.
        if (Handbook::instance) Handbook::instance->equip();
        // Assigned after forgetStep, which nulls clickD, and before point, which gives up without
        // a target.
        clickD = bagCloseButton();
        index = kClose;
        return point(kRightBubble, kCloseText, true);
    }
    if (index == kClose) finish();
}

}  // namespace quorin
