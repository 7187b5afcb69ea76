/*
 * Sells fixed goods from built-in tables, one tile for each entry. construct() copies the entry
 * that a section and a 1-based index pick, then draw() fills the clip. A touch leads to click(),
 * which sends a recharge tile straight to order() and the server, while gold and item tiles ask
 * first and are settled in confirmRet(). Daily uses live in SaveLogic under a key made of section
 * and index, so they outlast the tile. draw() reads them back and must follow whatever changes
 * them.
 */
#include "kiv/shop/DiamondBuyItem.h"

#include <array>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "logic/rules/Payment.h"
#include "logic/session/GameConnect.h"
#include "movie/clip/ZClip.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/input/Touch.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Time.h"
#include "ui/ZAlert.h"
#include "ui/ZMaskLoading.h"

namespace quorin {
namespace {

// draw() repeats this figure in its subtitle text, so the two must change together.
constexpr int kDailyUses = 3;
constexpr std::string_view kDayStart = "1";
constexpr double kDayHours = 24;
constexpr std::string_view kShopLibrary = "商城界面";

// An empty `itemId` marks goods whose title construct() builds from the amount and whose icon
// comes from the shop library. A tint of 0xFFFFFF leaves the icon uncoloured.
struct Fixed {
    double price;
    int amount;
    const char* title;
    const char* itemId;
    const char* icon;
    uint32_t tint;
};

constexpr std::array kRecharge{
    Fixed{0.01, 60, "", "", "钻石02", 0xFFFFFF},
    Fixed{30, 300, "", "", "钻石03", 0xFFFFFF},
    Fixed{68, 680, "", "", "钻石04", 0xFFFFFF},
    Fixed{128, 1280, "", "", "钻石05", 0xFFFFFF},
};
constexpr std::array kGold{
    Fixed{10, 1000, "", "", "金币01", 0xFFFFFF},
    Fixed{30, 3000, "", "", "金币02", 0xFFFFFF},
    Fixed{100, 10000, "", "", "金币03", 0xFFFFFF},
};
constexpr std::array kItems{
    Fixed{5, 1, "小经验药剂", "经验小", "D_ZH_03_01", 0xFFFFFF},
    Fixed{20, 1, "大经验药剂", "经验大", "D_ZH_03_45", 0xFFFFFF},
    Fixed{20, 1, "虎之魂", "虎之魂", "灵魂碎片", 0x2DDCDA},
    // The phoenix soul is kept under the id 鬼之魂, the one that the dark mage takes.
    Fixed{50, 1, "凤之魂", "鬼之魂", "灵魂碎片", 0xEE2EDE},
    Fixed{100, 1, "龙之魂", "龙之魂", "灵魂碎片", 0xEEA92E},
};

// The index counts from 1: the third gold tile reads table[2], 10000 gold for 100 diamonds, and
// index 4 gives null. The tables are static, so the pointer stays valid.
const Fixed* fixedOf(std::string_view section, int index) {
    const auto pick = [&](const auto& table) -> const Fixed* {
        return index >= 1 && index <= static_cast<int>(table.size()) ? &table[index - 1] : nullptr;
    };
    if (section == "充值") return pick(kRecharge);
    if (section == "金币") return pick(kGold);
    if (section == "道具") return pick(kItems);
    return nullptr;
}

// order() also sends this text as the product id, so another number format would change the id as
// well as the label.
std::string priceText(double price) {
    return Value(price).toText();
}

}  // namespace

// The count comes from the same tables that fixedOf() reads, so indexes 1 to countOf() have goods.
int DiamondBuyItem::countOf(std::string_view section) {
    if (section == "充值") return static_cast<int>(kRecharge.size());
    if (section == "金币") return static_cast<int>(kGold.size());
    if (section == "道具") return static_cast<int>(kItems.size());
    return 0;
}

void DiamondBuyItem::construct(const Value& section, int index, const Value& libName) {
    section_ = section.str();
    index_ = index;
    // For an unknown section or index the goods keep their defaults, and the empty icon makes
    // click() ignore the tile.
    if (const Fixed* fixed = fixedOf(section_, index_)) {
        goods_ = {fixed->price, fixed->amount, fixed->title, fixed->itemId, fixed->icon, fixed->tint};
        if (isRecharge())
            goods_.title = std::to_string(goods_.amount) + "钻石";
        else if (section_ == "金币")
            goods_.title = std::to_string(goods_.amount) + "金币";
    }
    zm_ = make<ZClip>(libName.str(), "item");
    addChild(zm_);
    // The clip is what a touch finds; the cell hears it.
    zm_->setTouchable(true);
    addEventListener(TouchEvent::TOUCH, bind(&DiamondBuyItem::touchHandle));
    draw();
}

double DiamondBuyItem::width() const {
    return zm_ ? zm_->width() : 0;
}

double DiamondBuyItem::height() const {
    return zm_ ? zm_->height() : 0;
}

// A missing record means that nothing was used yet. An expired one is removed here, so this const
// method can write to the store. At the exact moment of `timeout` the record counts as expired, as
// it does in spendUse().
int DiamondBuyItem::usesLeft() const {
    if (isRecharge()) return 1;
    const auto store = SaveLogic::getInstance();
    const Value record = store->getObject(Key(recordKey()));
    if (!record.isRecord()) return kDailyUses;
    if (record.opt("timeout").toNumber() > Util::timestamp()) return record.opt("num").toInt();
    store->saveObject(Key(recordKey()), nullptr);
    return kDailyUses;
}

void DiamondBuyItem::draw() {
    if (const auto back = findChild<Sprite>(zm_, "背景")) {
        const std::string shown = isRecharge() ? "人民币背景" : "钻石背景";
        for (const auto& child : back->children()) child->setVisible(child->name == shown);
    }
    // The touch state and the filter are set both ways at each draw, so a spent tile comes back
    // once its record has expired and it is drawn again.
    const int left = usesLeft();
    const bool isSpent = !isRecharge() && left <= 0;
    setTouchable(!isSpent);
    if (isSpent) {
        if (!grey_) grey_ = make<ColorMatrixFilter>();
        // The filter is kept between draws, and the reset lets each draw start from the same
        // state.
        grey_->reset();
        grey_->adjustSaturation(-1);
        zm_->setFilter(grey_);
    } else {
        zm_->setFilter(nullptr);
    }
    setChildText(zm_, "副标题_txt",
                 Value(isRecharge() ? std::string("每日1次") : "每日" + std::to_string(left) + "/3次"));

    // The icon is made on the first draw and found by its name later, so the redraw after a
    // purchase does not stack a second one.
    if (!findChild(zm_, "ico")) {
        const Rect area = areaRect(zm_->getCurrAreaById(Value("图标")));
        const auto icon = make<DisplayLoading>();
        icon->name = "ico";
        icon->autoScaleType = DisplayLoading::kFillLongerSide;
        icon->setX(area.x);
        icon->setY(area.y);
        icon->setSize(area.width, area.height);
        if (goods_.tint != 0xFFFFFF) icon->setColor(goods_.tint);
        zm_->addChild(icon);
        if (goods_.itemId.empty())
            icon->showLib(kShopLibrary, "res/ui", goods_.icon);
        else
            icon->showLib(goods_.icon, "res/prop");
    }
    if (const auto price = findChild<ZTextField>(zm_, "num_txt")) {
        price->isAnimationNum = false;
        price->setText(Value(priceText(goods_.price)));
    }
    setChildText(zm_, "标题_txt", Value(goods_.title));
}

void DiamondBuyItem::touchHandle(const TouchEvent& event) {
    if (event.getTouch(Ref<DisplayObject>(this), TouchPhase::began)) click();
}

void DiamondBuyItem::click() {
    if (isDispose_ || !touchable() || goods_.icon.empty()) return;
    if (isRecharge()) return order();
    // This is an early notice only. The balance can change while the alert is open, so
    // confirmRet() relies on the result of modifyDiamond().
    if (RoleInfo::getInstance()->diamond() < goods_.price) {
        ZAlert::show(Value("您身上的钻石好像不够呢！"), ZAlert::OK);
        return;
    }
    const std::string what =
        section_ == "金币" ? std::to_string(goods_.amount) + "金币" : "道具:" + goods_.title;
    ZAlert::show(Value("是否要用" + priceText(goods_.price) + "钻石换取" + what + "？"),
                 ZAlert::OK | ZAlert::CANCEL, bind(&DiamondBuyItem::confirmRet));
}

// The answer can come after the tile was disposed, and then nothing is paid or granted. Payment
// goes first: if modifyDiamond() refuses, the method returns before any goods are given or a use
// is counted.
void DiamondBuyItem::confirmRet(int type) {
    if (type != ZAlert::OK || isDispose_) return;
    const auto role = RoleInfo::getInstance();
    // Gold and item prices are whole numbers, so nothing is lost here. The recharge price of 0.01
    // would become 0, but click() sends those tiles to order().
    const int price = toInt(goods_.price);
    if (section_ == "金币") {
        if (!role->modifyDiamond(-price, true, "钻石兑换金币")) return;
        role->modifyGold(goods_.amount, true, "钻石兑换金币");
    } else {
        if (!role->modifyDiamond(-price, true, "钻石购买道具:" + goods_.title)) return;
        role->buyItem(goods_.itemId, 1, 0);
    }
    // The use is stored before the redraw, because draw() reads the count from the store. After
    // the third use it finds 0 and greys the tile.
    spendUse();
    draw();
}

// The first use writes a record with 3 and lowers it to 2. Later uses keep its `timeout`, so
// buying again does not extend the period, and a use after expiry starts again from 3.
void DiamondBuyItem::spendUse() {
    const auto store = SaveLogic::getInstance();
    Value record = store->getObject(Key(recordKey()));
    if (!record.isRecord() || record.opt("timeout").toNumber() <= Util::timestamp())
        record = Value::record({{"timeout", Util::getTimeout(kDayStart, kDayHours)}, {"num", kDailyUses}});
    record.set("num", record.opt("num").toInt() - 1);
    store->saveObject(Key(recordKey()), record);
}

void DiamondBuyItem::order() {
    const auto role = RoleInfo::getInstance();
    const double price = goods_.price;
    const std::string productId = priceText(price);
    const std::string name = "购买" + std::to_string(goods_.amount) + "个钻石";
    const Value request = Value::record(
        {{"type", "addOrder"},
         {"amount", price},
         {"info", Value::record({{"amount", price}, {"roleId", role->roleId()}, {"productId", productId}})},
         {"forceSendToServer", true}});
    ZMaskLoading::getInstance()->show({}, std::string("正在从服务器获取订单..."));
    // The reply may come after the tile and the screen have gone: it holds copies only.
    GameConnect::getInstance()->send(
        request, Function([price, productId, name](const Value& reply, const Value&, const Value& sent) {
            // The mask closes before the reply is examined, so a reply without an order id does
            // not leave it over the screen.
            ZMaskLoading::getInstance()->close();
            if (reply.opt("orderId").isAbsent()) {
                Util::showTip("<font color='#ff0000'>获取订单号异常:(</font>");
                return;
            }
            GameUtil::payLogic(price, reply.opt("orderId").str(), reply.opt("reUrl").str(), name, productId,
                               0, sent);
        }));
}

// The flag is set first, so a repeated call returns at once and click() and confirmRet() do
// nothing from here on.
void DiamondBuyItem::dispose() {
    if (isDispose_) return;
    isDispose_ = true;
    removeEventListener(TouchEvent::TOUCH, bind(&DiamondBuyItem::touchHandle));
    if (zm_) zm_->dispose();
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
