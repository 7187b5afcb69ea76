/*
 * Runs the screen on which worn equipment is refined with materials and, once its experience is
 * full, replaced by the piece of the next level. A click in the bag only adds to a pending list;
 * select then works out experience, overflow, price and buttons anew, and undo takes the last
 * click back. Gold, materials and equipment change in pay and in buyLogic alone. start loads the
 * library or brings an existing screen back, and close slides it out before dispose. Nearly every
 * change ends in select, which must see the lists already updated.
 */
#include "logic/service/CastLogic.h"

#include <cmath>

#include "game/connserver/HttpConnect.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"
#include "ui/ZMaskLoading.h"

namespace quorin {

namespace {

constexpr std::string_view kFace = "界面";
// The slot selected when no other selection holds.
constexpr std::string_view kWeapon = "1";
// Experience gained for each unit of a material's price: a material worth 50 gold gives 15.
constexpr double kExpPerPrice = 0.3;
/// A diamond counts as 100 gold when a material has no gold price.
constexpr double kGoldPerDiamond = 100;
/// Each point of refining experience costs this much gold.
constexpr double kGoldPerExp = 100;
constexpr double kBarSeconds = 0.3;
constexpr double kFlySeconds = 0.5;
constexpr double kFadeSeconds = 0.3;
constexpr double kFadeScale = 0.1;
// Colours the price when the role has less gold than it asks.
constexpr uint32_t kShortColor = 0xFF0000;
constexpr uint32_t kPaidColor = 0xFFFFFF;
constexpr int kPurchaseForm = 3;
constexpr int kMaterialType = 1;
constexpr std::string_view kFullTip = "该装备的精炼值已经满了，不能再加入素材了";
constexpr std::string_view kLoadingId = "CastLogic";
constexpr double kEnterSeconds = 0.5;
/// How far above its place the screen comes from and goes to, in design units.
constexpr double kEnterRise = 300;

std::string path(std::string_view child) {
    return fmt::format("{}/{}", kFace, child);
}

Value itemRow(const Value& itemId) {
    return RoleInfo::getInstance()->prop.opt(itemId.toKey());
}

/// The piece's row: its own `data`, else its row of the equipment table.
Value pieceRow(const Value& record) {
    if (record.opt("data").isRecord()) return record["data"];
    return RoleInfo::getInstance()->wuqi().opt(record.opt("equipId").toKey());
}

// A field that does not read as a number counts as 0, so one incomplete row cannot turn a whole
// sum into NaN.
double number(const Value& row, Key key) {
    const double n = row.opt(key).toNumber();
    return std::isnan(n) ? 0 : n;
}

/// The pending experience of one slot, or of all with a null position, summed from the last entry to the
/// first as the cost has always been.
double pendingFor(const Value& pending, const Value& position) {
    double sum = 0;
    for (int i = pending.size() - 1; i >= 0; --i) {
        const Value entry = pending[i];
        if (position.isNull() || entry["pid"].equals(position)) sum += CastLogic::getSoExp(entry);
    }
    return sum;
}

/// Stops and hides the slot's refining flash and its highlight.
void calm(const Ref<ZClip>& slot) {
    if (const auto effect = findChild<ZClip>(slot, "精炼")) {
        effect->stop();
        effect->setVisible(false);
    }
    setChildVisible(slot, "选中", false);
}

std::string floorText(double n) {
    return std::to_string(toInt(std::floor(n)));
}

}  // namespace

Ref<CastLogic> CastLogic::instance;

Ref<CastLogic> CastLogic::getInstance() {
    if (instance) return instance;
    instance = make<CastLogic>();
    // Has the screen disposed when the stage turns. dispose clears the instance, so the next call
    // makes a new one.
    Util::addTurnStageDispose(Value(instance));
    return instance;
}

// The price is the gold price, else the diamond price times 100, else 1, so no material is
// worthless. Three pieces at 2 diamonds each give 200 * 0.3 * 3 = 180 experience.
double CastLogic::getSoExp(const Value& entry) {
    const Value item = itemRow(entry["itemId"]);
    double price = number(item, "money");
    if (price == 0 && item.opt("diamond").isPresent()) price = number(item, "diamond") * kGoldPerDiamond;
    if (price == 0) price = 1;
    return price * kExpPerPrice * entry["num"].toNumber();
}

Value CastLogic::start() {
    Util::pluginObj.set("bagClickItem", bind(&CastLogic::bagClickItem));
    Util::pluginObj.set("buyLogic", bind(&CastLogic::buyLogic));
    // The screen may be on its way out: enter then cancels the closing tween, whose end would have
    // disposed it.
    if (ui_) {
        enter();
    } else {
        ZAssetManager::load("UI铸造", "ui", bind(&CastLogic::libRet));
    }
    return Value(this);
}

void CastLogic::libRet(const Value& libObj) {
    // The answer may come after the screen was closed, or a second time when start was called
    // again during the load.
    if (isDisposed() || ui_) return;
    if (libObj.isAbsent()) {
        // Whatever waits on the screen goes on rather than waiting for good.
        dispatchEventWith(Util::EVENT_CLOSE);
        return dispose();
    }
    ui_ = make<ZUI>(libObj);
    ui_->setX(std::floor((Util::stageW - ui_->contentW()) / 2));
    ui_->setAlpha(0);
    ui_->setY(-kEnterRise * Util::powerScale);
    Util::root()->addChild(ui_);
    // An error while building is caught here, so the screen still comes in and can take input.
    guard("CastLogic.build:", [&] { build(); });
    enter();
}

void CastLogic::enter() {
    // Also undoes what close has set, since a screen that is still sliding out can be entered
    // again.
    isClosing_ = false;
    ui_->setTouchable(true);
    Tween::cancel(tween_);
    tween_ = Tween::to(ui_, kEnterSeconds, {{"alpha", 1}, {"y", 0}}, {.transition = "easeOutBack"});
    Util::callPlugin("uiShowTop", true, Value(this));
}

void CastLogic::build() {
    for (const std::string_view button : {"money_btn_弹动", "升级_btn_弹动", "取消_btn_弹动"})
        ui_->setChildVisible(path(button), false);
    ui_->onClick(path("close_btn_弹动"), bind(&CastLogic::close));
    ui_->onClick(path("money_btn_弹动"), bind(&CastLogic::pay));
    ui_->onClick(path("升级_btn_弹动"), bind(&CastLogic::upgrade));
    ui_->onClick(path("取消_btn_弹动"), bind(&CastLogic::undo));
    expBar_ = ui_->child(path("exp"));
    // The full width stands for a full bar. It has to be read before buildSlots, which leads
    // through select to showExp, where the width starts to change.
    srcExpW = expBar_->width();

    const auto face = ui_->child<ZClip>(kFace);
    bag_ = Util::callPlugin("newUIBag").as<DisplayObject>();
    if (bag_) {
        const Rect area = areaRect(face->getCurrAreaById(Value("内容")));
        bag_->setPosition(area.x, area.y);
        bag_->setWidth(area.width);
        bag_->setHeight(area.height);
        face->addChild(bag_);
    }
    buildSlots();
    flushBag();
}

void CastLogic::close() {
    // A second click during the closing tween must not send the close event again.
    if (isClosing_ || isDisposed()) return;
    isClosing_ = true;
    // Keeps the object alive through the event below, whose listeners may let go of their
    // references to it.
    const Ref<CastLogic> self(this);
    if (ui_) ui_->setTouchable(false);
    dispatchEventWith(Util::EVENT_CLOSE);
    Util::callPlugin("uiShowTop", false, Value(this));
    // Without a screen the library has not arrived yet. There is nothing to slide out, and libRet
    // will find the object disposed.
    if (!ui_) return dispose();
    Tween::cancel(tween_);
    tween_ = Tween::to(ui_, kEnterSeconds, {{"alpha", 0}, {"y", -kEnterRise * Util::powerScale}},
                       {.transition = "easeInBack", .onComplete = bind(&CastLogic::leaveFin)});
}

void CastLogic::leaveFin() {
    dispose();
}

void CastLogic::dispose() {
    if (isDisposed()) return;
    Tween::cancel(tween_);
    Tween::cancel(barTween_);
    seleteArr = Value::list();
    selectItemArr = Value::list();
    overNumCatch = Value::record();
    currSelect = nullptr;
    // Only this screen's own hooks go: a newer screen may have published its own meanwhile.
    if (Util::pluginObj.opt("bagClickItem") == Value(bind(&CastLogic::bagClickItem)))
        Util::pluginObj.remove("bagClickItem");
    if (Util::pluginObj.opt("buyLogic") == Value(bind(&CastLogic::buyLogic)))
        Util::pluginObj.remove("buyLogic");
    // The member is cleared before the display is disposed, so a call that arrives meanwhile finds
    // no screen.
    if (const auto ui = std::exchange(ui_, nullptr)) Util::disposeDisplay(ui);
    bag_ = nullptr;
    expBar_ = nullptr;
    if (instance == this) instance = nullptr;
    EventDispatcher::dispose();
}

// Slots are named by position: position "1" is the child "e_1". Without a screen or such a child
// the answer is null, and callers have to check it.
Ref<ZClip> CastLogic::slotOf(const Value& position) const {
    if (!ui_) return nullptr;
    return ui_->optionalChild<ZClip>(path("e_" + position.str()));
}

// Clears every slot, fills those with a worn piece and then restores the selection. It can run
// again at any time after build, as it does when an upgrade has arrived.
void CastLogic::buildSlots() {
    const Ref<ZClip> selected = currSelect;
    // A slot of a position with nothing worn stays an empty frame.
    for (const auto& child : ui_->child<ZClip>(kFace)->children()) {
        const auto slot = child.as<ZClip>();
        if (!slot || !slot->name.starts_with("e_")) continue;
        calm(slot);
        // Whether obj is a record is how the other methods tell a slot with a piece from an empty
        // one.
        slot->obj = Value();
        setChildText(slot, "num_txt", "");
        if (const auto old = slot->getChildByName("ico")) Util::disposeDisplay(old);
        if (const auto qualities = findChild<Sprite>(slot, "品质"))
            for (const auto& q : qualities->children()) q->setVisible(false);
    }
    for (const auto& [position, record] : RoleInfo::getInstance()->equipObj.entries()) {
        if (const auto slot = slotOf(Value(position))) showIco(slot, record);
    }
    // A piece handed in for an upgrade that could not be worn leaves its slot empty and unselected.
    if (selected && !selected->obj.isRecord()) currSelect = nullptr;
    // Selecting the same slot again is needed, because its piece may have changed and the figures
    // follow from select.
    if (selected && selected->obj.isRecord()) return select(selected);
    if (const auto weapon = slotOf(Value(kWeapon)); weapon && weapon->obj.isRecord()) select(weapon);
}

void CastLogic::showIco(const Ref<ZClip>& slot, const Value& record) {
    const Value row = pieceRow(record);
    // The piece's own level, raised by enhancing, as the hero screen and the enhancing screen tell it.
    setChildText(slot, "num_txt",
                 fmt::format("等级:{}", RoleInfo::getInstance()->getEquipLevel(record, {}, row)));
    slot->obj = record;
    calm(slot);

    if (const auto old = slot->getChildByName("ico")) Util::disposeDisplay(old);
    const auto picture = make<DisplayLoading>();
    picture->name = "ico";
    const Rect box = areaRect(slot->getCurrAreaById(Value("ico")));
    picture->setPosition(box.x, box.y);
    picture->setSize(box.width, box.height);
    picture->showLib(row.opt("model").str(), "res/prop");
    // Puts the picture just above the slot's lowest child and below the others; a slot without
    // children takes it at index 0.
    slot->addChildAt(picture, std::min(1, slot->numChildren()));

    if (const auto qualities = findChild<Sprite>(slot, "品质")) {
        // Only the frame of the piece's quality is shown, so quality 3 shows "q_3". A row without
        // a quality counts as 1.
        const std::string shown = "q_" + Value(row.opt("quality").intOr(1)).str();
        for (const auto& q : qualities->children()) q->setVisible(q->name == shown);
    }
    // The slot is filled again on every rebuild, and this check keeps it from being registered
    // anew each time.
    if (!slot->hasEventListener(TouchEvent::TOUCH, bind(&CastLogic::slotTouch))) {
        slot->setTouchable(true);
        slot->addEventListener(TouchEvent::TOUCH, bind(&CastLogic::slotTouch));
    }
}

void CastLogic::slotTouch(const Event& event) {
    const auto slot = event.currentTarget.as<ZClip>();
    if (!slot || !static_cast<const TouchEvent&>(event).getTouch(slot, TouchPhase::began)) return;
    select(slot);
}

// Doubles as the refresh of the whole screen: after a change to the pending lists it is called
// with the slot already selected. An empty slot is ignored, and the earlier selection stays.
void CastLogic::select(const Ref<ZClip>& slot) {
    if (!slot || !slot->obj.isRecord() || !ui_) return;
    // The old highlight goes off first. In the other order, selecting the same slot again would
    // leave it without one.
    if (currSelect) setChildVisible(currSelect, "选中", false);
    setChildVisible(slot, "选中", true);
    currSelect = slot;

    const Value record = slot->obj;
    const Value row = pieceRow(record);
    const double cap = number(row, "num");
    double total = pendingFor(seleteArr, nullptr);
    // Every slot's overflow comes from the pending list as it is now, so that material taken back by undo
    // no longer lowers the cost of the rest.
    double exp = 0;
    for (const auto& [position, piece] : RoleInfo::getInstance()->equipObj.entries()) {
        const double pieceCap = number(pieceRow(piece), "num");
        // The stored experience can exceed the cap, because pay adds all of the pending amount; it
        // is cut before the pending is added. With a cap of 100, 90 stored and 30 pending, grown
        // is 120 and the overflow 20.
        const double grown =
            std::min(number(piece, "exp"), pieceCap) + pendingFor(seleteArr, Value(position));
        const double overflow = grown >= pieceCap ? grown - pieceCap : 0;
        overNumCatch.set(position, overflow);
        // The loop covers all worn pieces for the cost, but the bar and the full mark need only
        // the selected one.
        if (Value(position).equals(row.opt("position"))) exp = std::min(grown, pieceCap);
    }
    // A row without a "num" has a cap of 0 and so counts as full.
    isMaxExp = exp >= cap;
    // Overflow is not charged for. Of the 30 pending points above, 20 are overflow, so only 10 are
    // paid.
    for (const auto& [position, overflow] : overNumCatch.entries()) total -= overflow.toNumber();

    showExp(row, exp);
    flushNum();
    showButtons(total);
}

void CastLogic::showExp(const Value& row, double exp) {
    const double cap = number(row, "num");
    ui_->setChildText(path("exp_txt"), floorText(exp) + "/" + row.opt("num").str());
    // A cap of 0 would mean a division by zero, so the bar is empty then. At 50 of 200, a bar 400
    // wide shrinks to 100.
    const double share = cap > 0 ? exp / cap : 0;
    // Clicks can follow each other faster than the bar moves, and two tweens must not pull at the
    // same width.
    Tween::cancel(barTween_);
    barTween_ = Tween::to(expBar_, kBarSeconds, {{"width", srcExpW * share}}, {.transition = "easeOut"});
}

// Paying and upgrading exclude each other: while material is pending, pay and undo are offered,
// and the upgrade only when nothing is pending, the piece is full and a next level exists.
void CastLogic::showButtons(double total) {
    ui_->setChildVisible(path("升级_btn_弹动"), false);
    const bool isPending = total > 0;
    if (isPending) {
        // Rounded up to whole gold: 10 points cost 1000. pay takes this stored amount, so the
        // price shown is the price charged.
        expend = toInt(std::ceil(total * kGoldPerExp));
        const auto price = ui_->child<ZTextField>(path("money_btn_弹动/num_txt"));
        price->setText(Value(expend));
        price->setColor(expend > RoleInfo::getInstance()->gold() ? kShortColor : kPaidColor);
    }
    ui_->setChildVisible(path("money_btn_弹动"), isPending);
    ui_->setChildVisible(path("取消_btn_弹动"), isPending);
    if (!isPending && isMaxExp && findCurrUpdateObj().isRecord())
        ui_->setChildVisible(path("升级_btn_弹动"), true);
}

// Adds up the stats of all worn pieces as they would be with the pending experience, and shows
// them beside the values from before.
void CastLogic::flushNum() {
    const auto role = RoleInfo::getInstance();
    double minDam = 0;
    double maxDam = 0;
    double def = 0;
    double armor = 0;
    double btdef = 0;
    for (const auto& [position, record] : role->equipObj.entries()) {
        const double exp = number(record, "exp") + pendingFor(seleteArr, Value(position));
        const Value grown = role->getExpEquipData(record.opt("id").str(), exp);
        if (!grown.isRecord()) continue;
        minDam += number(grown, "min_dam");
        maxDam += number(grown, "max_dam");
        def += number(grown, "def");
        armor += number(grown, "armor");
        btdef += number(grown, "btdef");
    }
    const struct {
        // A reference to the member, so filling it in the loop below keeps the text for later
        // calls.
        MaybeText& before;
        std::string now;
        std::string_view field;
        std::string_view label;
    } lines[] = {
        {srcAtkStr, floorText(minDam) + " - " + floorText(maxDam), "atk_txt", "攻击:"},
        {srcDefStr, floorText(def), "def_txt", "防御:"},
        {srcArmorStr, floorText(armor), "armor_txt", "护甲:"},
        {srcBtdef, floorText(btdef), "btdef_txt", "霸体防御:"},
    };
    for (const auto& line : lines) {
        // The first call after clearBefore sets the values to compare with, so it has to happen
        // while nothing is pending. If attack was "10 - 20" and material raises it to "12 - 24",
        // both are shown, the new one in green.
        if (!line.before) line.before = line.now;
        std::string shown = std::string(line.label) + *line.before;
        if (line.now != *line.before) shown += "  <font color='#00ff00'>" + line.now + "</font>";
        ui_->setChildText(path(line.field), shown);
    }
}

void CastLogic::flushBag() {
    const auto bag = bag_.as<UIBag>();
    if (!bag) return;
    const Value kept = Value::list();
    const Value stacks = RoleInfo::getInstance()->item();
    for (int i = stacks.size() - 1; i >= 0; --i) {
        const Value stack = stacks[i];
        // Only materials can be used for refining; other items don't appear in this bag.
        if (itemRow(stack["itemId"]).opt("type").toInt() != kMaterialType) continue;
        int left = stack["num"].toInt();
        // Pending material still belongs to the role until pay, so it is subtracted here for
        // display, whichever slot it was put into.
        for (const Value& entry : seleteArr.items()) {
            if (entry["itemId"].equals(stack["itemId"])) left -= entry["num"].toInt();
        }
        if (left <= 0) continue;
        if (left == stack["num"].toInt()) {
            kept.push(stack);
        } else {
            // The role's own stack must keep its number. With 5 in the stack and 2 pending, a copy
            // with 3 is shown; with all 5 pending, nothing.
            const Value copy = stack.shallowCopy();
            copy.set("num", left);
            kept.push(copy);
        }
    }
    bag->show(kept);
}

bool CastLogic::bagClickItem(const Ref<ZClip>& cell) {
    // False means that the click was not used here, as no worn piece is selected or there is no
    // screen.
    if (!currSelect || !currSelect->obj.isRecord() || !cell || !ui_) return false;
    if (isMaxExp) {
        Util::showTip(kFullTip);
        return true;
    }
    const Value record = cell->obj;
    const Value position = currSelect->obj.opt("position");
    Value found;
    for (const Value& entry : seleteArr.items()) {
        // Entries are kept per item and slot, so the same material given to two pieces makes two
        // entries, each counted for its own piece.
        if (entry["itemId"].equals(record["itemId"]) && entry["pid"].equals(position)) found = entry;
    }
    if (found.isRecord()) {
        found.set("num", found["num"].toInt() + 1);
    } else {
        seleteArr.push(Value::record({{"num", 1}, {"itemId", record["itemId"]}, {"pid", position}}));
    }
    // Records one element per click, in order, which is what undo goes back through.
    selectItemArr.push(record);
    // The icon starts from the cell's bounds, so this comes before flushBag shows the bag anew.
    flyIcon(cell, itemRow(record["itemId"]));
    flushBag();
    select(currSelect);
    return true;
}

// Purely for show: a copy of the item's picture flies from the cell to the selected slot, then
// shrinks and is disposed. It hangs on the root, not on the screen, and cleans up after itself.
void CastLogic::flyIcon(const Ref<ZClip>& cell, const Value& item) {
    const Rect from = cell->getBounds(Util::root().get());
    const Rect to = currSelect->getBounds(Util::root().get());
    const auto icon = make<DisplayLoading>();
    icon->setSize(from.width, from.height);
    // The pivot is at the centre, so the icon meets the centre of the slot and shrinks towards its
    // own middle.
    icon->setPivot(from.width / 2, from.height / 2);
    icon->setPosition(from.center().x, from.center().y);
    if (item.opt("color").isPresent()) icon->setColor(Util::toColor(item["color"]));
    icon->showLib(item.opt("model").str(), "res/prop");
    Util::root()->addChild(icon);
    const Ref<DisplayLoading> flying = icon;
    Tween::to(icon, kFlySeconds, {{"x", to.center().x}, {"y", to.center().y}},
              {.transition = "easeOut",
               .onComplete = Function([flying] {
                   Tween::to(flying, kFadeSeconds,
                             {{"alpha", 0}, {"scaleX", kFadeScale}, {"scaleY", kFadeScale}},
                             {.onComplete = Function([flying] { Util::disposeDisplay(flying); })});
               })});
}

void CastLogic::undo() {
    if (selectItemArr.size() == 0) return;
    const Value record = selectItemArr[selectItemArr.size() - 1];
    selectItemArr.as<List>()->pop();
    for (int i = seleteArr.size() - 1; i >= 0; --i) {
        const Value entry = seleteArr[i];
        if (!entry["itemId"].equals(record["itemId"])) continue;
        entry.set("num", entry["num"].toInt() - 1);
        // An entry must not stay with a count of 0, as pay would go through it as material.
        if (entry["num"].toInt() <= 0) seleteArr.as<List>()->removeAt(i);
        // One click added one piece, so one is taken back.
        break;
    }
    flushBag();
    select(currSelect);
}

void CastLogic::pay() {
    const auto role = RoleInfo::getInstance();
    // The gold is taken first. If that is refused, materials, experience and the pending lists
    // stay as they are.
    if (!role->modifyGold(-expend)) return;

    const Value arr = Value::list();
    for (int i = seleteArr.size() - 1; i >= 0; --i) {
        const Value entry = seleteArr[i];
        playEffect(slotOf(entry["pid"]));
        role->sellItem(entry["itemId"].str(), entry["num"].toInt(), 0);
        const Value record = role->equipObj.opt(entry["pid"].toKey());
        // The same formula as in the preview, so the piece gains what the bar has shown, plus any
        // overflow, which stays in its stored experience.
        const double exp = getSoExp(entry);
        if (record.isRecord()) record.set("exp", number(record, "exp") + exp);
        arr.push(Value::record({{"eid", record.opt("id").str()},
                                {"exp", exp},
                                {"itemId", entry["itemId"].str()},
                                {"num", entry["num"].toInt()}}));
    }
    if (arr.size() > 0) {
        Util::saveSDK("updateEquip", Value::record({{"gold", expend}}));
        // The raised experience is kept with the equipment, so that it outlives a relaunch.
        role->saveEquip();
        sendUpdate(arr, expend);
    }
    // The lists are emptied only now, after the loop and the report have used them, and before
    // select works out the screen again.
    seleteArr = Value::list();
    selectItemArr = Value::list();
    overNumCatch = Value::record();
    expend = 0;
    // Lets the refined stats become the new values to compare with when select reaches flushNum.
    clearBefore();
    flushBag();
    select(currSelect);
}

void CastLogic::sendUpdate(const Value& arr, int gold) {
    // Without a connection the refinement stands as saved locally, and nothing is reported.
    if (!Util::httpConnect) return;
    const Value request = Value::record({{"type", "updateEquip"},
                                         {"roleId", RoleInfo::getInstance()->roleId()},
                                         {"data", Value::record({{"gold", gold}, {"arr", arr}})}});
    // Each payment carries only its own material, so a second one must not replace a first still unanswered.
    Util::httpConnect->send(request, {}, {}, false, false);
}

void CastLogic::upgrade() {
    // The target is looked up anew, and only the tips for it are opened; nothing is spent here.
    const Value row = findCurrUpdateObj();
    if (row.isRecord()) Util::callPlugin("uiTips", row, kPurchaseForm);
}

Value CastLogic::findCurrUpdateObj() const {
    if (!currSelect || !currSelect->obj.isRecord()) return nullptr;
    const Value record = currSelect->obj;
    const Value piece = pieceRow(record);
    const int level = piece.opt("level").toInt();
    // Any row of the slot and the next level will do, but where the table has one for each job and quality,
    // a warrior's sword must not come back as a mage's staff, nor an advanced piece as a plain one.
    const auto likeness = [&](const Value& row) {
        // The job outweighs the quality: a row with the same job and another quality scores 2 and
        // beats one with only the same quality, which scores 1. Both together give 3.
        return (row.opt("job").equals(piece.opt("job")) ? 2 : 0) +
               (row.opt("quality").intOr(1) == piece.opt("quality").intOr(1) ? 1 : 0);
    };
    Value best = nullptr;
    for (const auto& [id, row] : RoleInfo::getInstance()->wuqi().entries()) {
        if (!row.opt("position").equals(record.opt("position")) || row.opt("level").toInt() != level + 1)
            continue;
        // Only a better score replaces the choice, so among equal rows the first one in the table
        // stays.
        if (!best || likeness(row) > likeness(best)) best = row;
    }
    return best;
}

// Answers true on every path, also when the purchase is refused, so the result does not tell
// whether anything was bought.
bool CastLogic::buyLogic(const Value& row, int price) {
    const auto role = RoleInfo::getInstance();
    if (role->gold() < price || !currSelect) return true;
    // The old piece goes before the new one is put on, so a piece the hero could not wear would leave the
    // slot empty: such an upgrade waits until he has the level.
    if (role->level() < row.opt("level").intOr(1)) {
        Util::showTip("装备等级高于角色等级，无法装备:(");
        return true;
    }
    const Value materials = Util::formatParams(row.opt("material"));
    if (materials.isRecord()) {
        // All materials are checked before the first is taken, so a shortage of the second does
        // not cost the player the first. A count below 1 is treated as 1, here and when taking.
        for (const auto& [itemId, count] : materials.entries()) {
            if (role->getItemNum(itemId) < std::max(1, count.toInt())) return true;
        }
        for (const auto& [itemId, count] : materials.entries())
            role->sellItem(itemId, std::max(1, count.toInt()), 0);
    }
    role->sellEquip(currSelect->obj.opt("id").str(), 0);
    // Stays up until buyUpdateRet closes it under the same id, which keeps the waiting visible
    // between giving up the old piece and wearing the new one.
    ZMaskLoading::getInstance()->show(kLoadingId);
    role->buyEquip(row.opt("eId").str(), row.opt("info"), price, false, bind(&CastLogic::buyUpdateRet));
    return true;
}

void CastLogic::buyUpdateRet(const Value& newId) {
    // Guarded so that an error in putting the piece on cannot leave the loading mask up.
    guard("CastLogic.setEquip:", [&] { RoleInfo::getInstance()->setEquip(newId.str()); });
    if (ZMaskLoading::instance) ZMaskLoading::instance->close(kLoadingId);
    // The answer can come after the screen has gone. The piece has been put on and the mask closed
    // by then; only the display work is skipped.
    if (isDisposed() || !ui_) return;
    playEffect(currSelect);
    // Before buildSlots, whose select would otherwise compare the new piece's stats with those of
    // the old one.
    clearBefore();
    buildSlots();
    flushBag();
}

// Plays the slot's refining clip once from the start. A null slot, or one without such a clip, is
// passed over.
void CastLogic::playEffect(const Ref<ZClip>& slot) {
    const auto effect = slot ? findChild<ZClip>(slot, "精炼") : nullptr;
    if (!effect) return;
    effect->setVisible(true);
    effect->gotoPlay(0);
    const Ref<ZClip> shown = effect;
    effect->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function([shown](const Event&) {
                                 // The listener goes with the first completed pass, so later plays
                                 // don't gather one listener each.
                                 shown->removeEventListeners(ZClip::EVENT_FRAME_COMPLETE);
                                 shown->stop();
                                 shown->setVisible(false);
                             }));
}

// Forgets the values to compare with; the next flushNum takes the stats it finds as the new ones
// and shows no green figures.
void CastLogic::clearBefore() {
    srcAtkStr.reset();
    srcDefStr.reset();
    srcArmorStr.reset();
    srcBtdef.reset();
}

}  // namespace quorin
