/*
 * Turns a press on one of the item popup's buttons into a sale, an equip, a use, a take-off or a
 * purchase. The button's name picks the action, which reads the record `o_` and the count and
 * prices kept by the popup, and asks RoleInfo to change the player's state. A sale first waits for
 * the player's answer. A purchase or a take-off calls `close()` before it is finished, so `o_`,
 * `count_` and `buyRet_` have to survive closing.
 */
#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "kiv/UITips.h"
#include "kiv/mail/UIShowBook.h"
#include "logic/rules/Presentation.h"
#include "runtime/Guard.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr std::string_view kFoodType = "5";

/// Items of these types go into the fight bag as soon as they are bought.
bool isFightBagItem(std::string_view id) {
    const Value type = RoleInfo::getInstance()->prop.opt(id).opt("type");
    // The match is exact: type 4.1 passes but 4.2 would not, so a further type has to be added
    // here.
    return type.equals(Value(4)) || type.equals(Value(4.1));
}

/// The sale screen shows no purse, so the gold that a sale brings is told.
void tellSale(std::string_view what, int64_t gold) {
    Util::showTip(fmt::format("卖出了{}，得到{}金币", what, gold));
}

}  // namespace

// The names have to match the layout's buttons letter for letter; an unknown name falls through
// and does nothing.
void UITips::clickHandle(const Value& button) {
    const std::string name = button.str();
    if (name == "卖出_btn_弹动") return sell();
    if (name == "装备_btn_弹动") return equip();
    if (name == "使用_btn_弹动") return use();
    if (name == "卸下_btn_弹动") return takeOff();
    if (name == "money_btn_弹动") return buyWithGold();
    if (name == "diamond_btn_弹动") return buyWithDiamonds();
}

void UITips::sell() {
    const auto role = RoleInfo::getInstance();
    const Ref<UITips> self = this;
    if (o_.opt("num").isPresent()) {
        // Count and total are fixed before the question, so the count sold is the one it named,
        // even if the counter moves meanwhile. A price of 30 and a count of 4 give 120, widened to
        // 64 bits before multiplying.
        const int count = count_;
        const int64_t total = static_cast<int64_t>(salePrice_) * count;
        const std::string name = row_.opt("name").str();
        const std::string question = fmt::format("是否要卖出{}个“{}”?", count, name);
        // `self` keeps the popup alive until the answer comes. A cancel leaves it open, while OK
        // closes it even when RoleInfo turns the sale down.
        ZAlert::show(question, ZAlert::OK | ZAlert::CANCEL, Function([self, count, total, name](int answer) {
                         if (answer != ZAlert::OK) return;
                         if (RoleInfo::getInstance()->sellItem(self->o_["itemId"].str(), count,
                                                               static_cast<double>(total)) == RoleInfo::kDone)
                             tellSale(fmt::format("{}个“{}”", count, name), total);
                         self->close();
                     }));
        return;
    }
    // `equipId` is tried first, then `id`. The entry found only supplies the name for the
    // question; the sale itself goes by `id`.
    Value named = role->wuqi().opt(o_.opt("equipId").toKey());
    if (named.isAbsent()) named = role->wuqi().opt(o_.opt("id").toKey());
    const std::string name = named.opt("name").str();
    const std::string question = fmt::format("是否要卖出“{}”?", name);
    const int price = salePrice_;
    ZAlert::show(question, ZAlert::OK | ZAlert::CANCEL, Function([self, price, name](int answer) {
                     if (answer != ZAlert::OK) return;
                     if (self->o_.opt("id").isPresent() &&
                         RoleInfo::getInstance()->sellEquip(self->o_["id"].str(), price) == RoleInfo::kDone)
                         tellSale(fmt::format("“{}”", name), price);
                     self->close();
                 }));
}

void UITips::equip() {
    const auto role = RoleInfo::getInstance();
    if (o_.opt("itemId").isPresent()) {
        role->setEquipItem(o_["itemId"].str());
        return close();
    }
    const int result = role->setEquip(o_.opt("id").str());
    if (result == RoleInfo::kDone) return close();
    ZAlert::show(result == RoleInfo::kLevelTooLow ? "人物等级不够，不能装备:(" : "装备失败:(",
                 ZAlert::CANCEL);
}

// The first way that fits wins: the `useLogic` hook, then the item's script, then its book, and
// last the plain `useItem`. The book branch is the one that does not call `close()`.
void UITips::use() {
    if (GameUtil::useLogic) {
        const double price = Value(findChild<ZTextField>(part("售价"), "num_txt")
                                       ? findChild<ZTextField>(part("售价"), "num_txt")->text()
                                       : "")
                                 .toNumber();
        // A hook that takes only the item and the count does without the price.
        const Function useLogic = GameUtil::useLogic;
        const Value arguments[] = {o_, count_, price};
        guardQuietly([&] { applyFitting(useLogic, {arguments, Args(arguments, 2)}); });
        return close();
    }
    const auto role = RoleInfo::getInstance();
    const Value item = role->prop.opt(o_.opt("itemId").toKey());
    if (item.opt("script").isPresent()) {
        guardQuietly([&] { Util::callPlugin(item["script"].toKey()); });
        return close();
    }
    if (item.opt("contentId").isPresent()) {
        UIShowBook::getInstance()->show(item["contentId"]);
        return;
    }
    if (o_.opt("itemId").isPresent()) role->useItem(o_["itemId"].str());
    close();
}

void UITips::takeOff() {
    close();
    // With a `position` the change goes through `setEquip`; without one it is left to the opener,
    // through `buyRet_`.
    if (o_.opt("position").isPresent()) {
        RoleInfo::getInstance()->setEquip("", o_["position"].toInt());
        return;
    }
    if (buyRet_) guardQuietly([&] { buyRet_(); });
}

void UITips::intoFightBag(std::string_view id, int result) const {
    if (result == RoleInfo::kDone && isFightBagItem(id)) RoleInfo::getInstance()->setEquipItem(id);
}

void UITips::buyWithGold() {
    const auto role = RoleInfo::getInstance();
    const int64_t total = static_cast<int64_t>(unitBuyPrice_) * count_;
    if (total > role->gold()) return Util::showTip("对不起，您的现金好像不够啊~");
    if (!hasMaterials_) return Util::showTip("对不起，您的素材好像不够~");

    bool isHandled = false;
    // A truthy answer means the hook has dealt with the purchase, so `result` stays kRefused and
    // `bought()` still runs. A hook that throws leaves `isHandled` false, and the normal purchase
    // goes on.
    if (const Function hook = Util::plugin("buyLogic"))
        guardQuietly([&] { isHandled = hook(o_, static_cast<double>(total)).truthy(); });
    int result = RoleInfo::kRefused;
    if (!isHandled) {
        const std::string id = o_.opt("id").str();
        if (o_.opt("position").isPresent()) {
            result = role->buyEquip(id, o_.opt("info"), static_cast<double>(total));
        } else {
            result = role->buyItem(id, count_, static_cast<double>(total));
            intoFightBag(id, result);
        }
    }
    close();
    if (isHandled || result == RoleInfo::kDone) bought();
}

void UITips::buyWithDiamonds() {
    const auto role = RoleInfo::getInstance();
    const bool isFood = o_.opt("data").opt("type").equalsText(kFoodType);
    // A meal is eaten once, so it is paid once.
    if (isFood) count_ = 1;
    // Has to follow the reset of `count_`: at a unit price of 5 and a count of 3, food costs 5,
    // not 15, and `bought()` then reports 1.
    const int64_t total = static_cast<int64_t>(unitBuyPrice_) * count_;
    if (total > role->diamond()) {
        ZAlert::show("对不起，您的钻石好像不够啊~", ZAlert::CANCEL);
        return;
    }
    const std::string id = o_.opt("id").str();
    int result = RoleInfo::kRefused;
    if (isFood) {
        result = role->eatFood(id, static_cast<double>(total), true);
    } else if (o_.opt("num").isAbsent()) {
        result = role->buyEquip(id, o_.opt("info"), static_cast<double>(total), true);
    } else {
        result = role->buyItem(id, count_, static_cast<double>(total), true);
        intoFightBag(id, result);
    }
    close();
    if (result == RoleInfo::kDone) bought();
}

void UITips::bought() {
    // The popup is closed by now, so a callback that opens it again does not have it closed by
    // this purchase.
    if (buyRet_) guardQuietly([&] { buyRet_(count_); });
}

}  // namespace quorin
