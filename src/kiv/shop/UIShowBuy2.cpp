/*
 * Runs a tabbed shop screen whose goods are drawn by chance from a table and kept in one stored
 * record per shop. Opening leads from show() through build(), arrive() and bindTabs() to
 * showShop(), which waits for the version check before getStock() decides whether the stored stock
 * still holds or drawStock() must make a new one; layOut() then builds the rows and the refresh
 * bar. These steps share buyObj, the record of the shop named by buyName, so a tab change replaces
 * both. Refreshes paid in diamonds are counted in that record, and the count sets both the next
 * price and what is left of the day's limit.
 */
#include "kiv/shop/UIShowBuy2.h"

#include <algorithm>
#include <cmath>

#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/ShowPropTip.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/shop/BuyItem2.h"
#include "kiv/shop/ShopDraw.h"
#include "kiv/shop/UIShowBuyLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Params.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr Key kFlushKey = "flushbuy";
constexpr std::string_view kDefaultLayout = "UIShopBuy2";
// The shop shown when show() gets no name, and the one refreshClick() turns to when the diamonds
// do not cover a refresh.
constexpr std::string_view kRecharge = "商城充值";
constexpr std::string_view kRechargeLayout = "商城界面2";
/// The tab of this shop shows the soul stones, whatever its label says.
constexpr std::string_view kSoulTab = "商城扫荡药水";
constexpr double kCountdownMs = 1000;
/// The shop comes in slowly and goes quickly.
constexpr double kFadeInSeconds = 1;
constexpr double kFadeOutSeconds = 0.3;
constexpr double kDayHours = 24;
constexpr std::string_view kDayStart = "4";

/// The monster kinds that a held soul stone may not be of, and those that the whole table offers.
bool isOfferedKind(const Value& kind, bool isHeld, bool isArena) {
    // The arena test comes first and ignores isHeld. Otherwise held souls pass unless they are of
    // kind 3, 5 or 6, while the whole table gives only kinds 1 and 2, so a soul of kind 4 can be
    // offered only when it is held.
    if (isArena) return kind.equals(Value(1));
    if (isHeld) return !kind.equals(Value(3)) && !kind.equals(Value(5)) && !kind.equals(Value(6));
    return kind.equals(Value(1)) || kind.equals(Value(2));
}

Value shopTable(std::string_view name) {
    return ZAssetManager::getInstance()->readJson(
        Util::tablePath("daojubiao/" + PinYinUtil::toPinyin(name) + ".jobj"));
}

// Gathers soul ids of one quality, from the held souls first and then from the whole table; the
// arena skips the held ones. Duplicates are not removed, so a held soul of kind 1 or 2 that is
// also in the table is listed twice.
Value soulCandidates(const Value& quality, bool isArena) {
    const auto role = RoleInfo::getInstance();
    const Value found = Value::list();
    if (!isArena) {
        for (const Value& soul : role->soulObj.opt("soulArr").items()) {
            const Value row = role->getMosterData(soul.opt("id").str());
            if (row.opt("quality").equals(quality) && isOfferedKind(row.opt("type"), true, false))
                found.push(soul.opt("id"));
        }
    }
    for (const Value& row : role->getAllSoulArr().items()) {
        if (row.opt("quality").equals(quality) && isOfferedKind(row.opt("type"), false, isArena))
            found.push(row.opt("id"));
    }
    return found;
}

const auto kMembers = defineClass<UIShowBuy2, Sprite>("kiv.UIShowBuy2")
                          .staticProperty("instance", [] { return UIShowBuy2::instance; })
                          .field("buyObj", &UIShowBuy2::buyObj)
                          .method("close", &UIShowBuy2::close);

}  // namespace

Ref<UIShowBuy2> UIShowBuy2::instance;

Ref<UIShowBuy2> UIShowBuy2::getInstance() {
    return Util::managedInstance(instance);
}

void UIShowBuy2::construct() {
    // The command looks up the static instance when it runs instead of binding this object, so it
    // does nothing once the screen is gone.
    DebugUDP::addCommend(kFlushKey, Function([] {
                             if (instance && !instance->isDispose()) instance->debugFlush();
                         }),
                         "刷新当前购买菜单");
    // Unlike the command above, this entry is bound to this very object, so dispose() has to take
    // it out again.
    Util::pluginObj.set(kFlushKey, bind(&UIShowBuy2::flushbuy));
}

Value UIShowBuy2::show(const Value& name, const Value& libName, const Function& showFin,
                       const Value& defClickId) {
    // These fields are set before open(), since build() and enter() read them. On a second opening
    // libName_ changes too, and rows made from then on use the new name.
    buyName = name.textOr(kRecharge);
    defClickId_ = defClickId;
    showFin_ = showFin;
    libName_ = libName.textOr(kDefaultLayout);
    if (const auto tip = ShowPropTip::instance) tip->close();

    // A second opening keeps the layout built first, and only changes the shop; one that comes while the
    // screen fades out calls it back.
    if (ui()) {
        if (isClosing()) stayOpen();
        arrive();
        clickDefault();
        return Value(this);
    }
    open({.layout = libName_,
          .maskAlpha = 0.5,
          .isModal = true,
          .entry = kit::Entry::fadeWhole,
          .fadeSeconds = kFadeOutSeconds,
          .fadeInSeconds = kFadeInSeconds});
    return Value(this);
}

void UIShowBuy2::build() {
    ui()->onClick("close_btn_弹动", bind(&UIShowBuy2::close));
    // cont_ must be set before arrive() below, which looks up the tabs, the rows and the currency
    // panel in it.
    cont_ = ui()->child<ZClip>("cont");
    if (const auto refresh = findChild(cont_, "bottom/刷新_btn_弹动"))
        refresh->addEventListener(ButtonLogic::EVENT_CLICK, bind(&UIShowBuy2::refreshClick));
    // The status text lies over the rows, which it must not keep from a touch.
    if (const auto tip = findChild(cont_, "tip_txt")) tip->setTouchable(false);
    arrive();
}

void UIShowBuy2::arrive() {
    // Cleared before bindTabs(), because a shop with its own currency sets it again in
    // showCurrency(). If the stock arrives at once, takeHud() below sees the flag and does
    // nothing; if it arrives later, showCurrency() releases the hold taken here.
    noShowTop_ = false;
    setChildVisible(cont_, "expend", false);
    bindTabs();
    takeHud();
}

void UIShowBuy2::enter() {
    const Point place = restingPlace();
    ui()->setX(place.x);
    ui()->setY(place.y);
    kit::Screen::enter();
    // The shop stands on the root by now: a detail popup whose layout is at hand opens at once, and must
    // come above it.
    clickDefault();
}

void UIShowBuy2::bindTabs() {
    const auto tabs = findChild<Sprite>(cont_, "标签_btnGroup");
    // A layout without tabs shows the one shop that was asked for.
    if (!tabs) return showShop(buyName);

    // arrive() runs again on a second opening, so the old listener is removed first to keep one
    // tab press from being handled twice.
    tabs->removeEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&UIShowBuy2::tabSelectHandle));
    tabs->addEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&UIShowBuy2::tabSelectHandle));
    Ref<DisplayObject> chosen;
    const auto children = tabs->children();
    // The walk goes from the last child to the first and does not stop at a match, so if two tabs
    // share the name the one nearest the front of the list is chosen.
    for (auto tab = children.rbegin(); tab != children.rend(); ++tab) {
        if ((*tab)->name.empty()) continue;
        if ((*tab)->name == kSoulTab) setChildText(*tab, "label_txt", "魂  石");
        if ((*tab)->name == buyName) chosen = *tab;
    }
    // An unknown shop name falls back to the first tab. If that child has no name either, no shop
    // is loaded.
    if (!chosen && !children.empty()) chosen = children.front();
    if (!chosen || chosen->name.empty()) return;
    // Set before the tab is selected, so that a select event raised by that call finds the name
    // unchanged in tabSelectHandle() and does not load the shop a second time.
    buyName = chosen->name;
    ButtonLogic::radioButtonSelect(chosen);
    showShop(chosen->name);
}

void UIShowBuy2::tabSelectHandle(const Event& event) {
    const auto tab = event.data.as<DisplayObject>();
    if (tab && !tab->name.empty() && tab->name != buyName) showShop(tab->name);
}

void UIShowBuy2::showShop(const std::string& name) {
    buyName = name;
    const Rect area = areaRect(cont_->getCurrAreaById(Value("内容")));
    // The box is looked up or made once and then reused by later tabs; only its rows are replaced.
    if (!rowsBox_) {
        rowsBox_ = findChild<Sprite>(cont_, "cont");
        if (!rowsBox_) {
            rowsBox_ = make<Sprite>();
            rowsBox_->name = "cont";
            cont_->addChild(rowsBox_);
        }
    }
    rowsBox_->setX(area.x);
    rowsBox_->setY(area.y);
    clearRows();
    setChildText(cont_, "tip_txt", "正在获取数据中...");
    const Ref<UIShowBuy2> self = this;
    // The name is kept for the callback, so a late answer for a tab already left is dropped. If
    // the player goes from shop A to shop B, the answer for A finds buyName at B and draws
    // nothing.
    const std::string shown = buyName;
    SaveLogic::getInstance()->checkServerVerFromKey(recordKey(), Function([self, shown] {
                                                        if (self->buyName == shown) self->getStock(false);
                                                    }));
}

// The stock.

Value UIShowBuy2::scheduleRow() const {
    return UIShowBuyLogic::scheduleRow(Value(buyName));
}

// Reads the record from the store again, draws new stock if the old has run out or a refresh is
// forced, and lays out the result. Changes held only in buyObj are lost here, which is why
// update() saves first.
void UIShowBuy2::getStock(bool isRefresh) {
    if (isDispose()) return;
    clearRows();
    buyObj = SaveLogic::getInstance()->readFromSql(recordKey());

    const Value schedule = scheduleRow();
    // NaN marks a shop without a schedule; drawStock() then gives its record no timeout.
    const double next = schedule.isRecord() ? Util::getTimeout(schedule.opt("time").str(),
                                                               schedule.opt("cycle").numberOr(kNaN))
                                            : kNaN;
    // Stored stock holds only if it has a list and a timeout that has not passed. A record without
    // a timeout is therefore drawn again on each call, while a timeout that is not a number
    // compares as not yet passed and keeps the stock.
    bool hasStock = buyObj.isRecord() && buyObj.opt("arr").isList();
    if (buyObj.isRecord() && buyObj.opt("timeout").isAbsent()) hasStock = false;
    if (buyObj.isRecord() && Util::timestamp() >= buyObj.opt("timeout").numberOr(kNaN)) hasStock = false;
    if (!hasStock || isRefresh) {
        if (!drawStock(isRefresh, next)) {
            if (buyObj.isRecord()) layOut();
            return;
        }
    }
    if (buyObj.isRecord()) layOut();
}

bool UIShowBuy2::drawStock(bool isRefresh, double nextRefresh) {
    // The table is checked before buyObj is touched, so a failed draw leaves the record and its
    // refresh count as they were read.
    const Value table = shopTable(buyName);
    if (!table.isRecord()) {
        setChildText(cont_, "tip_txt", "生成数据失败，没有找到“" + buyName + "”这个商店...");
        return false;
    }
    if (!buyObj.isRecord()) buyObj = Value::record();
    if (isRefresh) buyObj.set("flushNum", buyObj.opt("flushNum").numberOr(0) + 1);

    // isShowingSid() reads drawing_ while rows are drawn. It starts as the old stock and becomes
    // the new list at the first drawn row, so later boxes do not repeat a soul already picked in
    // this draw.
    drawing_ = buyObj.opt("arr");
    Value fresh;
    for (const auto& [box, rows] : table.entries()) {
        if (!rows.isList()) continue;
        const Value row = drawRow(rows);
        if (row.isAbsent()) continue;
        if (fresh.isAbsent()) {
            fresh = Value::list();
            drawing_ = fresh;
        }
        fresh.push(row);
    }
    drawing_ = Value();
    // If no box gave a row, the previous list stays in the record.
    if (fresh.isPresent()) {
        // Highest boxid first, because layOut() walks the list from its end: boxes 3, 1, 2 are
        // stored as 3, 2, 1 and appear as 1, 2, 3.
        fresh.as<List>()->sort([](const Value& a, const Value& b) {
            return a.opt("boxid").toNumber() > b.opt("boxid").toNumber();
        });
        buyObj.set("arr", fresh);
    }

    if (!std::isnan(nextRefresh)) {
        buyObj.set("timeout", nextRefresh);
        // A record without a day's end gets one here and starts its refresh count from nothing.
        if (buyObj.opt("flushTimeout").isAbsent()) {
            buyObj.set("flushTimeout", Util::getTimeout(kDayStart, kDayHours));
            buyObj.remove("flushNum");
        }
        saveBuyObj();
    } else if (buyObj.has("timeout")) {
        // An endless shop is drawn anew whenever it is shown, so it is not kept.
        buyObj.remove("timeout");
        saveBuyObj();
    }
    return true;
}

// Picks one row for a box, or an absent value if none qualifies. The result is a copy, so fields
// set on the stock row do not reach the table.
Value UIShowBuy2::drawRow(const Value& rows) const {
    std::vector<Value> candidates;
    const std::string os(Util::getCurrOS());
    for (const Value& row : rows.items()) {
        if (!shop::passes(row)) continue;
        if (row.opt("os").isPresent() && row.opt("os").str() != os) continue;
        // A soul stone row names no fixed good, so a soul is chosen for it before the draw, on a
        // copy. If no soul is left to offer, the row does not take part.
        if (row.opt("id").isAbsent() && row.opt("par").str().find("魂石") != std::string::npos) {
            const Value copy = row.shallowCopy();
            formatObject(copy, true);
            if (copy.opt("sid").isAbsent()) continue;
            candidates.push_back(copy);
            continue;
        }
        candidates.push_back(row);
    }
    const Value drawn = shop::drawByTickets(candidates, shop::MissingChance::countsOne);
    return drawn.isPresent() ? drawn.shallowCopy() : drawn;
}

// Reads soul words from `par` as pairs of word and quality and sets `sid` to a random soul of that
// quality not yet on show. The first word with a soul to offer wins; if none has one, `sid` is
// left as it was. With isCheck the record is not saved, as drawRow() calls this in the middle of a
// draw.
void UIShowBuy2::formatObject(const Value& obj, bool isCheck) {
    const Value words = Util::formatParams(obj.opt("par"));
    if (!words.isRecord()) return;
    for (const auto& [key, quality] : words.entries()) {
        const bool isArena = key.view() == "竞技场魂石";
        if (!isArena && key.view() != "魂石") continue;
        const Value offered = Value::list();
        for (const Value& sid : soulCandidates(quality, isArena).items()) {
            if (!instance || !instance->isShowingSid(sid.str())) offered.push(sid);
        }
        if (offered.size() == 0) continue;
        obj.set("sid", Util::getRandomObj(offered));
        if (!isCheck && instance) instance->saveBuyObj();
        return;
    }
}

bool UIShowBuy2::isShowingSid(std::string_view sid) const {
    // Outside a draw drawing_ is absent, and the stock in the record is searched instead.
    const Value list = drawing_.isPresent() ? drawing_ : buyObj.opt("arr");
    for (const Value& row : list.items()) {
        if (row.opt("sid").equalsText(sid)) return true;
    }
    return false;
}

void UIShowBuy2::saveBuyObj() {
    if (buyObj.isRecord()) SaveLogic::getInstance()->saveToSql(recordKey(), buyObj);
}

void UIShowBuy2::update() {
    // The save must come first, since getStock() replaces buyObj with what the store holds.
    saveBuyObj();
    getStock(false);
}

void UIShowBuy2::flushbuy() {
    getStock(false);
}

void UIShowBuy2::debugFlush() {
    // Forces a draw without taking diamonds, but drawStock() still counts it in flushNum, so the
    // next refresh may cost more or reach the limit.
    getStock(true);
}

// Laying the rows out.

void UIShowBuy2::clearRows() {
    for (const auto& row : items_) row->dispose();
    items_.clear();
    if (rowsBox_) {
        // Also removes children of the box that are not in items_, such as those that came with
        // the layout.
        for (const auto& child : rowsBox_->children()) child->dispose();
    }
}

void UIShowBuy2::layOut() {
    if (isDispose() || !rowsBox_) return;
    const double now = Util::timestamp();
    // Once the day's end has passed, the count is dropped and a new end is set. This must happen
    // before setupBottom(), which takes the limit and the price from flushNum.
    if (buyObj.opt("timeout").isPresent() &&
        (buyObj.opt("flushTimeout").isAbsent() || now >= buyObj.opt("flushTimeout").toNumber())) {
        buyObj.set("flushTimeout", Util::getTimeout(kDayStart, kDayHours));
        buyObj.remove("flushNum");
        saveBuyObj();
    }
    setChildText(cont_, "tip_txt", "");
    clearRows();

    const Rect area = areaRect(cont_->getCurrAreaById(Value("内容")));
    const Value list = buyObj.opt("arr");
    shop::Grid grid;
    eType.clear();
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value record = list[i];
        // The currency of the whole shop is taken from the record at index 0, which is the last
        // row laid out.
        if (i == 0) eType = record.opt("etype").str();
        const auto row = make<BuyItem2>(Value(libName_), record);
        const int index = static_cast<int>(items_.size());
        // The grid is measured from the first row's width, so the rows are expected to be equally
        // wide.
        if (index == 0) grid = shop::gridOf(area.width, row->width());
        const Point place = grid.place(index, row->height());
        row->setX(place.x);
        row->setY(place.y);
        rowsBox_->addChild(row);
        items_.push_back(row);
    }
    showCurrency();
    setupBottom();
}

void UIShowBuy2::showCurrency() {
    const auto expend = findChild<Sprite>(cont_, "expend");
    // Diamonds and gold need no panel of their own, and a currency the panel has no child for is
    // not shown either.
    if (eType.empty() || eType == "钻" || eType == "金币" || !expend || !expend->getChildByName(eType))
        return;
    expend->setVisible(true);
    // Hides all of the panel first, so the currency of a shop shown before does not stay; the
    // amount text is hidden with it and shown again below.
    for (const auto& child : expend->children()) child->setVisible(false);
    expend->getChildByName(eType)->setVisible(true);
    etypeTf_ = findChild<ZTextField>(expend, "num_txt");
    if (etypeTf_) {
        etypeTf_->setVisible(true);
        etypeTf_->setText(Value(RoleInfo::getInstance()->getExpendNum(Key(eType))));
    }
    listen(RoleInfo::getInstance(), RoleInfo::EVENT_ETYPE_MODIFY, bind(&UIShowBuy2::etypeHandle));
    // The flag keeps takeHud() from taking the map HUD later, and the release gives back a hold
    // already taken.
    noShowTop_ = true;
    releaseHud();
}

void UIShowBuy2::etypeHandle(const Event&) {
    if (etypeTf_ && !isDispose()) etypeTf_->setText(Value(RoleInfo::getInstance()->getExpendNum(Key(eType))));
}

// The refresh bar.

void UIShowBuy2::setupBottom() {
    // layOut() calls this each time the rows are rebuilt, so the earlier timer is stopped before a
    // new one can start.
    Timer::clear(countdown_);
    countdown_ = 0;
    const auto bottom = findChild<Sprite>(cont_, "bottom");
    if (!bottom) return;
    if (buyObj.opt("timeout").isAbsent()) return bottom->setVisible(false);

    countdown_ = Timer::setInterval(bind(&UIShowBuy2::tick), kCountdownMs);
    // Called once directly, so the clock does not wait a second for its first text.
    tick();
    const auto button = bottom->getChildByName("刷新_btn_弹动");
    Ref<DisplayObject> lastUnnamed;
    for (const auto& child : bottom->children()) {
        if (child->name.empty()) lastUnnamed = child;
    }
    const auto showRefresh = [&](bool visible) {
        if (button) button->setVisible(visible);
        if (lastUnnamed) lastUnnamed->setVisible(visible);
        setChildVisible(bottom, "tip2_txt", visible);
    };
    const Value schedule = scheduleRow();
    const Value limit = schedule.opt("num");
    // A schedule without `num` sets no limit. With a `num` of 3, the third refresh hides the
    // button and its text, but the bar itself stays for the countdown.
    if (limit.isPresent() && buyObj.opt("flushNum").numberOr(0) >= limit.toNumber()) {
        showRefresh(false);
        bottom->setVisible(button != nullptr);
        return;
    }
    flushD = refreshCost(schedule);
    if (const auto cost = findChild<ZTextField>(button, "num_txt")) {
        cost->isAnimationNum = false;
        cost->setText(Value(flushD));
    }
    showRefresh(true);
    bottom->setVisible(true);
}

// The price grows with the refreshes already made. With `flush` 10 and two made, an `addFlush` of
// 5 gives 10 + 5 * 2 = 20, and "*2" gives 10 * 2 * 2 = 40: the factor is multiplied by the count,
// not raised to it. The first refresh costs plain `flush`, and `maxFlush` is looked at only when
// `addFlush` is present.
int UIShowBuy2::refreshCost(const Value& schedule) const {
    double cost = 0;
    const double made = buyObj.opt("flushNum").numberOr(0);
    if (schedule.opt("flush").isPresent()) {
        cost = std::floor(schedule.opt("flush").toNumber());
        const Value add = schedule.opt("addFlush");
        if (add.isPresent()) {
            const std::string text = add.str();
            if (made > 0 && text.starts_with('*')) {
                cost = std::floor(schedule.opt("flush").toNumber() * Value(text.substr(1)).toNumber() * made);
            } else if (made > 0) {
                cost = std::floor(schedule.opt("flush").toNumber() + add.toNumber() * made);
            }
            const Value cap = schedule.opt("maxFlush");
            if (cap.isPresent() && cost > cap.toNumber()) cost = std::floor(cap.toNumber());
        }
    }
    // A price of 0, or one that is not a number, means the common price applies, so a `flush` of 0
    // does not make a refresh free.
    if (std::isnan(cost) || cost == 0) cost = Util::staticObj.opt("购买刷新钻石").toNumber();
    return toInt(cost);
}

void UIShowBuy2::refreshClick() {
    // Holding exactly the cost is enough, as in every other purchase.
    if (RoleInfo::getInstance()->diamond() >= flushD) {
        std::string question = "是否要花费“" + std::to_string(flushD) + "”钻石刷新货物？";
        const Value limit = scheduleRow().opt("num");
        if (limit.isPresent()) {
            // With a limit of 5 and 2 refreshes made, the question tells the player that 3 are
            // left.
            const int left = std::max(0, toInt(limit.toNumber() - buyObj.opt("flushNum").numberOr(0)));
            question += "今天还可以刷新:" + std::to_string(left) + "次！";
        }
        ZAlert::show(Value(question), ZAlert::OK | ZAlert::CANCEL, bind(&UIShowBuy2::refreshRet));
        return;
    }
    // The screen is already open, so this turns the same layout to the recharge shop.
    show(Value(kRecharge), Value(kRechargeLayout));
    Util::showTip("没有钻石了，是否花钱购买一些钻石？");
}

void UIShowBuy2::refreshRet(int type) {
    // The question can outlast the screen, so disposal is checked before any diamonds are taken.
    if (type != ZAlert::OK || isDispose()) return;
    // New stock is drawn only if the payment went through.
    if (RoleInfo::getInstance()->modifyDiamond(-flushD, true, "钻石刷新商城")) getStock(true);
}

void UIShowBuy2::tick() {
    if (isDispose() || buyObj.opt("timeout").isAbsent()) return;
    // At zero the clock just stands still; new stock comes with the next getStock(), not from
    // here.
    const double left = std::max(0.0, buyObj.opt("timeout").toNumber() - Util::timestamp());
    setChildText(cont_, "bottom/time_txt", Value(Util::getTimeToString(left)));
}

void UIShowBuy2::clickDefault() {
    if (defClickId_.isAbsent()) return;
    const Value wanted = defClickId_;
    // Cleared before the search, so the id is used once at most, even if no row matches.
    defClickId_ = Value();
    for (auto row = items_.rbegin(); row != items_.rend(); ++row) {
        if ((*row)->id.isPresent() && (*row)->id.equals(wanted)) return (*row)->click();
    }
}

// The map HUD's holds.

void UIShowBuy2::takeHud() {
    // holdsHud_ pairs the plugin calls: each true sent here is followed by one false from
    // releaseHud(), however often either is called.
    if (noShowTop_ || holdsHud_) return;
    holdsHud_ = true;
    if (const auto hud = UIRoleInfo3::instance) hud->showBag(Value(this));
    Util::callPlugin("uiShowTop", true, Value(this));
}

void UIShowBuy2::releaseHud() {
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    if (!holdsHud_) return;
    holdsHud_ = false;
    Util::callPlugin("uiShowTop", false, Value(this));
}

void UIShowBuy2::close() {
    // An open detail popup is one of this shop's rows, which go with it: its price button would buy
    // nothing.
    if (const auto tip = ShowPropTip::instance) tip->close();
    // The HUD is given back as the closing starts; if show() calls the screen back during the
    // fade, arrive() takes it again.
    releaseHud();
    kit::Screen::close();
}

void UIShowBuy2::dispose() {
    if (isDispose()) return;
    // The entry is removed only if it is still this screen's own, so one set by a newer screen
    // survives.
    if (Util::pluginObj.opt(kFlushKey).asFunction() == bind(&UIShowBuy2::flushbuy))
        Util::pluginObj.remove(kFlushKey);
    Timer::clear(countdown_);
    countdown_ = 0;
    clearRows();
    // Covers a disposal that did not go through close(); after close() the hold is already gone
    // and no second plugin call is made.
    releaseHud();
    buyObj = Value();
    kit::Screen::dispose();
}

void UIShowBuy2::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
