/*
 * Runs the tab that raises a worn piece to its next quality for gold and materials. A flush fills
 * the six slot icons from the selected owner and stores each piece in its icon's obj; the chosen
 * icon then feeds the comparison of the piece before and after the step. Drawing that comparison
 * also sets the price, the next quality and the material list, and the advance button works from
 * these. So the content has to be drawn for the chosen piece before a step is taken. A finished
 * step is saved first and announced last.
 */
#include "kiv/cast/JinjieLogic.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "kiv/CastLogic2.h"
#include "kiv/UITips.h"
#include "kiv/kit/ItemCell.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/Scenes.h"
#include "platform/display/Image.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
/// What is short, in a red light enough to read on the screen's dark slate panels.
constexpr uint32_t kRed = 0xFF7A6A;
// The slot icons are named e_1 to e_6. A partner gets blank records for slots 1 to 5, while slot 6
// is drawn only if a record exists.
constexpr int kSlots = 6;
constexpr int kLastMadeSlot = 5;
constexpr int kPictureDepth = 2;
constexpr int kSourcesShown = 5;
constexpr double kBadgeScale = 0.6;
constexpr std::string_view kQualityNames[] = {"（普通）", "（精良）", "（卓越）", "（传奇）", "（史诗）"};

/// The equipment level whose price, times the quality reached, is the price of a step.
int priceLevel(int quality) {
    // Takes the quality to be reached, not the present one: a step from 2 to 3 is priced by level
    // 60. Anything outside 2 to 4 falls to level 100.
    switch (quality) {
        case 2: return 20;
        case 3: return 60;
        case 4: return 80;
        default: return 100;
    }
}

// The percent words are tested first, so a key with both 概率 and 次数 gets "%".
std::string unitOf(const std::string& key) {
    if (key.find("概率") != std::string::npos || key.find("暴击") != std::string::npos) return "%";
    if (key.find("次数") != std::string::npos) return "次";
    return "";
}

// Children without a name are left as they are. If no child bears the given name, all the named
// ones end up hidden.
void showOnlyChild(const Ref<DisplayObject>& frame, const std::string& name) {
    const auto container = frame.as<Sprite>();
    if (!container) return;
    for (const auto& child : container->children()) {
        if (!child->name.empty()) child->setVisible(child->name == name);
    }
}

Ref<DisplayLoading> putPicture(const Ref<ZClip>& icon, const Value& row, std::string_view name) {
    return kit::placePicture(icon, name, {row.opt("model").str(), "res/prop", row.opt("color")},
                             kPictureDepth);
}

/// Where the item can be found, for the popup's button while the tab exists.
void sourcesAlert(const Value& record) {
    const Value targets = GameUtil::getItemTarget(record.opt("id").str());
    std::string text;
    for (int i = 0; i < std::min(kSourcesShown, targets.size()); ++i) {
        if (!text.empty()) text += "<br/>";
        text += targets[i].opt("tipStr").str();
    }
    ZAlert::show(text.empty() ? "???" : text, ZAlert::OK);
}

}  // namespace

// A material.

void PropIco::construct(const Value& libObj, std::string_view k, int num) {
    ZClip::construct(libObj, "道具ico2", ClipOptions{.set_libScale = kNaN});
    this->k = std::string(k);
    this->num = num;
    const auto role = RoleInfo::getInstance();
    // An id missing from the item table still gets its count drawn, but it has no picture, is
    // logged, and can't be touched.
    row = role->prop.opt(k);
    if (row.isPresent()) {
        setTouchable(true);
        const int quality = std::max(1, row.opt("quality").toInt());
        kit::showQuality(this, quality);
        putPicture(this, row, "dl");
        addEventListener(TouchEvent::TOUCH, bind(&PropIco::touchHandle));
    } else {
        Log::debug("没有找到道具ID:" + this->k, Log::ERROR);
        setTouchable(false);
    }
    // Capped for display: 12 owned of 5 needed reads "5/5", while 3 owned reads "3/5" in red.
    // checkNum counts afresh, so it doesn't depend on this number.
    num1 = std::min(role->getItemNum(k), num);
    setChildText(this, "num_txt", fmt::format("{}/{}", num1, num));
    if (const auto text = findChild<ZTextField>(this, "num_txt")) text->setColor(num1 < num ? kRed : kWhite);
}

bool PropIco::checkNum() const {
    return RoleInfo::getInstance()->getItemNum(k) >= num;
}

// Takes the full need, not num1. advance calls this only after checkNum has held for every
// material and the gold is paid.
void PropIco::useProp() const {
    RoleInfo::getInstance()->sellItem(k, num, 0);
}

void PropIco::touchHandle(const Event& event) {
    // Reacts to the start of a touch only, so moving or lifting the finger doesn't open the tip
    // again.
    if (!static_cast<const TouchEvent&>(event).getTouch(this, TouchPhase::began) || row.isAbsent()) return;
    UITips::getInstance()->show(row, UITips::kFromScreen, nullptr, num1);
}

// The tab.

void JinjieLogic::construct(const Ref<ZClip>& clip) {
    clip_ = clip;
    const auto slots = needChild<Sprite>(clip, "ico_btnGroup");
    slots->addEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&JinjieLogic::chooseHandle));
    needChild(clip, "cont/进阶_btn_弹动")
        ->addEventListener(ButtonLogic::EVENT_CLICK, bind(&JinjieLogic::advance));
    // The icons must hold their records before e_1 is selected, because drawContent reads the
    // piece from the chosen icon's obj.
    flush();
    if (const auto first = findChild(slots, "e_1")) ButtonLogic::radioButtonSelect(first);
    // A hook shared by the whole program, which is why dispose has to clear it again.
    GameUtil::useLogic = Function([](const Value& record) { sourcesAlert(record); });
}

// With clip_ cleared, a later flush returns at once. The list of materials is emptied before its
// members are disposed, so it never holds disposed ones.
void JinjieLogic::dispose() {
    GameUtil::useLogic = nullptr;
    for (const auto& material : std::exchange(materials_, {})) material->dispose();
    clip_ = nullptr;
    chosen_ = nullptr;
    materialBox_ = nullptr;
    Object::dispose();
}

Value JinjieLogic::resolve(const Value& record) const {
    // A record with nothing but an id is a reference to a piece of the equipment list and is
    // looked up there. Any other value is handed back unchanged, an absent one included.
    if (record.isRecord() && record.size() == 1 && record.has("id"))
        return RoleInfo::getInstance()->getEquipDataById(record["id"].str());
    return record;
}

void JinjieLogic::chooseHandle(const Event&, const Value& option) {
    chosen_ = option.as<ZClip>();
    drawContent();
}

void JinjieLogic::flush() {
    if (!clip_) return;
    const auto role = RoleInfo::getInstance();
    const auto slots = needChild<Sprite>(clip_, "ico_btnGroup");
    // Every slot is drawn empty first, so that a piece taken off, or one of the previous owner,
    // doesn't stay on its icon.
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (const auto icon = findChild<ZClip>(slots, "e_" + std::to_string(slot)))
            drawIcon(icon, nullptr, true);
    }
    const auto screen = CastLogic2::instance;
    const auto head = screen ? screen->currSelectHead() : nullptr;
    owner_ = head ? head->o() : Value();
    // A record whose position has no icon is skipped; of two records with the same position, the
    // one drawn later stays.
    const auto draw = [&](const Value& record) {
        const auto icon = findChild<ZClip>(slots, "e_" + record.opt("position").str());
        if (icon) drawIcon(icon, record, true);
    };
    if (owner_.isAbsent()) {
        job_ = std::to_string(role->job());
        for (const Value& record : role->equip().items()) {
            if (record.opt("position").toInt() > 0) draw(record);
        }
    } else {
        const Value monster = role->getMosterData(owner_["id"].str());
        if (monster.isPresent()) {
            job_ = monster.opt("job").str();
            if (owner_.opt("info").isAbsent()) owner_.set("info", Value::record());
            if (owner_["info"].opt("eo").isAbsent()) owner_["info"].set("eo", Value::record());
            const Value pieces = owner_["info"]["eo"];
            // Blank pieces are put into the owner's own record, each with its position, since draw
            // finds the icon by that. This has to happen before the loop below, which draws
            // whatever the container holds.
            for (int slot = 1; slot <= kLastMadeSlot; ++slot) {
                const Text key = Value(slot).toKey();
                if (pieces.opt(key).isAbsent()) pieces.set(key, Value::record({{"position", slot}}));
            }
            for (const Value& record : pieces.items()) {
                if (record.isPresent()) draw(record);
            }
        }
    }
    drawContent();
}

// Serves both the slots and the two comparison pictures; hasBadge is false for the latter. An
// absent record or row gives quality 0 and an icon without a level that can't be touched.
void JinjieLogic::drawIcon(const Ref<ZClip>& icon, const Value& given, bool hasBadge) {
    const auto role = RoleInfo::getInstance();
    const Value record = resolve(given);
    const Value row = record.isPresent() ? role->getEquipData(record, job_) : Value();
    const int quality = row.isPresent() ? role->getEquipQuality(record, job_, row) : 0;
    auto tip = findChild<ZClip>(icon, "tip");
    const bool isNew = hasBadge && record.isPresent() && role->getIsJJEo(record, owner_.opt("id").str());
    // The badge is made the first time a piece needs it, and later calls find it by its name "tip"
    // and only switch it. Without the library no badge is made, hence the null test below.
    if (isNew && !tip) {
        const Value library = ZAssetManager::getInstance()->getLibObj("UIRoleInfo3.zmc");
        if (library.isPresent()) {
            tip = make<ZClip>(library, "新", ClipOptions{.set_libScale = kNaN});
            tip->name = "tip";
            tip->setScale(kBadgeScale);
            icon->addChild(tip);
            tip->play();
        }
    }
    if (tip) tip->setVisible(isNew);
    // Holds the resolved record, not the bare reference that may have been given; drawContent and
    // advance both start from it.
    icon->obj = record.isPresent() ? record : Value(nullptr);
    const std::string q = "q_" + std::to_string(quality);
    showOnlyChild(findChild(icon, "品质"), q);
    showOnlyChild(findChild(icon, "品质背景"), q);
    if (const auto level = findChild(icon, "num_txt")) {
        level->setVisible(row.isPresent());
        if (row.isPresent())
            setChildText(icon, "num_txt", fmt::format("等级 : {}", role->getEquipLevel(record, job_, row)));
    }
    for (const auto& child : icon->children()) {
        // A slot's placeholder has the same name as the slot icon itself, so an empty e_3 shows
        // its child e_3. The comparison icons are named "ico" and so never show one.
        if (child->name.starts_with("e_")) child->setVisible(row.isAbsent() && child->name == icon->name);
    }
    icon->setTouchable(row.isPresent());
    putPicture(icon, row, "dl");
}

void JinjieLogic::drawContent() {
    const auto role = RoleInfo::getInstance();
    const auto cont = needChild<ZClip>(clip_, "cont");
    const auto slots = needChild<Sprite>(clip_, "ico_btnGroup");
    const Value record = chosen_ ? resolve(chosen_->obj) : Value();
    if (record.isAbsent()) {
        const auto first = findChild<ZClip>(slots, "e_1");
        // An empty choice falls back to e_1. Selecting it runs chooseHandle, which draws the
        // content in a nested call, so nothing is left to do here once chosen_ is e_1. If e_1 is
        // empty too, the nested call finds it already chosen and hides the content instead of
        // selecting it again without end.
        if (first && first != chosen_) {
            ButtonLogic::radioButtonSelect(first);
            if (chosen_ == first) return;
        }
        cont->setVisible(false);
        return;
    }
    cont->setVisible(true);
    cont->play();
    // The two drawStat calls below share this list so as not to show a stat twice; it must start
    // empty for each piece.
    shownKeys_.clear();

    const Value row = role->getEquipData(record, job_);
    drawIcon(needChild<ZClip>(cont, "进阶前/ico"), record, false);
    setChildText(cont, "进阶前/名字_txt", row.opt("name").str());
    const int quality = role->getEquipQuality(record, job_);
    const auto showQualityName = [&](std::string_view path, int q) {
        // Qualities count from 1 and the names from 0, so quality 3 reads index 2, （卓越）. The clamp
        // lets a quality of 0 use the first name.
        const int index = std::clamp(q, 1, kTopQuality) - 1;
        setChildText(cont, path, kQualityNames[index]);
        if (const auto text = findChild<ZTextField>(cont, path))
            text->setColor(Value("0x" + Util::getQualityColor(std::to_string(q))).toUint());
    };
    showQualityName("进阶前/后缀_txt", quality);

    // A record need not carry its position; the equipment row then supplies it for the preview and
    // the materials.
    const Value position = record.opt("position").isPresent() ? record["position"] : row.opt("position");
    const bool isTop = quality + 1 > kTopQuality;
    // At the top quality the piece is compared with itself, as there is no higher one to preview.
    nextQuality_ = std::min(quality + 1, kTopQuality);
    const int level = role->getEquipLevel(record, job_);
    // A throwaway record for the preview: same equipment and level, next quality. The player's own
    // piece stays untouched until advance.
    const Value after = Value::record({{"equipId", record.opt("equipId")},
                                       {"position", position},
                                       {"info", Value::record({{"lv", level}, {"q", nextQuality_}})}});
    const Value afterRow = role->getEquipData(after, job_);
    drawIcon(needChild<ZClip>(cont, "进阶后/ico"), after, false);
    setChildText(cont, "进阶后/名字_txt", afterRow.opt("name").str());
    showQualityName("进阶后/后缀_txt", nextQuality_);

    drawStat(1, record, row, after, afterRow);
    drawStat(2, record, row, after, afterRow);

    const auto money = findChild<ZTextField>(cont, "money_txt");
    const auto button = needChild(cont, "进阶_btn_弹动");
    if (isTop) {
        setChildText(cont, "money_txt", "已进阶到最大等级");
        if (money) money->setColor(kWhite);
        // Quality 0 only clears the materials of the piece shown before.
        drawMaterials(0, 0);
        button->setVisible(false);
        return;
    }
    // A step from quality 2 to 3 costs three times the level-60 price: if that is 500, the step
    // costs 1500. advance charges this stored value.
    price_ = nextQuality_ * Util::callPlugin("getEquipLVMoney", priceLevel(nextQuality_)).toInt();
    setChildText(cont, "money_txt", fmt::format("消耗金币 : {}", price_));
    if (money) money->setColor(role->gold() >= price_ ? kWhite : kRed);
    drawMaterials(nextQuality_, position.toInt());
    button->setVisible(true);
}

// Fills line n, 1 or 2, with one stat before and after the step. The lines must be drawn in order,
// since the second may pick a stat by what the first has shown. A line without a stat to compare
// is hidden.
void JinjieLogic::drawStat(int n, const Value& record, const Value& row, const Value& after,
                           const Value& afterRow) {
    const auto role = RoleInfo::getInstance();
    const auto cont = needChild<ZClip>(clip_, "cont");
    const std::string item = "item" + std::to_string(n);
    const auto hide = [&] { setChildVisible(cont, item, false); };
    const Value beforeList = role->getEquipNumArr(record, job_, row);
    const Value afterList = role->getEquipNumArr(after, job_, afterRow);
    if (beforeList.isAbsent() || afterList.isAbsent()) return hide();
    const bool isAccessory = record.opt("position").toInt() == RoleInfo::kAccessoryPosition;
    // For an accessory, stats with 伤害 in their key are dropped from both lists, so they take up
    // neither of the two lines.
    const auto keep = [&](const Value& list) {
        std::vector<Value> kept;
        for (const Value& entry : list.items()) {
            if (isAccessory && entry.opt("key").str().find("伤害") != std::string::npos) continue;
            kept.push_back(entry);
        }
        return kept;
    };
    const std::vector<Value> before = keep(beforeList);
    const std::vector<Value> later = keep(afterList);
    const size_t index = static_cast<size_t>(n - 1);
    if (before.size() <= index && later.size() <= index) return hide();

    Value beforeEntry;
    Value afterEntry;
    std::string key;
    if (index < before.size()) {
        beforeEntry = before[index];
        key = beforeEntry.opt("key").str();
        shownKeys_.push_back(key);
        // Paired by key, not by place, because the next quality may list its stats in another
        // order. From the end, so the last of several equal keys counts.
        for (auto it = later.rbegin(); it != later.rend(); ++it) {
            if (it->opt("key").str() == key) {
                afterEntry = *it;
                break;
            }
        }
    } else {
        for (auto it = later.rbegin(); it != later.rend(); ++it) {
            const std::string each = it->opt("key").str();
            if (std::find(shownKeys_.begin(), shownKeys_.end(), each) != shownKeys_.end()) continue;
            afterEntry = *it;
            key = each;
            shownKeys_.push_back(key);
            break;
        }
    }
    // Also reached when the piece has a stat that the next quality lacks.
    if (afterEntry.isAbsent()) return hide();
    setChildVisible(cont, item, true);
    if (const auto icon = findChild<Image>(cont, item + "/ico")) {
        const auto texture = ZAssetManager::getInstance()->getLibTexture(clip_->libObj(), Value(key).toKey());
        icon->setVisible(texture != nullptr);
        if (texture) icon->setTexture(texture);
    }
    const std::string unit = unitOf(key);
    // Both columns use the present level, so the difference between them comes from the quality
    // alone.
    const int level = role->getEquipLevel(record, job_, row);
    const auto number = [&](const Value& owned, const Value& entry, const Value& data) {
        return Value(role->getEquipLevelNum(owned, entry, level, job_, data)).toText();
    };
    const std::string now = beforeEntry.isPresent() ? number(record, beforeEntry, row) : "0";
    setChildText(cont, item + "/label1_txt", key + " : " + now + unit);
    setChildText(cont, item + "/label2_txt", key + " : " + number(after, afterEntry, afterRow) + unit);
}

void JinjieLogic::drawMaterials(int quality, int position) {
    const auto cont = needChild<ZClip>(clip_, "cont");
    // Old materials go first, on every path, so the early returns below leave the area empty. The
    // box itself is kept and used again.
    for (const auto& material : std::exchange(materials_, {})) Util::disposeDisplay(material);
    if (!materialBox_) {
        materialBox_ = make<Sprite>();
        cont->addChild(materialBox_);
    }
    if (quality == 0) return;
    const Rect area = areaRect(cont->getCurrAreaById(Value("素材区域")));
    materialBox_->setPosition(area.x, area.y);
    const Value list = RoleInfo::getInstance()->getEquipProp2(position, job_, quality);
    // Returning here also protects the division by the count and the call of front() below.
    if (list.isAbsent() || list.size() == 0) return;
    for (const auto& [id, count] : list.entries())
        materials_.push_back(make<PropIco>(clip_->libObj(), std::string_view(id), count.toInt()));
    // Each material is centred in an equal share of the area: three of width 80 in an area of 300
    // get cells of 100 and a margin of 10, and stand at 10, 110 and 210. The first one's width is
    // used for all.
    const double cell = area.width / static_cast<double>(materials_.size());
    const double margin = (cell - materials_.front()->width()) / 2;
    for (size_t i = 0; i < materials_.size(); ++i) {
        materials_[i]->setX(static_cast<double>(i) * cell + margin);
        materialBox_->addChild(materials_[i]);
    }
}

// All checks come before anything is spent: gold first, then every material. Had each material
// been used as soon as it was checked, a shortage of the second would have cost the player the
// first.
void JinjieLogic::advance() {
    const auto role = RoleInfo::getInstance();
    if (role->gold() < price_) {
        Util::callPlugin("uiShowBuyNew", "商城金币", "商城界面2");
        Util::showTip("金币不够，是否要用钻石兑换一些金币？");
        return;
    }
    for (const auto& material : materials_) {
        if (!material->checkNum()) return Util::showTip("素材不够，无法进阶");
    }
    // The gold is taken before the materials, so a refused payment uses up none of them.
    if (!role->modifyGold(-price_, true, "进阶消耗")) return;
    for (const auto& material : materials_) material->useProp();

    const Value shown = chosen_ ? chosen_->obj : Value();
    // The change goes to the record that formatEO returns, which may be another than the one on
    // the icon; the choice of where to save depends on that.
    const Value record = role->formatEO(shown);
    if (record.opt("info").isAbsent()) record.set("info", Value::record());
    record["info"].set("q", nextQuality_);
    // Read after q is written: the new quality may lead to another equipment row, and the record
    // has to point to it.
    const Value raised = role->getEquipData(record, job_);
    if (raised.opt("eId").isPresent() && !raised["eId"].equals(record.opt("equipId")))
        record.set("equipId", raised["eId"]);
    // The list is saved for the hero, for a piece that formatEO replaced, and for one that carries
    // an id. That last test is needed because the icon holds an already resolved record, which
    // formatEO may return as it is. Otherwise the piece lives inside the partner's record.
    const bool isListed = owner_.isAbsent() || !record.same(shown) || shown.opt("id").isPresent();
    if (isListed) {
        role->saveEquip();
    } else {
        role->saveSoul(owner_);
    }
    // The hero's slot 2 reaching quality 3 is logged as "主角进阶:2_品质3". A partner is logged under
    // its name, and not at all if its data can't be found.
    const std::string position = record.opt("position").str();
    if (owner_.isAbsent()) {
        Util::saveSDK("进阶",
                      Value::record({{"详细", fmt::format("主角进阶:{}_品质{}", position, nextQuality_)}}));
    } else if (const Value monster = role->getMosterData(owner_["id"].str()); monster.isPresent()) {
        Util::saveSDK("进阶", Value::record({{"详细", fmt::format("{}:{}_品质{}", monster.opt("name").str(),
                                                                  position, nextQuality_)}}));
    }
    // Comes last, so that listeners find the new quality, the spent gold and the used materials
    // all in place.
    role->announce(RoleInfo::EVENT_DATA_CHANGE);
}

}  // namespace quorin
