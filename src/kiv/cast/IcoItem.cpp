/*
 * Draws one equipment slot for the owner selected on the casting screen and raises its piece by
 * one level per click or per tick of a held button. A flush reads the owner first, and the drawing
 * steps then work from the record, row, job and cap left in the fields. A level-up pays first,
 * then changes the live record, announces and saves it, and asks the casting screen to flush. An
 * absent row_ stands for an empty slot, on which a level-up does nothing.
 */
#include "kiv/cast/IcoItem.h"

#include <algorithm>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "kiv/CastLogic2.h"
#include "kiv/kit/ItemCell.h"
#include "logic/rules/Presentation.h"
#include "platform/display/Image.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

constexpr std::string_view kButton = "升级_btn_弹动";
constexpr uint32_t kWhite = 0xFFFFFF;
/// What is short, in a red light enough to read on the screen's dark slate panels.
constexpr uint32_t kRed = 0xFF7A6A;
/// The partners' slots that always hold a record; the accessory may be missing.
constexpr int kLastMadeSlot = 5;
/// Stats the row leaves out: counts, chances and critical hits.
constexpr std::string_view kHiddenStats[] = {"次数", "概率", "暴击"};

// Looks for the words anywhere in the key, so 暴击伤害 is left out as well as 暴击 itself.
bool isShownStat(const Value& entry) {
    const std::string key = entry.opt("key").str();
    return std::none_of(std::begin(kHiddenStats), std::end(kHiddenStats),
                        [&](std::string_view word) { return key.find(word) != std::string::npos; });
}

}  // namespace

// slot_ has to be set before flush, which finds the piece by it. Placeholders of other slots are
// hidden for good: slot 3 hides e_1 and e_2 but leaves e_3 for draw to switch.
void IcoItem::construct(const Value& libObj, int slot) {
    ZClip::construct(libObj, "icoItem", ClipOptions{.set_libScale = kNaN});
    slot_ = slot;
    setTouchable(true);
    const std::string own = "e_" + std::to_string(slot);
    if (const auto frame = findChild<Sprite>(this, "ico")) {
        for (const auto& child : frame->children()) {
            if (child->name.starts_with("e_") && child->name != own) child->setVisible(false);
        }
    }
    const auto button = needChild(this, kButton);
    button->addEventListener(ButtonLogic::EVENT_CLICK, bind(&IcoItem::levelUp));
    button->addEventListener(ButtonLogic::EVENT_HOLDDOWN, bind(&IcoItem::startRepeat));
    button->addEventListener(ButtonLogic::EVENT_HOLDUP, bind(&IcoItem::stopRepeat));
    flush();
}

void IcoItem::dispose() {
    // Stopped first, so that no tick of a held button calls levelUp on a disposed row.
    stopRepeat();
    icoDisplay_ = nullptr;
    ZClip::dispose();
}

void IcoItem::flush() {
    guard("IcoItemErr:", [&] {
        readOwner();
        draw();
    });
}

// Without a selected head the owner of the last read stays. record_ and row_ are cleared before
// the lookups, so an early return leaves an empty slot for draw and not the piece shown before.
void IcoItem::readOwner() {
    const auto role = RoleInfo::getInstance();
    const auto screen = CastLogic2::instance;
    const auto head = screen ? screen->currSelectHead() : nullptr;
    if (head) owner_ = head->o();
    record_ = nullptr;
    row_ = nullptr;
    if (owner_.isAbsent()) {
        job_ = std::to_string(role->job());
        cap_ = role->level();
        const Value owned = role->equip();
        // Searched from the end: if two owned pieces claim this position, the later one is shown.
        for (int i = owned.size() - 1; i >= 0; --i) {
            if (owned[i].opt("position").toInt() == slot_) {
                record_ = owned[i];
                break;
            }
        }
    } else {
        const Value monster = role->getMosterData(owner_["id"].str());
        if (monster.isAbsent()) return;
        job_ = monster.opt("job").str();
        cap_ = Util::callPlugin("getSoulLevelInfo", owner_).opt("lv").toInt();
        // Missing containers are created inside the owner's own record, so that a piece made below
        // hangs on the record that levelUp hands to saveSoul.
        if (owner_.opt("info").isAbsent()) owner_.set("info", Value::record());
        const Value info = owner_["info"];
        if (info.opt("eo").isAbsent()) info.set("eo", Value::record());
        const Value pieces = info["eo"];
        const Text key = Value(slot_).toKey();
        record_ = pieces.opt(key);
        // Slots 1 to 5 get a blank record when none is there. For slot 6 a missing record stays
        // missing, and the row is drawn as empty.
        if (record_.isAbsent() && slot_ <= kLastMadeSlot) {
            record_ = Value::record();
            pieces.set(key, record_);
        }
    }
    if (record_.isAbsent()) return;
    if (!record_.has("position")) record_.set("position", slot_);
    const Value resolved = role->formatEO(record_);
    // When formatEO hands back a different record from the stored one, changes go to that record,
    // and levelUp must save the list instead of the soul.
    isListed_ = owner_.isAbsent() || !resolved.same(record_);
    record_ = resolved;
    row_ = role->getEquipData(record_, job_);
}

void IcoItem::draw() {
    const auto frame = findChild<Sprite>(this, "ico");
    const auto empty = findChild(frame, "e_" + std::to_string(slot_));
    // The field is emptied before the picture is disposed, so the early return for an empty slot
    // leaves no reference to it.
    if (const auto old = std::exchange(icoDisplay_, nullptr)) Util::disposeDisplay(old);
    if (row_.isAbsent()) {
        if (empty) empty->setVisible(true);
        kit::showQuality(frame, 1);
        setChildText(this, "name_txt", "未装备");
        for (const std::string_view item :
             {std::string_view("item1"), std::string_view("item2"), std::string_view("item3"), kButton})
            setChildVisible(this, item, false);
        setChildText(this, "money_txt", "");
        stopRepeat();
        return;
    }
    setChildText(this, "name_txt", row_.opt("name"));
    kit::showQuality(frame, row_.opt("quality").toInt());
    if (empty) empty->setVisible(false);
    if (const auto icon = frame.as<ZClip>()) {
        icoDisplay_ =
            kit::placePicture(icon, "icoDisplay", {row_.opt("model").str(), "res/prop", row_.opt("color")},
                              icon->numChildren());
    }
    // Must come before the next two calls, which both count from level_.
    level_ = RoleInfo::getInstance()->getEquipLevel(record_, job_, row_);
    drawStats();
    showPrice();
}

void IcoItem::drawStats() {
    const auto role = RoleInfo::getInstance();
    setChildVisible(this, "item1", true);
    setChildVisible(this, "item1/ico", false);
    setChildText(this, "item1/label1_txt", "等级 : " + std::to_string(level_));
    setChildText(this, "item1/label2_txt", "等级 : " + std::to_string(level_ + 1));
    std::vector<Value> stats;
    for (const Value& entry : role->getEquipNumArr(record_, job_, row_).items()) {
        if (isShownStat(entry)) stats.push_back(entry);
    }
    // Only the first two stats that pass the filter have room. If one passes, item2 shows it and
    // item3 is hidden.
    for (int i = 0; i < 2; ++i) {
        const std::string item = i == 0 ? "item2" : "item3";
        if (i >= static_cast<int>(stats.size())) {
            setChildVisible(this, item, false);
            continue;
        }
        const Value& entry = stats[i];
        setChildVisible(this, item, true);
        const std::string key = entry.opt("key").str();
        if (const auto icon = findChild<Image>(this, item + "/ico")) {
            // The stat's key is also the name of its icon texture; without such a texture the icon
            // is hidden and the text stands alone.
            const auto texture = ZAssetManager::getInstance()->getLibTexture(libObj(), Value(key).toKey());
            icon->setVisible(texture != nullptr);
            if (texture) icon->setTexture(texture);
        }
        const auto number = [&](int lv) {
            return Value(role->getEquipLevelNum(record_, entry, lv, job_, row_)).toText();
        };
        setChildText(this, item + "/label1_txt", key + " : " + number(level_));
        setChildText(this, item + "/label2_txt", key + " : " + number(level_ + 1));
    }
}

void IcoItem::showPrice() {
    const auto money = findChild<ZTextField>(this, "money_txt");
    const auto button = needChild(this, kButton);
    // With a cap of 30, a piece of level 29 can still rise and one of level 30 can't. Reaching the
    // cap during a hold also ends the repeat.
    if (cap_ <= level_) {
        setChildText(this, "money_txt", "装备等级不能超过角色等级");
        if (money) money->setColor(kRed);
        button->setVisible(false);
        stopRepeat();
        return;
    }
    // The price belongs to the level to be reached: a piece of level 9 asks for the price of 10.
    // Too little gold turns the text red but leaves the button, whose click then opens the offer
    // in levelUp.
    price_ = Util::callPlugin("getEquipLVMoney", level_ + 1).toInt();
    setChildText(this, "money_txt", "消耗金币 : " + std::to_string(price_));
    if (money) money->setColor(RoleInfo::getInstance()->gold() < price_ ? kRed : kWhite);
    button->setVisible(true);
}

void IcoItem::levelUp() {
    if (isDispose() || row_.isAbsent() || cap_ <= level_) return;
    const auto role = RoleInfo::getInstance();
    // Paying comes before any change to the record, so a refusal leaves the piece as it was. The
    // repeat is stopped so that a held button doesn't bring up the offer and the tip on every
    // tick.
    if (!role->modifyGold(-price_, true, "装备升级")) {
        stopRepeat();
        Util::callPlugin("uiShowBuyNew", "商城金币", "商城界面2");
        Util::showTip("金币不够，是否要用钻石兑换一些金币？");
        return;
    }
    if (record_.opt("info").isAbsent()) record_.set("info", Value::record());
    record_["info"].set("lv", level_ + 1);
    // Looked up after lv is written, since the new level may lead to another equipment row, whose
    // eId then becomes the record's equipId.
    const Value raised = role->getEquipData(record_, job_);
    if (raised.opt("eId").isPresent() && !raised["eId"].equals(record_.opt("equipId")))
        record_.set("equipId", raised["eId"]);
    role->announce(RoleInfo::EVENT_DATA_CHANGE);
    if (isListed_) {
        role->saveEquip();
    } else {
        role->saveSoul(owner_);
    }
    if (const auto screen = CastLogic2::instance) screen->flush(CastLogic2::kFlushMs);
}

void IcoItem::startRepeat() {
    // A second hold-down would otherwise overwrite the id of a running interval, which could then
    // no longer be cleared.
    stopRepeat();
    repeatTimer_ = ZSetTimeout::setInterval(bind(&IcoItem::levelUp), kRepeatMs);
}

void IcoItem::stopRepeat() {
    // An id of 0 means that no interval runs, so this may be called at any time, as draw and
    // dispose do.
    if (repeatTimer_) ZSetTimeout::clearInterval(std::exchange(repeatTimer_, 0));
}

}  // namespace quorin
