/*
 * Shows one record in a popup. show() stores the record, the partner and the purchase callback,
 * then opens the view, whose build() ends in fill(), or refills the one already open. fill() has
 * resolveRow() turn the record into a data row, a Form and a quality, which the stat, text,
 * picture and action steps read, so it must come before them. fillActions() picks the buttons and
 * stores their captions, and the click handlers read those captions to choose the action. The
 * counter's number, changed through flushNum(), feeds the price, the purchase and the use of an
 * item.
 */
#include "kiv/ShowPropTip.h"

#include <cmath>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "kiv/CastLogic2.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIShowBag2.h"
#include "kiv/kit/ItemCell.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UIShowPropTip";
// The layout names its stat lines item1 to item4, so stats after the fourth are not shown.
constexpr int kStatRows = 4;
constexpr double kMaskAlpha = 0.8;
constexpr int kMostCount = 999999;
constexpr int kMostSouls = 99;
// From this quality on, the text says that the piece is fully advanced and no materials are
// listed.
constexpr int kBestQuality = 5;
// Turns the plugin's level price into a unit price: an answer of 40 gives 40 * 30 = 1200.
constexpr double kLvMoneyFactor = 30;
constexpr double kRepeatMs = 50;
constexpr int kStepPerSecond = 5;
constexpr std::string_view kGreen = "<font color='#66ff99'>";
constexpr uint32_t kAffordable = 0xFFFFFF;
constexpr uint32_t kTooDear = 0xFF0000;

/// The decorated value of a stat by its key.
std::string decorated(const std::string& key, const std::string& value) {
    // The first match wins, so the order of these tests is part of the format. A key such as 暴击概率
    // stops at 概率 and gives "5%", while 暴击伤害 gets past that test, stops at 暴击 and gives "+5%", not
    // the bare number of 伤害.
    if (key.find("时间") != std::string::npos) return value + "秒";
    if (key.find("概率") != std::string::npos || key.find("比例") != std::string::npos) return value + "%";
    if (key.find("暴击") != std::string::npos) return "+" + value + "%";
    if (key.find("次数") != std::string::npos) return value + "次";
    if (key.find("伤害") != std::string::npos) return value;
    return "+" + value;
}

/// The row of a shop or price record: equipment for `type` 1, else the item, else the equipment.
Value priceRow(const Value& obj) {
    // An id may stand in both tables. Without type 1 the item table is asked first, and equipment
    // is only the fallback.
    const auto role = RoleInfo::getInstance();
    const Text id = obj.opt("id").toKey();
    if (obj.opt("type").toNumber() == 1) return role->wuqi().opt(id);
    if (const Value item = role->prop.opt(id)) return item;
    return role->wuqi().opt(id);
}

double balanceOf(const std::string& currency) {
    const auto role = RoleInfo::getInstance();
    if (currency == "钻") return role->diamond();
    if (currency == "金币") return role->gold();
    // Any currency other than diamonds and gold is looked up by its own name as the key.
    return role->getExpendNum(Key(currency));
}

}  // namespace

Ref<ShowPropTip> ShowPropTip::instance;

Ref<ShowPropTip> ShowPropTip::getInstance() {
    return Util::managedInstance(instance);
}

// A price in the record itself goes before the table row, and in the row `money` goes before
// `lvmoney`. With an `expend` of 120 and a count of 3 the total is 360.
double ShowPropTip::getExpend(const Value& obj, double num) {
    if (!obj.isRecord()) return 0;
    double unit = 0;
    if (obj.opt("expend").isPresent()) {
        unit = obj["expend"].toNumber();
    } else if (const Value row = priceRow(obj)) {
        if (row.opt("money").isPresent()) {
            unit = row["money"].toNumber();
        } else if (row.opt("lvmoney").isPresent()) {
            // Without the combat numbers there is no level price, and so no price at all.
            const Function hook = Util::plugin("getLVBuyMoney");
            unit = hook ? hook(row["lvmoney"]).toNumber() * kLvMoneyFactor : kNaN;
        }
    }
    const double total = unit * num;
    // NaN compares false with everything, so it would slip through the `total > kMostPrice` test
    // in priceClick(). Turned into kNoPrice, which lies far above kMostPrice, it stops the
    // purchase and colours the price red.
    return std::isnan(total) ? kNoPrice : total;
}

Value ShowPropTip::show(const Value& o, const Value& who, const Function& selectRet) {
    if (o.isAbsent() || o.isNull() || isDispose()) return Value(this);
    who_ = who;
    selectRet_ = selectRet;
    const auto role = RoleInfo::getInstance();
    // Equipment tables are read by job: the partner's job when `who` is a record with a known row,
    // otherwise the player's own.
    const Value row = who.isRecord() ? role->getMosterData(who["id"].toText()) : Value();
    job_ = row ? row.opt("job").toText() : std::to_string(role->job());
    obj_ = o;
    // A record with only a position names a slot, not a piece. The piece found for that slot and
    // job lends its `eId` as `equipId`, so that resolveRow() takes the record for equipment. The
    // change goes into a shallow copy, which leaves the caller's record as it was.
    if (o.isRecord() && o.opt("position").isPresent() && o.opt("equipId").isAbsent() &&
        o.opt("eId").isAbsent()) {
        if (const Value equipment = role->getEquipData(o, job_)) {
            obj_ = o.shallowCopy();
            obj_.set("equipId", equipment.opt("eId"));
        }
    }
    if (ui()) {
        // Asked again while it fades out, the popup stays, holds the pause again and shows the new record.
        if (isClosing()) stayOpen();
        fill();
        return Value(this);
    }
    open({.layout = std::string(kLayout), .maskAlpha = kMaskAlpha, .isModal = true, .slideFadesWhole = true});
    return Value(this);
}

void ShowPropTip::build() {
    ui()->onClick("close_btn_弹动", bind(&ShowPropTip::close));
    ui()->onClick("按钮1_btn_弹动", bind(&ShowPropTip::button1Click));
    ui()->onClick("按钮2_btn_弹动", bind(&ShowPropTip::button2Click));
    ui()->onClick("expend_btn_弹动", bind(&ShowPropTip::priceClick));
    const auto first = ui()->child("按钮1_btn_弹动");
    const auto second = ui()->child("按钮2_btn_弹动");
    // placeButtons() and fillActions() move the buttons, so the layout's own places are kept here,
    // before the first fill(), and a later refill can put them back.
    button1X_ = first->x();
    button2X_ = second->x();
    button1Y_ = first->y();
    for (const auto& [name, sign] : {std::pair{"计数/jia_btn_弹动", 1}, {"计数/jian_btn_弹动", -1}}) {
        const auto button = ui()->optionalChild(name);
        if (!button) continue;
        // Both lambdas outlive the loop, so each holds its own copy of the sign: 1 for the plus
        // button, -1 for the minus button.
        const int step = sign;
        button->addEventListener(ButtonLogic::EVENT_CLICK, Function([this, step] { flushNum(step); }));
        button->addEventListener(ButtonLogic::EVENT_HOLDDOWN, Function([this, step] { holdDown(step); }));
        button->addEventListener(ButtonLogic::EVENT_HOLDUP, bind(&ShowPropTip::holdUp));
    }
    fill();
}

// Filling.

void ShowPropTip::fill() {
    // A refill may bring a record with fewer stats, so the old lines are hidden first. fillStats()
    // also relies on this when it tests whether item1 is still free.
    for (int i = 1; i <= kStatRows; ++i) ui()->setChildVisible(fmt::format("item{}", i), false);
    resolveRow();
    // The count restarts before fillActions(), whose flushNum(0) clamps and shows it.
    useNum_ = 1;
    fillStats();
    fillTexts();
    fillPicture();
    fillActions();
    const bool usesHud = isForSale_ && (etype_ == "钻" || etype_ == "金币");
    // The flag keeps a refill from calling showBag() a second time, so one showBag() is matched by
    // one hiddenBag() on leaving.
    if (usesHud && UIRoleInfo3::instance && !holdsHudBag_) {
        holdsHudBag_ = true;
        UIRoleInfo3::instance->showBag(Value(this));
    }
}

void ShowPropTip::resolveRow() {
    const auto role = RoleInfo::getInstance();
    const Value o = obj_;
    row_ = nullptr;
    quality_ = 0;
    // A shop row is sold from here whatever it describes: a partner's soul stones are told by their partner.
    isForSale_ = o.isRecord() && o.opt("boxid").isPresent();
    etype_ = isForSale_ && o.opt("etype").isPresent() ? o["etype"].toText() : "金币";
    if (!o.isRecord()) {
        // The order of these tests decides the form, as a record can carry several of the ids. A
        // shop row with a `sid` becomes Form::soul and still has isForSale_ set, so code about
        // buying must ask isForSale_ and not Form::shop.
        form_ = Form::other;
        row_ = kit::describe(o).row;
    } else if (o.opt("sid").isPresent()) {
        form_ = Form::soul;
        row_ = role->getMosterData(o["sid"].toText());
    } else if (o.opt("boxid").isPresent()) {
        form_ = Form::shop;
        const Value type = o.opt("type");
        if (type.toNumber() == 2) {
            // Type 2 describes itself: name, model and description are read straight from the shop
            // row.
            row_ = o;
        } else if (type.isAbsent()) {
            row_ = priceRow(o);
        } else {
            row_ = role->wuqi().opt(o.opt("id").toKey());
        }
    } else if (o.opt("equipId").isPresent() || o.opt("eId").isPresent()) {
        form_ = Form::equipment;
        // A record with an `eId` already is the equipment row. One with only an `equipId` must be
        // looked up and may find nothing, which is why later steps test row_ as well as the form.
        row_ = o.opt("eId").isPresent() ? o : role->getEquipData(o, job_);
    } else if (o.opt("itemId").isPresent()) {
        form_ = Form::item;
        row_ = role->prop.opt(o["itemId"].toKey());
    } else {
        form_ = Form::other;
        row_ = o;
    }
    if (form_ == Form::equipment && row_) {
        // The quality of an equipment piece is worked out from the record, the job and the row;
        // the other forms read it from the row. Without a row it stays 0.
        quality_ = role->getEquipQuality(o, job_, row_);
    } else if (row_.isRecord()) {
        quality_ = row_.opt("quality").toInt();
    }
}

void ShowPropTip::fillStats() {
    const auto role = RoleInfo::getInstance();
    // A shop row counts as equipment when its id is found in the equipment table, so goods show
    // their stats before they are bought, as a piece of level 1.
    const bool isEquipmentRow =
        form_ == Form::equipment || (form_ == Form::shop && row_ && role->wuqi().opt(row_.opt("id").toKey()));
    if (isEquipmentRow && row_) {
        const double level = form_ == Form::shop ? 1 : role->getEquipLevel(obj_, job_, row_);
        const Value stats = role->getEquipNumArr(obj_, job_, row_);
        const Value library = ZAssetManager::getInstance()->getLibObj(std::string(kLayout));
        for (int i = 0; i < std::min(kStatRows, stats.size()); ++i) {
            const Value entry = stats[i];
            const auto item = ui()->optionalChild<ZClip>(fmt::format("item{}", i + 1));
            if (!item) continue;
            const std::string key = entry.opt("key").toText();
            const double value = role->getEquipLevelNum(obj_, entry, level, job_, row_);
            setChildText(item, "label_txt",
                         fmt::format("{} : {}{}</font>", key, kGreen, decorated(key, Value(value).toText())));
            if (const auto icon = findChild<Image>(item, "ico")) {
                const auto texture = ZAssetManager::getInstance()->getLibTexture(library, Key(key));
                // The clip is reused between records, so an icon without a texture for this key is
                // hidden and does not keep the picture of an earlier stat.
                icon->setVisible(texture != nullptr);
                if (texture) icon->setTexture(texture);
            }
            item->setVisible(true);
        }
    }
    if (isForSale_ && obj_.opt("num").toInt() > 0) {
        // What is left of a purchase limit: `num` 10 with `buyNum` 3 shows 7. The line borrows
        // item1, so it appears only when no stat has taken that place, and not when nothing is
        // left.
        const int left = std::max(0, obj_["num"].toInt() - obj_.opt("buyNum").toInt());
        const auto first = ui()->optionalChild<ZClip>("item1");
        if (first && left > 0 && !first->visible()) {
            setChildText(first, "label_txt", fmt::format("还可购买:{}个", left));
            setChildVisible(first, "ico", false);
            first->setVisible(true);
        }
    }
}

void ShowPropTip::fillTexts() {
    const auto role = RoleInfo::getInstance();
    std::string level;
    if (form_ == Form::equipment && row_) {
        level = fmt::format("等级:{}", role->getEquipLevel(obj_, job_, row_));
    } else if (form_ == Form::item) {
        level = obj_.opt("num").isPresent() ? obj_["num"].toText() : "";
    } else if (form_ == Form::other && obj_.isRecord()) {
        const Value source = obj_.opt("srcObj");
        level = source.opt("num").isPresent() ? source["num"].toText() : "";
    }

    std::string title;
    std::string description = "简介 : 无";
    const Value name = row_.isRecord() ? row_.opt("name") : Value();
    if (name.isPresent()) {
        title = name.toText();
    } else {
        // Without a named row the `pid` serves as the title: first the record's own, then that of
        // its `srcObj`, and for a value that is no record, the value itself.
        Value pid = obj_.isRecord() ? obj_.opt("pid") : Value();
        if (pid.isAbsent() && obj_.isRecord()) pid = obj_.opt("srcObj").opt("pid");
        if (pid.isAbsent() && !obj_.isRecord()) pid = obj_;
        if (pid.isPresent()) {
            title = pid.toText() == "钻" ? "钻石" : pid.toText();
            // The text is looked up by the raw pid and not by the title, so diamonds use the key
            // 钻简介 although the title reads 钻石.
            const Value about = Util::staticObj.opt(Key(pid.toText() + "简介"));
            if (about.isPresent()) description = about.toText();
        }
    }
    // A description in the row replaces the text found by pid. The list of materials is built only
    // for equipment whose row has none.
    if (row_.isRecord() && row_.opt("description").isPresent()) {
        description = row_["description"].toText();
    } else if (form_ == Form::equipment && row_) {
        if (quality_ >= kBestQuality) {
            description = "已经进阶到最大阶";
        } else {
            // The materials belong to the next quality: a piece of quality 3 lists what quality 4
            // needs.
            const Value materials = role->getEquipProp2(row_.opt("position").toInt(), job_, quality_ + 1);
            std::string lines = "进阶所需素材:\n";
            for (const auto& [id, need] : materials.entries()) {
                const Value item = role->prop.opt(id);
                if (!item) continue;
                const int needed = need.toInt();
                // The held number is capped at the need, so 12 held of 5 needed reads 5/5.
                lines += fmt::format("    <font color='#{}'>{} ({}/{})</font>\n",
                                     Util::getQualityColor(item.opt("quality").toText()),
                                     item.opt("name").toText(), std::min(role->getItemNum(id.view()), needed),
                                     needed);
            }
            description = lines;
        }
    }
    ui()->setChildText("标题_txt", title);
    ui()->setChildText("cont_txt", description);
    kit::showQuality(ui(), quality_);
    if (const auto icon = ui()->optionalChild("图标")) {
        kit::showQuality(icon, quality_);
        setChildVisible(icon, "魂石", form_ == Form::soul);
        setChildText(icon, "lv_txt", level);
    }
}

void ShowPropTip::fillPicture() {
    const auto icon = ui()->optionalChild<ZClip>("图标");
    if (!icon) return;
    const bool hasModel = row_.isRecord() && row_.opt("model").isPresent();
    const std::string model = hasModel ? row_["model"].toText() : "";
    // Portraits are for rows of characters, known by a `sid` or a `job`. Equipment can match that
    // too, so it is ruled out by its `eId`, by the form and by a lookup of its id; otherwise its
    // model would be searched among the heads.
    const bool isHead = hasModel && row_.opt("eId").isAbsent() &&
                        (row_.opt("sid").isPresent() || row_.opt("job").isPresent()) &&
                        form_ != Form::equipment &&
                        !RoleInfo::getInstance()->wuqi().opt(row_.opt("id").toKey());
    if (isHead) {
        kit::placePicture(icon, "dlico", {"头像_" + model, "res/head"}, 2);
        return;
    }
    kit::placePicture(icon, "dlico", {model, "res/prop", hasModel ? row_.opt("color") : Value()}, 2);
}

// The actions.

void ShowPropTip::fillActions() {
    const auto role = RoleInfo::getInstance();
    ui()->setChildText("tip_txt", "");
    const auto counter = ui()->optionalChild("计数");
    const auto price = ui()->optionalChild("expend_btn_弹动");
    const auto first = ui()->child<ZClip>("按钮1_btn_弹动");
    const auto second = ui()->child<ZClip>("按钮2_btn_弹动");
    if (counter) counter->setVisible(false);
    if (price) price->setVisible(false);
    first->setVisible(false);
    second->setVisible(false);
    // The captions decide what a click does, so those of the last record must go along with the
    // buttons.
    button1Label_.clear();
    button2Label_.clear();
    isHeroBagShowing_ = UIShowBag2::instance && UIShowBag2::instance->isShowing();
    // Opened from elsewhere, with no hero bag showing and nothing for sale, the popup only
    // informs. placeButtons() still runs, to set the dividing line for a view without actions.
    if (!isHeroBagShowing_ && !isForSale_) return placeButtons();

    if (isForSale_ && price) {
        price->setVisible(true);
        if (const auto holder = price.as<Sprite>()) {
            for (const auto& child : holder->children()) {
                // The currency icons in the price button are told apart by name alone. Each named
                // child that is no text field is hidden unless it is called like the currency, so
                // another named picture put there would vanish too.
                if (!child.as<ZTextField>() && !child->name.empty()) child->setVisible(child->name == etype_);
            }
        }
    }
    const double type = row_.isRecord() ? row_.opt("type").toNumber() : kNaN;
    const bool hasPType = row_.isRecord() && row_.opt("pType").isPresent();
    // Only purchases and items of type 6 without a `pType` are handled in numbers; everything else
    // acts on a count of 1.
    const bool hasCounter = isForSale_ || (form_ == Form::item && type == 6 && !hasPType);
    if (hasCounter && counter) {
        counter->setVisible(true);
        runHoldClock();
        flushNum(0);
    }
    // With the counter hidden, the buttons move into its row and leave no gap; with it shown, they
    // go back to their layout height.
    const double y = hasCounter || !counter ? button1Y_ : counter->y();
    first->setY(y);
    second->setY(y);

    const auto label = [](const Ref<ZClip>& button, const std::string& text, bool isFirstLook) {
        setChildText(button, "label_txt", text);
        setChildVisible(button, "bg1", isFirstLook);
        setChildVisible(button, "bg2", !isFirstLook);
    };
    const bool hasPartner = who_.isRecord();
    if (form_ == Form::equipment && obj_.opt("equipId").isPresent()) {
        // A `position` or a `soulId` marks a piece as worn. Only worn pieces get the second
        // button, for enhancing.
        const bool isWorn = obj_.opt("position").truthy() || obj_.opt("soulId").truthy();
        button1Label_ = isWorn ? "卸下" : "装备";
        label(first, button1Label_, !isWorn);
        if (isWorn) {
            button2Label_ = "强化";
            setChildText(second, "label_txt", button2Label_);
            second->setVisible(true);
        }
        // The hero's worn pieces are enhanced here, but only the accessory comes off.
        const bool isHeroPiece =
            obj_.opt("position").truthy() && row_ && row_.opt("position").toText() != "6";
        first->setVisible(!isHeroPiece);
        if (isHeroPiece) button1Label_.clear();
    } else if (form_ == Form::item && row_ && (type == 4 || type == 5 || type == 6)) {
        const std::string id = obj_["itemId"].toText();
        const bool isHeld = role->getItemNum(id) > 0;
        // Type 6, and type 5 opened for a partner, can only be used, and only while held. Types 4
        // and 5 without a partner are put on or taken off. Type 4 with a partner gets no button,
        // and type 5 without one gets a second button for use.
        if (type == 6 || (type == 5 && hasPartner)) {
            if (isHeld) button1Label_ = "使用";
        } else if (!hasPartner) {
            button1Label_ = role->isEquipItem(id) ? "卸下" : "装备";
        }
        if (!button1Label_.empty()) {
            label(first, button1Label_, button1Label_ != "卸下");
            first->setVisible(true);
        }
        if (type == 5 && !hasPartner && isHeld) {
            button2Label_ = "使用";
            setChildText(second, "label_txt", button2Label_);
            second->setVisible(true);
        }
    }
    // This comes last because it overrides whatever the branches above have shown.
    if (hasPType && row_.opt("pType").toNumber() == 2) {
        first->setVisible(false);
        second->setVisible(false);
        button1Label_.clear();
        button2Label_.clear();
    }
    placeButtons();
}

void ShowPropTip::placeButtons() {
    const auto first = ui()->child("按钮1_btn_弹动");
    const auto second = ui()->child("按钮2_btn_弹动");
    const auto counter = ui()->optionalChild("计数");
    const bool hasCounter = counter && counter->visible();
    ui()->setChildVisible("线2", first->visible() || hasCounter);
    const auto background = ui()->getChildAt(0);
    // A lone button goes to the middle of the background, the view's first child: with x 40 and
    // width 600 that is 340. Without a background the content width is halved.
    const double middle = background ? background->x() + background->width() / 2 : ui()->contentW() / 2;
    if (first->visible() && second->visible()) {
        first->setX(button1X_);
        second->setX(button2X_);
    } else if (first->visible()) {
        first->setX(middle);
    } else if (second->visible()) {
        second->setX(middle);
    }
}

int ShowPropTip::limit() const {
    // A `num` of zero or less, or none at all, means no limit of its own, so the general cap
    // applies. For sale, what was already bought is taken off: 10 with 4 bought leaves 6.
    int most = obj_.isRecord() ? obj_.opt("num").toInt() : 0;
    if (most <= 0) most = form_ == Form::soul ? kMostSouls : kMostCount;
    if (isForSale_ && obj_.opt("buyNum").isPresent()) most = std::max(0, most - obj_["buyNum"].toInt());
    return most;
}

void ShowPropTip::flushNum(int change) {
    // The hold timer also calls this, so the view may be gone by now.
    if (!ui()) return;
    useNum_ += change;
    const int most = limit();
    const auto counter = ui()->optionalChild("计数");
    // The lower bound is applied first and the upper one last, so the limit has the final word. At
    // 95 of 99 a step of 10 gives 105 and is cut to 99; at 3 a step of -5 gives -2 and is raised
    // to 1. With a limit of 1 both buttons show their disabled look.
    if (useNum_ <= 1) useNum_ = 1;
    setChildVisible(counter, "disjian", useNum_ <= 1);
    const bool isAtMost = useNum_ >= most;
    if (isAtMost) useNum_ = most;
    setChildVisible(counter, "disjia", isAtMost);
    setChildText(counter, "num_txt", useNum_);
    if (!isForSale_) return;
    const auto price = ui()->optionalChild("expend_btn_弹动");
    if (!price) return;
    const double total = getExpend(obj_, useNum_);
    const auto field = findChild<ZTextField>(price, "num_txt");
    if (!field) return;
    // The total is what a click takes, so it shows at once: a roll towards it would show smaller sums.
    field->isAnimationNum = false;
    field->setText(fmt::format("{:.0f}", std::floor(total)));
    // The total is whole 64 bits; one that no purchase can pay is red, however much is held. A balance of
    // exactly the total pays it, so it shows white, as the purchase then goes through.
    const bool isAffordable = total <= kMostPrice && balanceOf(etype_) >= total;
    field->setColor(isAffordable ? kAffordable : kTooDear);
}

void ShowPropTip::runHoldClock() {
    ZSetTimeout::startTimeout();
}

void ShowPropTip::holdDown(int sign) {
    holdSign_ = sign;
    holdStep_ = 1;
    holdStart_ = Util::timestamp();
    // A second press without a release in between would otherwise leave the first timer running
    // with no id to stop it.
    ZSetTimeout::clearInterval(holdTimer_);
    holdTimer_ = ZSetTimeout::setInterval(bind(&ShowPropTip::holdTick), kRepeatMs);
}

void ShowPropTip::holdTick() {
    if (isDispose()) return holdUp();
    const int seconds = toInt(std::floor((Util::timestamp() - holdStart_) / 1000));
    // The step grows with the whole seconds held: 1 per tick during the first second, then 5, and
    // after 2.5 seconds 5 * 2 = 10 per tick.
    if (seconds > 0) holdStep_ = kStepPerSecond * seconds;
    flushNum(holdSign_ * holdStep_);
}

void ShowPropTip::holdUp() {
    // The id is zeroed as it is cleared, because this runs again from close() and forget(), when
    // no hold may be active.
    ZSetTimeout::clearInterval(std::exchange(holdTimer_, 0));
}

void ShowPropTip::use() {
    RoleInfo::getInstance()->useItem(obj_["itemId"].toText(), who_, useNum_);
}

void ShowPropTip::button1Click() {
    const auto role = RoleInfo::getInstance();
    if (form_ == Form::equipment) {
        if (button1Label_ == "装备") {
            role->setEquip(obj_.opt("id").toText(), -1, who_);
        } else if (button1Label_ == "卸下") {
            int position = obj_.opt("position").toInt();
            // A partner's worn piece can lack a position of its own; the slot then comes from its
            // equipment row.
            if (position == 0 && row_) position = row_.opt("position").toInt();
            role->setEquip({}, position, who_);
            if (UIShowBag2::instance) UIShowBag2::instance->selectGroupByName("装备");
        }
    } else if (form_ == Form::item && row_) {
        const std::string id = obj_["itemId"].toText();
        if (button1Label_ == "使用") {
            use();
        } else if (role->isEquipItem(id)) {
            role->unEquipItem(id);
        } else {
            role->setEquipItem(id);
        }
    }
    close();
}

void ShowPropTip::button2Click() {
    if (button2Label_ == "使用") {
        use();
    } else if (button2Label_ == "强化") {
        if (UIShowBag2::instance && CastLogic2::instance) UIShowBag2::instance->closeFun();
        CastLogic2::getInstance()->start(nullptr, nullptr, who_.isRecord() ? who_["id"] : Value(nullptr));
    }
    close();
}

void ShowPropTip::priceClick() {
    const double total = getExpend(obj_, useNum_);
    // This also catches kNoPrice, so a record that cannot be priced never reaches the callback.
    // The popup stays open in that case.
    if (total > kMostPrice) return;
    if (selectRet_) {
        // The callback may close this popup or show another record in it, which resets selectRet_.
        // The local copy keeps the function alive until it returns.
        const Function purchase = selectRet_;
        try {
            purchase(obj_, useNum_);
        } catch (const std::exception& error) {
            Log::debug(fmt::format("selectRetErr:{}", error.what()), Log::ERROR);
        }
    }
    // The popup closes after a failed purchase too, since the exception was caught and logged
    // above.
    close();
}

// Leaving.

void ShowPropTip::close() {
    if (isDispose()) return;
    holdUp();
    if (std::exchange(holdsHudBag_, false) && UIRoleInfo3::instance)
        UIRoleInfo3::instance->hiddenBag(Value(this));
    kit::Screen::close();
}

void ShowPropTip::forget() {
    // The popup can be torn down without close(), so the timer and the HUD bag are given back here
    // as well. After a normal close() the flag is already false and hiddenBag() is not called
    // twice.
    holdUp();
    if (std::exchange(holdsHudBag_, false) && UIRoleInfo3::instance)
        UIRoleInfo3::instance->hiddenBag(Value(this));
    selectRet_ = nullptr;
    who_ = nullptr;
    obj_ = nullptr;
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
