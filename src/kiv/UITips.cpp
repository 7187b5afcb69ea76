/*
 * Fills and drives the item and equipment popup, which also serves for buying and selling, and the
 * hero detail texts of ShowDetaileText. show() stores the request; build() wires the buttons and
 * calls fill(), and a later show() can run fill() directly on the layout already there. fill()
 * picks the data row, writes the texts, measures them and only then places the buttons, so its
 * steps depend on their order. Afterwards the counter changes count_ through modifyNum(), which
 * rewrites the prices and the tip. row_, count_, popupH_ and the two unit prices are the state
 * these steps share.
 */
#include "kiv/UITips.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "kiv/kit/ItemCell.h"
#include "logic/mission/MissionRows.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/Skills.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kInformation = "informationUI";
constexpr std::string_view kCounter = "计数";
/// The bullet of an extra line.
constexpr std::string_view kBullet = "普通属性";
constexpr double kGap = 10;
/// The size of the extra lines and of the description.
constexpr int kBaseFontSize = 22;
constexpr int kEffectFontSize = 28;
constexpr double kEffectLeading = 10;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGrey = 0xB0B0B0;
// These shares bound the layout in placeContent(): the popup aims to stay within 95% of the
// stage's height, is at least 80% of the background's first measured height, and counts the
// description as at least a fifth of its width in height.
constexpr double kStageShare = 0.95;
constexpr double kMinimumShare = 0.8;
constexpr double kLeastTextShare = 0.2;
constexpr double kButtonRowLift = 55;
/// Between the last rule and the price of a sale under it.
constexpr double kPriceGap = 5;
// A held counter button steps at once, again after 500 ms, and then every 50 ms, about twenty
// steps a second.
constexpr double kHoldMs = 500;
constexpr double kRepeatMs = 50;
/// A selling price is a third of the gold price, or ten times the diamond price.
constexpr int kSaleDivisor = 3;
constexpr int kDiamondToGold = 10;
constexpr double kFoodType = 5;
constexpr double kFightBagType = 4;
// 4.1 is a type of its own beside 4: in the bag it offers using as well as equipping, where 4
// offers equipping alone.
constexpr double kUsableFightBagType = 4.1;
// This and the next constant are both 1 but serve separate tests: in the use mode such an item
// gets the counter, and in the bag its script earns it no use button.
constexpr double kCountedUseType = 1;
constexpr double kScriptType = 1;

constexpr std::string_view kButtons[] = {"卖出_btn_弹动", "装备_btn_弹动",  "使用_btn_弹动",
                                         "卸下_btn_弹动", "money_btn_弹动", "diamond_btn_弹动"};

bool isType(const Value& row, double type) {
    return row.opt("type").equals(Value(type));
}

/// The name of a figure of an effect row.
std::string figureName(const Value& var) {
    const std::string name = var.toText();
    if (name == "hp") return "体力";
    if (name == "atk") return "攻击力";
    if (name == "def") return "防御力";
    return name;
}

/// "+" goes before a value of 0 or more that carries none; "5%" counts as 5.
std::string signedValue(const Value& val) {
    std::string text = val.toText();
    std::string number = text;
    // The percent sign is cut only from the copy that is parsed, so "5%" is compared as 5 and
    // comes back as "+5%". "-3" fails the test and "+4" already carries its sign, so both stay as
    // they are.
    if (number.size() > 1 && number.find('%', 1) != std::string::npos) number.pop_back();
    const double value = Value(number).toNumber();
    if (value >= 0 && text.find('+') == std::string::npos) return "+" + text;
    return text;
}

// A name that no child bears hides them all, so an unknown quality or damage type leaves the frame
// blank instead of showing the previous mark.
void showOnly(const Ref<DisplayObject>& frame, std::string_view name) {
    const auto container = frame.as<Sprite>();
    if (!container) return;
    for (const auto& child : container->children()) child->setVisible(child->name == name);
}

void hideChildren(const Ref<DisplayObject>& frame) {
    const auto container = frame.as<Sprite>();
    if (!container) return;
    for (const auto& child : container->children()) child->setVisible(false);
}

// The item-use tutorial raises the count through it.
const auto kMembers = defineClass<UITips, Sprite>("kiv.UITips").method("modifyNum", &UITips::modifyNum);
}  // namespace

Ref<UITips> UITips::instance;

Ref<UITips> UITips::getInstance() {
    return Util::managedInstance(instance);
}

Value UITips::show(const Value& o, int showType, const Function& buyRet, int num) {
    // kFromScreen defers to the mode kept in GameUtil::tipsType, so isBuy_ has to be taken from
    // the resolved value and not from the argument.
    showType_ = showType == kFromScreen ? GameUtil::tipsType : showType;
    isBuy_ = showType_ == kBuy;
    o_ = o;
    buyRet_ = buyRet;
    num_ = num;
    // The fields above are set before open(), because fill() reads them whenever it runs: from
    // build() once the layout is in, or here when open() returns false and the layout is already
    // there.
    if (!open({.layout = "UITips", .maskAlpha = 0.6, .maskFadeSeconds = 0.6, .sendsClose = false})) {
        if (ui() && !isDispose()) guard("UITips:", [&] { fill(); });
    }
    return Value(this);
}

void UITips::build() {
    ui()->onClick("close_btn_弹动", bind(&UITips::close));
    for (const std::string_view button : kButtons) {
        const auto each = ui()->child<Sprite>(fmt::format("{}/{}", kInformation, button));
        each->addEventListener(ButtonLogic::EVENT_CLICK,
                               Function([this, name = std::string(button)] { clickHandle(Value(name)); }));
    }
    // The counter's buttons listen for raw touches and not for clicks, since a hold has to start
    // at the press and end at the release.
    const auto counter = part(kCounter);
    for (const auto& [name, step] : {std::pair{"jian_btn_弹动", -1}, std::pair{"jia_btn_弹动", 1}}) {
        needChild(counter, name)
            ->addEventListener(TouchEvent::TOUCH, Function([this, step](const Event& event) {
                                   counterTouch(static_cast<const TouchEvent&>(event), step);
                               }));
    }
    fill();
}

void UITips::forget() {
    Util::releaseInstance(instance, this);
}

void UITips::dispose() {
    if (isDispose()) return;
    // Both timers call back through a bare this, so they must be stopped before the popup goes.
    stopRepeat();
    // The map HUD hides its buttons for the buying popup, and would keep them hidden.
    if (std::exchange(asksShowTop_, false)) guardQuietly([&] { Util::callPlugin("uiShowTop", false, this); });
    lines_ = nullptr;
    effect_ = nullptr;
    description_ = nullptr;
    descriptionText_ = nullptr;
    kit::Screen::dispose();
}

// Looks a part up by its path under the information panel, such as "图标/lv_txt". Callers such as
// resetHeader() use the result without a test, so the layout must hold the names they ask for.
Ref<DisplayObject> UITips::part(std::string_view name) const {
    return findChild(ui(), fmt::format("{}/{}", kInformation, name));
}

// The content.

void UITips::fill() {
    const auto role = RoleInfo::getInstance();
    // The row is the first of these that exists: the data for this id at its exp, the row handed
    // over as data, the prop row of itemId, the weapon row of equipId, and at last the passed
    // record itself.
    row_ = o_.opt("exp").isPresent() ? role->getExpEquipData(o_["id"].str(), o_["exp"].toNumber())
                                     : o_.opt("data");
    if (row_.isAbsent()) row_ = role->prop.opt(o_.opt("itemId").toKey());
    if (row_.isAbsent()) row_ = role->wuqi().opt(o_.opt("equipId").toKey());
    if (row_.isAbsent()) row_ = o_;
    // What makes it equipment is the position field of the passed record, not the table in which
    // the row was found.
    isEquipment_ = o_.isRecord() && o_.has("position");

    resetHeader();
    if (isEquipment_) {
        showEquipment();
    } else {
        showItem();
    }
    if (isBuy_) checkMaterials();
    // modifyNum(0) writes the fresh count without moving it. The prices it writes are provisional:
    // showSalePrice() works out salePrice_ and chooseButtons() works out unitBuyPrice_ further
    // down, and both then write their text again.
    count_ = 1;
    salePrice_ = 0;
    modifyNum(0);
    if (isEquipment_) showExtraLines();
    showDescription();
    if (!isBuy_) showSalePrice();
    // Placing comes after the extra lines and the description, whose heights it reads.
    // chooseButtons() then needs popupH_ from it, and showPriceForSale() needs both the placed
    // rule and the visibility of the sell button.
    placeContent();
    chooseButtons();
    showPriceForSale();
    showPicture();
    if (isBuy_ && !asksShowTop_ && Util::plugin("uiShowTop")) {
        asksShowTop_ = true;
        guardQuietly([&] { Util::callPlugin("uiShowTop", true, this); });
    }
}

void UITips::resetHeader() {
    const auto information = ui()->child<Sprite>(kInformation);
    // Everything in the panel starts hidden, so a part that a mode needs has to be turned on by
    // the step that fills it; a new part left out of those steps stays invisible.
    for (const auto& child : information->children()) child->setVisible(false);
    for (const std::string_view frame : {"品质", "属性", "图标/品质", "图标/属性"}) hideChildren(part(frame));
    for (const std::string_view shown : {"bg", "品质", "标题_txt", "图标"}) part(shown)->setVisible(true);
    part("标题_txt").as<ZTextField>()->setColor(kWhite);
    setChildText(information, "图标/lv_txt", "");
    const auto frame = part("图标").as<Sprite>();
    if (const auto old = findChild(frame, "ico")) frame->removeChild(old, /*dispose=*/true);
    // The quality picks a child by name in both the title frame and the icon frame: 3 shows "q_3"
    // in each and hides its siblings.
    const std::string quality = "q_" + row_.opt("quality").str();
    showOnly(part("品质"), quality);
    showOnly(part("图标/品质"), quality);
    if (lines_) lines_->removeChildren(/*dispose=*/true);
    if (effect_) effect_->setVisible(false);
}

void UITips::showEquipment() {
    const auto role = RoleInfo::getInstance();
    const auto information = ui()->child<Sprite>(kInformation);
    part("属性")->setVisible(true);
    setChildText(information, "标题_txt", row_.opt("name").str());
    setChildText(information, "name_txt", "");
    const Value info = o_.opt("info");
    const std::string position = row_.opt("position").str();
    const bool isWeapon = position == "1";
    if (info.isPresent()) {
        part("shuxing_txt")->setVisible(true);
        // The damage type in info goes before the one in the table row. For a weapon it picks
        // three things: the mark "b_" plus the type on the icon, the mark of the plain type, and
        // the name that the plugin gives it.
        const Value damType = info.opt("dam_type").isPresent() ? info["dam_type"] : row_.opt("dam_type");
        if (isWeapon) {
            const std::string type = damType.str();
            if (const auto marker = findChild(part("图标/属性"), "b_" + type)) marker->setVisible(true);
            if (const auto marker = findChild(part("属性"), type)) marker->setVisible(true);
            if (Util::plugin("propertyWord2Name")) {
                guardQuietly([&] {
                    setChildText(information, "shuxing_txt", Util::callPlugin("propertyWord2Name", damType));
                });
            }
        } else if (position == "6") {
            setChildText(information, "shuxing_txt", "");
        } else {
            if (const auto marker = findChild(part("属性"), "hujia")) marker->setVisible(true);
            setChildText(information, "shuxing_txt", "护甲");
        }
    }
    const Value level = row_.opt("level");
    setChildText(information, "图标/lv_txt", level.str() + "级");
    const auto levelText = part("图标/lv_txt").as<ZTextField>();
    // A piece above the hero's level has its level and its title in red. resetHeader() has already
    // made the title white, so the other branch resets the level alone.
    if (role->level() < level.toNumber()) {
        levelText->setColor(kRed);
        part("标题_txt").as<ZTextField>()->setColor(kRed);
    } else {
        levelText->setColor(kWhite);
    }

    // The main figure comes from info's list when there is one, cut to whole numbers, and
    // otherwise from the table row. A weapon shows a range, so a min_dam of 12.7 and a max_dam of
    // 20.3 read "12 - 20"; other pieces show one number. If no source has a figure, the text says
    // that no data was found.
    std::string main;
    const Value list = info.opt("list");
    const auto whole = [](const Value& v) { return fmt::format("{}", toInt(std::trunc(v.toNumber()))); };
    if (list.isPresent()) {
        main = isWeapon ? whole(list[0].opt("v")) + " - " + whole(list[1].opt("v")) : whole(list[0].opt("v"));
    } else if (isWeapon && row_.opt("min_dam").isPresent()) {
        main = fmt::format("{} - {}", toInt(std::floor(row_["min_dam"].toNumber())),
                           toInt(std::floor(row_.opt("max_dam").toNumber())));
    } else if (!isWeapon && row_.opt("armor").isPresent()) {
        main = fmt::format("{}", toInt(std::floor(row_["armor"].toNumber())));
        struct Extra {
            Key key;
            std::string_view value;
            std::string_view label;
            std::string_view name;
        };
        const Extra extras[] = {{"def", "num1m_txt", "shuxingm_txt", "防御"},
                                {"btdef", "num1r_txt", "shuxingr_txt", "护甲防御"}};
        // The two further defences are shown only along this path, where the figures come from the
        // table row, and each only if the row has its key.
        for (const Extra& extra : extras) {
            if (row_.opt(extra.key).isAbsent()) continue;
            setChildText(information, extra.value, row_[extra.key]);
            setChildText(information, extra.label, extra.name);
            part(extra.value)->setVisible(true);
            part(extra.label)->setVisible(true);
        }
    }
    setChildText(information, "num1_txt", main.empty() ? "未找到数据" : main);
    part("num1_txt")->setVisible(true);
}

void UITips::showItem() {
    const auto information = ui()->child<Sprite>(kInformation);
    setChildText(information, "标题_txt", row_.opt("name").str());
    if (isType(row_, kFoodType)) {
        part("图标/lv_txt")->setVisible(false);
    } else {
        // For an item the level field on the icon carries the record's num instead, and goes back
        // to white because a piece of equipment may have left it red.
        setChildText(information, "图标/lv_txt", o_.opt("num").str());
        part("图标/lv_txt").as<ZTextField>()->setColor(kWhite);
    }
    // The counter's own touch listeners must see the touch begin; the next scene switches this back.
    ButtonLogic::IS_BEGIN_STOP = false;
    // The count can be chosen when selling, when buying, and when using an item of the counted
    // type. placeContent() reserves room for the counter by this flag.
    hasCounter_ = showType_ == kSell || (showType_ == kUse && isType(row_, kCountedUseType)) || isBuy_;
    const auto counter = part(kCounter);
    counter->setVisible(hasCounter_);
    if (hasCounter_) counter->parent()->setChildIndex(counter, counter->parent()->numChildren() - 1);

    const auto place = part("num1_txt");
    // The effect text takes the place and the width of the main figure, which only showEquipment()
    // makes visible. It is made once and kept for later fills.
    if (!effect_) {
        effect_ = make<ZTextField>("", kEffectFontSize,
                                   TextStyle{.color = kWhite, .w = place->width(), .lend = kEffectLeading});
        effect_->setPosition(place->x(), place->y());
        part("bg")->parent()->addChild(effect_);
    }
    effect_->setVisible(true);
    effect_->setText(effectText());
}

std::string UITips::effectText() const {
    // Declared outside the guard, so that a malformed reward or skill ends the collecting but the
    // lines gathered before it are still returned.
    std::string text;
    guard("UITips:", [&] {
        const auto addLine = [&](const std::string& line) {
            if (!text.empty()) text += "<br/>";
            text += line;
        };
        const auto rewards = missionrows::items(row_.opt("reward"));
        for (const auto& item : rewards | std::views::reverse) {
            if (item.key == "p") addLine("体力:+" + item.value);
        }
        const Value skills = row_.opt("skillID").isPresent()
                                 ? GameUtil::getSkillContent(row_["skillID"].str())
                                 : Value::list();
        for (int i = skills.size() - 1; i >= 0; --i) {
            const Value skill = skills[i];
            if (skill.opt("var").isPresent() && skill.opt("val").isPresent())
                addLine(figureName(skill["var"]) + " : " + signedValue(skill["val"]));
            // numTime has two meanings. Without num it is how long the effect lasts and gives one
            // line; with num it is the pause between repeats and follows the line with their
            // number.
            const std::string time = Util::getTimeToString(skill.opt("numTime").toNumber(), 1);
            if (skill.opt("numTime").isPresent() && skill.opt("num").isAbsent()) addLine("持续时间:" + time);
            if (skill.opt("num").isPresent()) {
                addLine("持续次数:" + skill["num"].str());
                addLine("每次间隔:" + time);
            }
        }
    });
    return text;
}

void UITips::checkMaterials() {
    hasMaterials_ = true;
    const auto role = RoleInfo::getInstance();
    const Value materials = Util::formatParams(row_.opt("material"));
    if (materials.isAbsent()) return;
    for (const auto& [id, value] : materials.entries()) {
        const Value item = role->prop.opt(id);
        // An id with no prop row is passed over: it gives no line and does not count as short.
        if (item.isAbsent()) continue;
        // A material with no amount, or with 0, asks for one. With 3 needed and 2 held the line is
        // red and hasMaterials_ becomes false; with 3 held it is white.
        const int need = value.isAbsent() || value.toInt() == 0 ? 1 : value.toInt();
        const bool isShort = role->getItemNum(id) < need;
        if (isShort) hasMaterials_ = false;
        addLine(fmt::format("{} × {}", item.opt("name").str(), need), isShort ? kRed : kWhite);
    }
}

void UITips::addLine(const std::string& text, uint32_t color) {
    if (!lines_) {
        lines_ = make<Sprite>();
        part("bg")->parent()->addChild(lines_);
    }
    // Taken before the bullet and the text are added, since both change the height of the
    // container. The first line sits at 0, and each later one 5 below what is there.
    const double y = lines_->numChildren() == 0 ? 0 : lines_->height() + kGap / 2;
    double x = 0;
    // Each line has the library's bullet before it.
    const Value library = ui()->libObj();
    if (ZAssetManager::getInstance()->getMCObject(library, kBullet).isPresent()) {
        const auto bullet = lines_->addNew<ZClip>(library, kBullet, ClipOptions{.set_libScale = kNaN});
        // Centres the bullet on the font size: one 10 high is moved down by (22 - 10) / 2 = 6.
        bullet->setPosition(0, y + (kBaseFontSize - bullet->height()) / 2);
        x = bullet->width() + kGap / 2;
    }
    const auto line =
        lines_->addNew<ZTextField>(text, kBaseFontSize, TextStyle{.color = static_cast<double>(color)});
    line->setPosition(x, y);
}

void UITips::showExtraLines() {
    const Value added = o_.opt("info").opt("addList");
    if (added.isAbsent() || !Util::plugin("propertyObjectChangeToView")) return;
    for (const Value& entry : added.items()) {
        guardQuietly([&] {
            // The plugin wants the table row inside the entry. It is set on a copy, so that the
            // caller's record does not gain a data field, and each entry has its own guard, so
            // that one that fails costs only its own line.
            const Value copy = entry.shallowCopy();
            copy.set("data", row_);
            const Value view = Util::callPlugin("propertyObjectChangeToView", copy);
            addLine(view.opt("k").str() + " " + view.opt("v").str(), kWhite);
        });
    }
}

void UITips::showDescription() {
    const Value text = row_.opt("description");
    const std::string description =
        text.isPresent() ? text.toText() : (isEquipment_ ? "装备介绍:无" : "道具介绍:无");
    if (!description_) {
        description_ = make<ZScrollPanel>();
        part("bg")->parent()->addChild(description_);
        descriptionText_ = make<ZTextField>("", kBaseFontSize, TextStyle{.color = kGrey});
        description_->addChild(descriptionText_);
    }
    const double x = part("图标")->x();
    // The icon's left margin is repeated on the right: a background of 400 with the icon at 20
    // leaves 360 for the text. The height is settled later, in placeContent().
    const double width = part("bg")->width() - 2 * x;
    description_->setX(x);
    descriptionText_->setText(description, kBaseFontSize, TextStyle{.color = kGrey, .w = width});
    description_->setSize(width, description_->height());
}

void UITips::showSalePrice() {
    part("线3")->setVisible(true);
    const Value diamond = row_.opt("diamond");
    const Value money = row_.opt("money");
    // With only a gold price of 100 the sale brings 33; with only a diamond price of 5 it brings
    // 50; with both, the gold price is taken whole. A gold price of 2 would give 0, and a row
    // without prices gives 0 too, so the result is raised to 1.
    double price = 0;
    if (diamond.isPresent()) {
        price = money.isPresent() ? money.toNumber() : diamond.toNumber() * kDiamondToGold;
    } else if (money.isPresent()) {
        price = std::trunc(money.toNumber() / kSaleDivisor);
    }
    salePrice_ = price > 0 ? toInt(price) : 1;
    setChildText(part("售价"), "num_txt", salePrice_);
    showTip();
}

void UITips::showPriceForSale() {
    // What a sale brings is shown wherever the popup offers one, under the last rule and above the buttons.
    const auto price = part("售价");
    price->setVisible(part("卖出_btn_弹动")->visible());
    if (!price->visible()) return;
    const auto line3 = part("线3");
    // This replaces the height that placeContent() gave the price: a rule at 300 that is 4 high
    // puts it at 309.
    price->setY(line3->y() + line3->height() + kPriceGap);
    centrePrice();
}

void UITips::centrePrice() {
    const auto price = part("售价");
    price->setX(std::floor((part("bg")->width() - price->width()) / 2));
}

void UITips::showTip() {
    if (!GameUtil::showTipLogic) return;
    guardQuietly([&] {
        // The logic is given the count, so modifyNum() asks again after each step. An absent
        // answer leaves the tip as it was.
        const Value tip = GameUtil::showTipLogic(o_, count_);
        if (tip.isAbsent()) return;
        part("tip_txt")->setVisible(true);
        setChildText(ui()->child<Sprite>(kInformation), "tip_txt", tip);
    });
}

void UITips::placeContent() {
    const auto bg = part("bg");
    const auto line1 = part("线1");
    const auto line2 = part("线2");
    const auto line3 = part("线3");
    const auto price = part("售价");
    const auto counter = part(kCounter);
    // Measured on the first fill only, because the code below moves the rule and the price and
    // resizes the background. The bottom band is the strip kept under the rule, or under the price
    // when buying, however tall the popup becomes.
    if (!measures_.isTaken) {
        measures_.isTaken = true;
        measures_.background = bg->height();
        measures_.bottomBand = isBuy_ ? measures_.background - (price->y() + price->height())
                                      : measures_.background - line3->y();
        measures_.minimum = kMinimumShare * measures_.background;
    }
    const auto information = ui()->child<ZClip>(kInformation);
    // The first rule hangs below the layout's area of basic attributes by one line of text and a
    // gap, 22 + 10.
    const Rect basic = areaRect(information->getCurrAreaById(Value("基础属性")));
    line1->setVisible(true);
    line1->setY(basic.y + kBaseFontSize + kGap);
    const double linesTop = line1->y() + kGap;
    double textTop = line1->y() + kGap;
    if (lines_ && lines_->numChildren() > 0) {
        lines_->setPosition(part("图标")->x(), linesTop);
        line2->setVisible(true);
        line2->setY(linesTop + lines_->height() + kGap);
        textTop = line2->y() + kGap;
    }
    const double counterRoom = hasCounter_ ? counter->height() + 2 * kGap : 0;
    // The room left for the description, in the popup's own units, hence the division by its
    // scale. With a stage of 800, scale 1, a band of 120, the text starting at 200 and no counter,
    // it is 760 - 120 - 200 = 440.
    const double panelH =
        kStageShare * Util::stageH / ui()->scaleY() - measures_.bottomBand - textTop - counterRoom;
    // The upper bound is raised to the lower one when there is little room, since std::clamp needs
    // its bounds in order. With 440 free and a width of 360, a text of 600 is cut to 440 and
    // scrolls, and a text of 30 counts as 72.
    const double textH = std::clamp(descriptionText_->height(), kLeastTextShare * description_->width(),
                                    std::max(panelH, kLeastTextShare * description_->width()));
    description_->setY(textTop);
    description_->setSize(description_->width(), std::min(textH, std::max(panelH, 0.0)));
    // Continuing those numbers, the long text gives 200 + 440 + 120 = 760. The short one gives
    // 392, which a background first measured at 600 raises to its minimum of 480, and the rule
    // then sits at 360.
    popupH_ = std::max(textTop + textH + measures_.bottomBand + counterRoom, measures_.minimum);
    line3->setY(popupH_ - measures_.bottomBand);
    counter->setY(line3->y() - kGap - counter->height());
    price->setY(line3->y() + line3->height() - 5 - price->height());
    centrePrice();
    part("tip_txt")->setY(price->y() + 5);
    bg->setHeight(popupH_);
}

void UITips::chooseButtons() {
    const auto information = ui()->child<Sprite>(kInformation);
    const auto button = [&](std::string_view name) { return part(name); };
    for (const std::string_view name : kButtons) button(name)->setVisible(false);
    // The information mode relabels this button, so its usual label is written back before a mode
    // is chosen.
    setChildText(button("使用_btn_弹动"), "tip_txt", "使  用");
    // The places are read before put() moves a button, as the branches below reuse one button's
    // place for another.
    const double left = button("卖出_btn_弹动")->x();
    const double right = button("使用_btn_弹动")->x();
    const double centre = part("bg")->width() / 2;
    const auto put = [&](std::string_view name, double x) {
        const auto each = button(name);
        each->setVisible(true);
        each->setX(x);
    };
    const double equipX = button("装备_btn_弹动")->x();
    const Value position = o_.opt("position");
    const bool isNamed = o_.opt("id").str() != "";
    if (isBuy_) {
        const Value diamond = row_.opt("diamond");
        // A diamond price of "0" counts as none, so the row is sold for gold. showBuyPrice()
        // repeats this test and must agree with it, or it would write the total on the hidden
        // button.
        const bool byGold = diamond.isAbsent() || diamond.str() == "0";
        unitBuyPrice_ = (byGold ? row_.opt("money") : diamond).toInt();
        put(byGold ? "money_btn_弹动" : "diamond_btn_弹动", centre);
        showBuyPrice();
    } else if (showType_ == kInfo && !isEquipment_) {
        // In the information mode an item gets a button only if its id has a prop row; the use
        // button then stands for showing where the item can be had.
        if (RoleInfo::getInstance()->prop.opt(o_.opt("id").toKey()).isPresent()) {
            put("使用_btn_弹动", centre);
            setChildText(button("使用_btn_弹动"), "tip_txt", "获取途径");
        }
    } else if (isEquipment_ && showType_ != kInfo) {
        // A piece needs an id to offer anything here. At position 0 it can be sold or equipped, at
        // the accessory position it can only be taken off, and at other positions no button
        // appears.
        if (isNamed && position.toNumber() == 0) {
            put("卖出_btn_弹动", left);
            put("装备_btn_弹动", equipX);
        } else if (isNamed && position.toNumber() == RoleInfo::kAccessoryPosition) {
            put("卸下_btn_弹动", centre);
        }
    } else if (isEquipment_) {
        // Equipment in the information mode offers nothing.
    } else if (showType_ == kSell) {
        put("卖出_btn_弹动", centre);
    } else if (showType_ == kBag && isType(row_, kFightBagType)) {
        put("装备_btn_弹动", centre);
    } else if (showType_ == kBag && isType(row_, kUsableFightBagType)) {
        put("使用_btn_弹动", left);
        put("装备_btn_弹动", right);
    } else if (showType_ == kBag && row_.opt("script").isPresent() && !isType(row_, kScriptType)) {
        put("使用_btn_弹动", centre);
    } else if (showType_ == kBag && o_.opt("equipId").isPresent()) {
        put("装备_btn_弹动", centre);
    } else if (showType_ == kUse) {
        put("使用_btn_弹动", centre);
    } else if (showType_ == kTakeOff || isType(row_, kUsableFightBagType)) {
        if (isType(row_, kUsableFightBagType)) {
            put("使用_btn_弹动", left);
            put("卸下_btn_弹动", right);
        } else {
            put("卸下_btn_弹动", centre);
        }
    }
    for (const std::string_view name : kButtons) {
        const auto each = button(name);
        // This comes to popupH_ less 55 and half the button's height: 480 with a button of 60
        // gives 395.
        each->setY(popupH_ - each->height() - kButtonRowLift + each->height() / 2);
    }
    (void)information;
}

void UITips::showBuyPrice() {
    const auto role = RoleInfo::getInstance();
    // Widened before the multiplication, so that a high price times a large count does not
    // overflow an int. The total turns red only when it exceeds what is held; an exact match stays
    // white.
    const int64_t total = static_cast<int64_t>(unitBuyPrice_) * count_;
    const Value diamond = row_.opt("diamond");
    const bool byGold = diamond.isAbsent() || diamond.str() == "0";
    const auto button = part(byGold ? "money_btn_弹动" : "diamond_btn_弹动");
    const int64_t held = byGold ? role->gold() : role->diamond();
    setChildText(button, "num_txt", fmt::format("{}", total));
    if (const auto text = findChild<ZTextField>(button, "num_txt"))
        text->setColor(total > held ? kRed : kWhite);
}

void UITips::showPicture() {
    const auto frame = part("图标").as<ZClip>();
    if (!frame) return;
    const auto role = RoleInfo::getInstance();
    // The model comes from row_, but the tint is looked up in the prop table, by itemId and then
    // by id, because row_ may come from another table or be the passed record.
    Value tintRow = role->prop.opt(o_.opt("itemId").toKey());
    if (tintRow.isAbsent()) tintRow = role->prop.opt(o_.opt("id").toKey());
    kit::placePicture(frame, "ico", {row_.opt("model").str(), "res/prop", tintRow.opt("color")},
                      kit::indexAbove(frame, "属性"));
}

// The counter.

void UITips::modifyNum(int n) {
    const Value limit = o_.opt("num");
    count_ += n;
    // The count stays between 1 and the record's num. With a num of 5, a step up from 5 gives 6
    // and is put back to 5; a num of 0 still leaves 1. Without num there is no upper bound.
    if (count_ <= 0) count_ = 1;
    if (limit.isPresent() && count_ > limit.toInt()) count_ = std::max(1, limit.toInt());
    // The maximum is tested first, so with a num of 1 the count of 1 announces EVENT_MAX and not
    // EVENT_MIN. The event goes out on every call that ends on a bound, even if the count did not
    // move.
    if (limit.isPresent() && count_ == limit.toInt()) {
        dispatchEventWith(Util::EVENT_MAX);
    } else if (count_ == 1) {
        dispatchEventWith(Util::EVENT_MIN);
    }
    // Before the layout is there only the count and its events are handled; fill() later starts
    // the count from 1 again.
    if (!ui()) return;
    if (isBuy_) {
        showBuyPrice();
    } else {
        showTip();
        setChildText(part("售价"), "num_txt", fmt::format("{}", static_cast<int64_t>(salePrice_) * count_));
        centrePrice();
    }
    const auto counter = part(kCounter);
    setChildText(counter, "num_txt", count_);
    needChild(counter, "disjia")->setVisible(!(limit.isPresent() && count_ < limit.toInt()));
    needChild(counter, "disjian")->setVisible(count_ == 1);
}

void UITips::counterTouch(const TouchEvent& event, int step) {
    const auto button = event.currentTarget.as<DisplayObject>();
    if (event.getTouch(button, TouchPhase::began)) {
        // A second press may begin before the first has ended. Without this its timers would
        // overwrite the stored ids, and the earlier ones could no longer be stopped.
        stopRepeat();
        modifyNum(step);
        holdTimer_ = Timer::setTimeout(Function([this, step] { startRepeat(step); }), kHoldMs);
    } else if (event.getTouch(button, TouchPhase::ended)) {
        stopRepeat();
    }
}

void UITips::startRepeat(int step) {
    // The timeout has fired, so its id is dropped and stopRepeat() will not clear a timer that is
    // already spent.
    holdTimer_ = 0;
    if (isDispose()) return;
    modifyNum(step);
    repeatTimer_ = Timer::setInterval(Function([this, step] { repeatStep(step); }), kRepeatMs);
}

void UITips::repeatStep(int step) {
    if (isDispose()) return stopRepeat();
    modifyNum(step);
}

void UITips::stopRepeat() {
    // 0 means that no timer runs. Swapping it in as the timer is cleared makes a repeated call
    // harmless, as when a release is followed by dispose().
    if (holdTimer_) Timer::clear(std::exchange(holdTimer_, 0));
    if (repeatTimer_) Timer::clear(std::exchange(repeatTimer_, 0));
}

// The hero details of the role info window.

void ShowDetaileText::construct(const Ref<Sprite>& ui) {
    ui_ = ui;
    flush();
}

void ShowDetaileText::flush() {
    const Value record = RoleInfo::getInstance()->getObject();
    const Value damType = record.opt("damType");
    const auto fields = ui_->children();
    for (const auto& child : fields | std::views::reverse) {
        const auto field = child.as<ZTextField>();
        // Names of four characters or fewer are skipped, as nothing would be left of them once the
        // suffix is cut off below.
        if (!field || child->name.size() <= 4) continue;
        const std::string& name = child->name;
        if (name == "shuxing_txt") {
            if (Util::plugin("propertyWord2Name"))
                guardQuietly([&] { field->setText(Util::callPlugin("propertyWord2Name", damType)); });
        } else if (name == "num_txt") {
            field->setText(record.opt("v_dam"));
        } else {
            // The field's name without its last four characters is the key into the hero's record,
            // so "def_txt" shows def. A key that the record lacks, and the key "l", leave the
            // field's text alone, so a new figure needs only a field named after it.
            const std::string key = name.substr(0, name.size() - 4);
            if (key != "l" && record.has(key)) field->setText(record[key]);
        }
    }
    if (const auto marks = findChild<Sprite>(ui_, "属性")) showOnly(marks, damType.str());
}

}  // namespace quorin
