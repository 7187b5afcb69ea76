/*
 * Fills one shop cell from a saved entry and keeps count of what is bought from it.
 * setContentObj() completes the entry from its shop row, subtracts the units already bought, reads
 * the goods' table and then shows icon, price and marks; an entry that fails the row or the unit
 * step is replaced by a draw from its own pool. A tap gives the record to the uiTips plugin, which
 * reports through buyRet(). Counts and replacements go to the owner's saved data, so shelf and
 * save stay in step.
 */
#include "kiv/shop/BuyItem.h"

#include <cmath>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "kiv/shop/ShopDraw.h"
#include "kiv/shop/UIShowBuy.h"
#include "kiv/shop/UIShowBuyLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kRecolourMs = 500;
constexpr double kLevelPriceFactor = 30;
constexpr int kDefaultNum = 99;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Decides whether a cell that has sold out draws again from its pool or stays empty.
bool redraws(const Value& buyType) {
    return shop::isCyclic(buyType) || buyType.equals(Value(1));
}

}  // namespace

void BuyItem::construct(const Value& libName, UIShowBuy* owner) {
    owner_ = owner;
    zm_ = make<ZClip>(libName.str(), "BackItem");
    addChild(zm_);
    // The clip is what a touch finds; the cell hears it.
    zm_->setTouchable(true);
    addEventListener(TouchEvent::TOUCH, bind(&BuyItem::touchHandle));
    init();
}

double BuyItem::width() const {
    return zm_ ? zm_->width() : 0;
}

double BuyItem::height() const {
    return zm_ ? zm_->height() : 0;
}

// Returns the cell to its blank state before every fill and after a sell-out. With obj_ empty, a
// tap, a late recolouring and a late purchase answer all do nothing.
void BuyItem::init() {
    for (const char* name : {"money", "lv_txt", "属性", "品质", "money_txt", "gold"}) {
        if (const auto child = findChild(zm_, name)) child->setVisible(false);
    }
    setTouchable(false);
    if (icon_) icon_->dispose();
    icon_ = nullptr;
    listenToRole(false);
    obj_ = Value();
    unitsLeft_ = kNaN;
}

Value BuyItem::candidates() const {
    // The shop rows are keyed by cell number as text, so cell 3 reads the key "3"; without an
    // owner there are no rows.
    return owner_ ? owner_->getCurrJobj().opt(Key(std::to_string(boxID))) : Value();
}

bool BuyItem::isEquipmentShop(const Value& record) const {
    return (owner_ && owner_->type.equalsText("1")) || record.opt("type").equals(Value(1));
}

// Draws one entry from the rows and returns it for the caller to save, or null when nothing could
// be drawn. isSetContent decides whether it is also shown.
Value BuyItem::setContentArr(const Value& rows, bool isSetContent) {
    const Value drawn = UIShowBuyLogic::drawCell(rows, candidates(), owner_ ? owner_->type : Value(),
                                                 /*setsDefaultNum=*/false);
    if (drawn.isAbsent()) {
        unitsLeft_ = kNaN;
        return nullptr;
    }
    if (isSetContent) setContentObj(drawn);
    return drawn;
}

void BuyItem::redrawFromPool(const Value& record) {
    const Value pool = record.opt("arr");
    init();
    // Without a pool the cell stays blank and the save is left alone; a pool that yields nothing,
    // in contrast, saves null for this cell.
    if (!pool.isList() || pool.size() == 0) return;
    const Value drawn = setContentArr(pool, true);
    if (owner_)
        owner_->modifySaveObj("b_" + std::to_string(boxID),
                              drawn.isPresent() ? reduced(drawn) : Value(nullptr));
}

// A saved entry is completed from its shop row, counted against what was bought, given its goods' record,
// and shown: the icon, the price, and for equipment the level, quality and element.

void BuyItem::setContentObj(const Value& saved) {
    init();
    // Works on a copy, so the fields added below do not leak into the saved entry.
    const Value record = saved.shallowCopy();
    if (!completeFromRow(record) || !shop::passes(record)) return redrawFromPool(record);
    if (!countUnits(record)) return redrawFromPool(record);
    // Goods missing from the table leave the cell blank, with no redraw.
    if (!readGoods(record)) return;
    // Set only after every check has passed, yet before showPrice(), because colourPrice() does
    // nothing while obj_ is empty.
    obj_ = record;

    const auto attributes = findChild(zm_, "属性");
    showIcon(record, attributes);
    showPrice();
    if (record.opt("info").isPresent()) showInfo(record, attributes);
    listenToRole(true);
    setTouchable(true);
}

bool BuyItem::completeFromRow(const Value& record) {
    const Value rows = candidates();
    bool isComplete = false;
    for (const Value& row : rows.items()) {
        if (!shop::sameRow(record, row)) continue;
        for (const auto& [key, value] : row.entries()) {
            // Only missing keys are filled, so saved values win: {id 7, buyNum 2} with a row {id
            // 7, num 5} becomes {id 7, buyNum 2, num 5}.
            if (!record.has(key)) record.set(key, value);
        }
        isComplete = true;
    }
    return isComplete;
}

// Turns the stock into what is left: num 5 with buyNum 2 leaves 3, and nothing left returns false,
// which leads to a redraw. Equipment carries the rest in numLimit instead of num. An entry without
// num has no limit: unitsLeft_ is NaN, and goods other than equipment get a num of 99.
bool BuyItem::countUnits(const Value& record) {
    if (record.opt("num").isAbsent()) {
        if (!isEquipmentShop(record)) record.set("num", kDefaultNum);
        unitsLeft_ = kNaN;
        return true;
    }
    const int bought = record.opt("buyNum").toInt();
    if (bought >= record.opt("num").toInt()) return false;
    const int left = record.opt("num").toInt() - bought;
    record.set("num", left);
    unitsLeft_ = left;
    if (isEquipmentShop(record)) {
        record.remove("num");
        record.set("numLimit", left);
    }
    return true;
}

bool BuyItem::readGoods(const Value& record) {
    const auto role = RoleInfo::getInstance();
    const Text id = record.opt("id").toKey();
    const Value table = isEquipmentShop(record) ? role->wuqi().opt(id) : role->prop.opt(id);
    if (!table.isRecord()) return false;
    record.set("model", table.opt("model"));
    // A copy again, since the price is written into it and the shared table must keep its own.
    data_ = table.shallowCopy();
    if (record.opt("money").isPresent() || record.opt("diamond").isPresent()) {
        // A price on the entry replaces both currencies of the table, even when it names just one,
        // so the two sources never mix. Without one, lvmoney is converted by the plugin and
        // multiplied by 30: an answer of 12 gives 360. Failing both, the table's own price stands.
        data_.set("money", record.opt("money"));
        data_.set("diamond", record.opt("diamond"));
    } else if (table.opt("lvmoney").isPresent()) {
        data_.set("money",
                  Util::callPlugin("getLVBuyMoney", table.opt("lvmoney")).toNumber() * kLevelPriceFactor);
    }
    record.set("data", data_);
    return true;
}

void BuyItem::showIcon(const Value& record, const Ref<DisplayObject>& attributes) {
    icon_ = make<DisplayLoading>();
    icon_->name = "ico";
    icon_->setTouchable(false);
    if (data_.opt("color").isPresent()) icon_->setColor(Util::formatColor(data_.opt("color")));
    const Rect area = areaRect(zm_->getCurrAreaById(Value("ico")));
    icon_->setX(area.x);
    icon_->setY(area.y);
    icon_->setSize(area.width, area.height);
    // With a level label and an attribute group, the icon goes directly above that group;
    // otherwise it goes to the very bottom, beneath the other parts.
    if (findChild(zm_, "lv_txt") && attributes)
        zm_->addChildAt(icon_, zm_->getChildIndex(attributes) + 1);
    else
        zm_->addChildAt(icon_, 0);
    icon_->showLib(record.opt("model").str(), "res/prop");
}

void BuyItem::showPrice() {
    // A diamond price of 0 counts as none, and the goods are then sold for gold.
    const bool isDiamond = data_.opt("diamond").isPresent() && !data_.opt("diamond").equalsText("0");
    setChildVisible(zm_, "money_txt", true);
    if (const auto price = findChild<ZTextField>(zm_, "money_txt")) {
        price->isAnimationNum = false;
        price->setText(isDiamond ? data_.opt("diamond") : data_.opt("money"));
    }
    setChildVisible(zm_, isDiamond ? "money" : "gold", true);
    colourPrice();
    const Ref<BuyItem> self = this;
    // The colour is set once more after 500 ms. The captured Ref keeps the cell alive until then,
    // and colourPrice() itself skips a cell that was disposed or emptied meanwhile.
    Timer::setTimeout(Function([self] { self->colourPrice(); }), kRecolourMs);
}

void BuyItem::showInfo(const Value& record, const Ref<DisplayObject>& attributes) {
    const int level = data_.opt("level").toInt();
    if (const auto lv = findChild<ZTextField>(zm_, "lv_txt")) {
        lv->setVisible(true);
        lv->setText(Value("LV." + std::to_string(level)));
        lv->setColor(RoleInfo::getInstance()->level() < level ? kRed : kWhite);
    }
    for (const char* group : {"品质", "属性"}) {
        if (const auto marks = findChild<Sprite>(zm_, group)) {
            // All marks are hidden before the matching ones are shown, so those of earlier goods
            // do not linger; the group itself has to be shown again because init() hid it.
            for (const auto& child : marks->children()) child->setVisible(false);
            marks->setVisible(true);
        }
    }
    if (data_.opt("position").equals(Value(1)) && attributes) {
        // A damage type on the entry itself takes precedence over the one in the goods' table.
        const Value damage = record.opt("info").opt("dam_type").isPresent()
                                 ? record.opt("info").opt("dam_type")
                                 : data_.opt("dam_type");
        if (const auto mark = findChild(attributes, "b_" + damage.str())) mark->setVisible(true);
    }
    if (const auto mark = findChild(zm_, "品质/q_" + data_.opt("quality").str())) mark->setVisible(true);
}

void BuyItem::colourPrice() {
    if (isDispose_ || obj_.isAbsent()) return;
    const auto role = RoleInfo::getInstance();
    const bool isDiamond = data_.opt("diamond").isPresent() && !data_.opt("diamond").equalsText("0");
    const double price = (isDiamond ? data_.opt("diamond") : data_.opt("money")).toNumber();
    const double held = isDiamond ? role->diamond() : role->gold();
    if (const auto field = findChild<ZTextField>(zm_, "money_txt"))
        field->setColor(held < price ? kRed : kWhite);
}

void BuyItem::listenToRole(bool isOn) {
    const auto role = RoleInfo::getInstance();
    // The old listener is removed before a new one is added, so repeated calls never leave two on
    // the role.
    if (isListening_) role->removeEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&BuyItem::colourPrice));
    isListening_ = isOn;
    if (isOn) role->addEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&BuyItem::colourPrice));
}

void BuyItem::touchHandle(const TouchEvent& event) {
    if (obj_.isPresent() && event.getTouch(Ref<DisplayObject>(this), TouchPhase::began))
        Util::callPlugin("uiTips", obj_, 3, bind(&BuyItem::buyRet));
}

void BuyItem::buyRet(int count) {
    // Goods without a limit have NaN units, so there is nothing to count down for them.
    if (isDispose_ || std::isnan(unitsLeft_) || obj_.isAbsent()) return;
    const Ref<BuyItem> self = this;
    // Held separately because init() empties obj_ below, while the pool and the type are still
    // needed. With 3 units left and 2 bought, buyNum grows by 2, the limit falls to 1 and the
    // owner is told of the 2.
    const Value record = obj_;
    unitsLeft_ -= count;
    record.set("buyNum", record.opt("buyNum").toInt() + count);
    const Key limit = record.has("numLimit") ? Key("numLimit") : Key("num");
    record.set(limit, record.opt(limit).toInt() - count);
    const std::string cell = "b_" + std::to_string(boxID);
    if (unitsLeft_ > 0) {
        if (owner_) owner_->modifySaveNum(cell, count);
        return;
    }
    init();
    // Sold out: a type that redraws and has a pool gets new goods, which are also saved; in the
    // other cases null is saved, so the cell stays empty.
    if (redraws(record.opt("buyType")) && record.opt("arr").size() > 0) {
        const Value drawn = setContentArr(record.opt("arr"), true);
        if (owner_) owner_->modifySaveObj(cell, drawn.isPresent() ? reduced(drawn) : Value(nullptr));
    } else if (owner_) {
        owner_->modifySaveObj(cell, nullptr);
    }
}

// Keeps just the fields that belong to this entry. The others, num among them, are filled in again
// from the shop row by completeFromRow() the next time the entry is shown.
Value BuyItem::reduced(const Value& record) {
    const Value kept = Value::record({{"id", record.opt("id")}});
    for (const Key key : {Key("type"), Key("info"), Key("arr"), Key("buyNum")}) {
        if (record.opt(key).isPresent()) kept.set(key, record.opt(key));
    }
    return kept;
}

void BuyItem::dispose() {
    if (isDispose_) return;
    // Set first, so that a recolouring timer or a purchase answer still on its way finds the cell
    // disposed and returns.
    isDispose_ = true;
    // The role is shared and can outlive the cell, so its listener has to be taken off here.
    listenToRole(false);
    removeEventListener(TouchEvent::TOUCH, bind(&BuyItem::touchHandle));
    if (zm_) zm_->dispose();
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
