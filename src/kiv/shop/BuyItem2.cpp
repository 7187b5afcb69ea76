/*
 * Draws one shop row and carries its purchase from the click to the payment or the grant.
 * construct() completes the record and drawCell() turns it into title, price, subtitle and
 * picture. A click goes through the channel's permission check and then to a script hook, a yes/no
 * question or the item tip. The question's yes ends in payStep() for real money or goldPack()
 * otherwise, while the tip's answer reaches buyRetFun(), which checks funds, grants and deducts.
 * Real-money orders finish in orderRet(), working on a copied Order because the row may be gone by
 * then.
 */
#include "kiv/shop/BuyItem2.h"

#include <cmath>
#include <limits>
#include <map>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "kiv/ShowPropTip.h"
#include "kiv/kit/ItemCell.h"
#include "kiv/shop/ShopDraw.h"
#include "kiv/shop/UIShowBuy2.h"
#include "logic/boot/MainLogic.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Payment.h"
#include "logic/session/GameConnect.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "runtime/Number.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Drops.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UserId.h"
#include "ui/ZAlert.h"
#include "ui/ZMaskLoading.h"

namespace quorin {
namespace {

// The `etype` text that marks a price in real money. currency() is compared with it to choose the
// price rules, the wording of the question and the payment path.
constexpr std::string_view kRmb = "人民币";
// The mask is shown and closed under this key during a payment, so the show and close calls in
// payStep() must keep using the same one.
constexpr std::string_view kPayMask = GameUtil::kPayMask;
constexpr double kTestPrice = 0.01;
/// The corvel channel answers its permission check later; the row asks again this often.
constexpr double kPermissionPollMs = 500;
// Util::payRet holds the state of the permission check: this value while the answer is awaited, 0
// once payment may go on, and anything else is shown to the player as an error code.
constexpr int kPermissionPending = -100;
/// A permission check that threw counts as this refusal.
constexpr int kPermissionFailed = -1;
// The wendo order states its amount in cents, so 6.5 yuan is sent as 650.
constexpr double kCentsPerYuan = 100;

std::string priceText(double price) {
    return Value(price).toText();
}

std::string coloured(std::string_view text, std::string_view colour) {
    return "<font color='#" + std::string(colour) + "'>" + std::string(text) + "</font>";
}

std::string qualityTip(std::string_view text, const Value& row) {
    return coloured(text, Util::getQualityColor(row.opt("quality").str()));
}

// How often a product has been paid for with real money, read afresh from the saved table on each
// call. This is separate from the record's `buyNum`, which countPurchase() raises for in-game
// purchases.
int purchasesOf(const Value& productId) {
    const Value counts = SaveLogic::getInstance()->readFromSql("rmb_productId");
    return counts.opt(productId.toKey()).toInt();
}

}  // namespace

// Must run before the row is used. It fills gaps in the record first, because drawCell() and the
// purchase steps read `expend` and `etype` from it and do not look at `money` or `diamond` again.
void BuyItem2::construct(const Value& libName, const Value& record) {
    obj_ = record;
    lib_ = libName.str();
    zm_ = make<ZClip>(lib_, "item");
    addChild(zm_);
    // The clip is what a touch finds; the cell hears it.
    zm_->setTouchable(true);
    id = obj_.opt("id");

    if (obj_.opt("par").isPresent() && id.isAbsent() && obj_.opt("sid").isAbsent())
        UIShowBuy2::formatObject(obj_);
    // An explicit `expend` wins, then `money`, then `diamond`. Only the last also settles the
    // currency: a record with just `diamond` 30 becomes `expend` 30 with `etype` 钻.
    if (obj_.opt("expend").isAbsent()) {
        if (obj_.opt("money").isPresent()) {
            obj_.set("expend", obj_.opt("money"));
        } else if (obj_.opt("diamond").isPresent()) {
            obj_.set("expend", obj_.opt("diamond"));
            obj_.set("etype", "钻");
        }
    }
    // The sold-out mark is hidden and touches are switched on before drawCell(), which may reverse
    // both. Done afterwards, these lines would wipe out a sold-out state that was just drawn.
    setChildVisible(zm_, "售罄", false);
    setTouchable(true);
    addEventListener(TouchEvent::TOUCH, bind(&BuyItem2::touchHandle));

    if (const auto back = findChild<Sprite>(zm_, "背景")) {
        if (obj_.opt("etype").isAbsent()) obj_.set("etype", "金币");
        // The background holds one child per currency, found by name. Without a child for this
        // currency the children are left as they are, so that the row does not lose its whole
        // background.
        if (back->getChildByName(currency())) {
            for (const auto& child : back->children()) child->setVisible(child->name == currency());
        }
    }
    drawCell();
}

double BuyItem2::width() const {
    return zm_ ? zm_->width() : 0;
}

double BuyItem2::height() const {
    return zm_ ? zm_->height() : 0;
}

// The visible mark is itself the state; no flag is kept beside it. It is shown when the stock or
// the single purchase is used up, and also by drawIcon() for a row without a model. A clip without
// the mark counts as not sold out.
bool BuyItem2::isSoldOut() const {
    const auto mark = findChild(zm_, "售罄");
    return mark && mark->visible();
}

// Drawing.

void BuyItem2::drawCell() {
    const auto role = RoleInfo::getInstance();
    const Value type = obj_.opt("type");
    // The shape of the record decides where its data comes from. Type 2 is a pack that describes
    // itself, `sid` names a soul looked up among the monsters, a record with neither `id` nor
    // `sid` is a currency pack read from `par`, and the rest are looked up by id.
    if (type.equals(Value(2))) {
        data_ = obj_;
        title_ = obj_.opt("name").isPresent() ? obj_.opt("name").str() : id.str();
    } else if (obj_.opt("sid").isPresent()) {
        data_ = role->getMosterData(obj_.opt("sid").str());
        title_ = data_.opt("name").str();
    } else if (id.isAbsent()) {
        // Diamonds are looked at before gold, so a `par` with both is titled by its diamonds; a
        // `name` in the record replaces either title. data_ stays absent here, which later makes
        // drawIcon() choose the plain picture.
        const shop::ParWord diamonds = shop::parItem(obj_.opt("par"), "钻");
        const shop::ParWord gold = shop::parItem(obj_.opt("par"), "金币");
        if (!diamonds.key.empty())
            title_ = diamonds.value.str() + "钻石";
        else if (!gold.key.empty())
            title_ = gold.value.str() + "金币";
        if (obj_.opt("name").isPresent()) title_ = obj_.opt("name").str();
    } else {
        // Type 1 looks in the equipment table and other types in the item table. Only a record
        // without a type tries equipment after items, so an id present in both tables then
        // resolves to the item.
        data_ = type.equals(Value(1)) ? role->wuqi().opt(id.toKey()) : role->prop.opt(id.toKey());
        if (data_.isAbsent() && type.isAbsent()) data_ = role->wuqi().opt(id.toKey());
        if (data_.isPresent())
            title_ = data_.opt("name").str();
        else
            Util::showErrToStage("没有找到ID为:" + id.str() + "的道具或者装备");
    }

    price = ShowPropTip::getExpend(obj_, 1);
    if (currency() == kRmb) {
        // The order of these two steps matters: on the qv channel the price is rounded up to whole
        // yuan last, so 5.5 becomes 6 and the test price of 0.01 becomes 1.
        if (Util::isSuperID()) price = kTestPrice;
        if (Util::CHANNEL == "qv") price = std::ceil(price);
    }
    // A price is shown as it is, without the roll of a changing number.
    if (const auto field = findChild<ZTextField>(zm_, "num_txt")) {
        field->isAnimationNum = false;
        field->setText(Value(priceText(price)));
    }
    if (!title_.empty()) setChildText(zm_, "标题_txt", Value(title_));
    drawSubtitle();

    // The record's own model goes before the one in the table.
    const Value model = obj_.opt("model").isPresent() ? obj_.opt("model") : data_.opt("model");
    drawIcon(model);
    // drawIcon() adds its picture as the newest child, which would cover the mark, so a visible
    // mark is moved back to the top afterwards.
    if (const auto mark = findChild(zm_, "售罄"); mark && mark->visible()) {
        mark->parent()->setChildIndex(mark, mark->parent()->numChildren() - 1);
    }
}

// Limited rows show what is left of the limit: `num` 5 with `buyNum` 3 gives "2/5". Max keeps the
// count at 0 if more was bought than the limit allows. Real-money rows without a limit show the
// first-purchase promise instead, judged by the saved purchase count.
void BuyItem2::drawSubtitle() {
    std::string subtitle;
    if (obj_.opt("num").isPresent()) {
        const int limit = obj_.opt("num").toInt();
        const int left = std::max(0, limit - obj_.opt("buyNum").toInt());
        subtitle = std::to_string(left) + "/" + std::to_string(limit);
        if (left == 0) soldOut(false);
    } else if (currency() == kRmb) {
        const int paid = purchasesOf(obj_.opt("productId"));
        // For real-money rows the mere presence of `type`, whatever its value, means the product
        // can be bought once. click() applies the same rule.
        const bool isOnce = obj_.opt("type").isPresent();
        // Only diamonds come twice on a product's first purchase: a gold pack promises nothing of the kind.
        const bool isDoubled = !shop::parItem(obj_.opt("par"), "钻").key.empty();
        if (paid == 0 && (isOnce || isDoubled))
            subtitle = "<b>" + coloured(isOnce ? "仅限一次!" : "首冲双倍!", "FFCC99") + "</b>";
        else if (paid > 0 && isOnce)
            soldOut(false);
    }
    // The text is set even when the subtitle is empty, so the field does not keep the placeholder
    // from the clip.
    if (const auto field = findChild(zm_, "副标题_txt")) setChildText(zm_, "副标题_txt", Value(subtitle));
}

// Uses one of two pictures: a bare one for packs and currency, which have no table row, or a
// framed cell with quality, colour and soul mark for goods that have one. Without a model nothing
// is drawn and the row is marked sold out.
void BuyItem2::drawIcon(const Value& model) {
    const auto place = zm_->getCurrAreaById(Value("图标"));
    if (model.isAbsent() || model.str().empty()) {
        setChildVisible(zm_, "售罄", true);
        return;
    }
    const Rect area = areaRect(place);
    if (data_.isAbsent() || obj_.opt("type").equals(Value(2))) {
        const auto icon = make<DisplayLoading>();
        icon->name = "ico";
        icon->autoScaleType = DisplayLoading::kFillLongerSide;
        double scale = obj_.opt("icoScale").numberOr(1);
        if (std::isnan(scale)) scale = 1;
        icon->setSize(area.width, area.height);
        icon->setScaleX(scale);
        icon->setScaleY(scale);
        // Half of the space freed by the scale goes on each side, which keeps the picture centred:
        // an area 100 wide with scale 0.5 shifts it by floor(100 * 0.5 / 2) = 25.
        icon->setX(area.x + std::floor(area.width * (1 - scale) / 2));
        icon->setY(area.y + std::floor(area.height * (1 - scale) / 2));
        zm_->addChild(icon);
        icon->showLib(model.str(), "res/prop");
        return;
    }
    // The record's own model may stand in for the table's, so the frame is drawn here and not from the id.
    const auto cell = make<ZClip>(lib_, "道具框");
    const bool isSoul = obj_.opt("sid").isPresent();
    kit::showQuality(cell, data_.opt("quality").toInt());
    const auto picture = kit::placePicture(cell, "ico",
                                           {.model = isSoul ? "头像_" + model.str() : model.str(),
                                            .dir = isSoul ? "res/head" : "res/prop",
                                            .color = data_.opt("color")});
    if (picture) picture->autoScaleType = DisplayLoading::kFillLongerSide;
    setChildVisible(cell, "num_txt", false);
    // The soul mark is raised above the picture, which was placed in the cell just before.
    if (const auto mark = findChild(cell, "魂石")) {
        mark->setVisible(isSoul);
        if (isSoul) cell->setChildIndex(mark, cell->numChildren() - 1);
    }
    // The cell is fitted to the height of the area, with the same factor for both axes so that it
    // keeps its proportions. A cell 80 high in an area of 60 gets 0.75. A cell without height
    // keeps scale 1, which avoids a division by zero.
    const double side = cell->height() > 0 ? area.height / cell->height() : 1;
    cell->setScaleX(side);
    cell->setScaleY(side);
    cell->setX(area.x + (area.width - cell->width()) / 2);
    cell->setY(area.y);
    cell->name = "道具框";
    zm_->addChild(cell);
}

// Shows the mark and sets whether the row still hears touches. With false the row is also closed
// to click(), which checks touchable() itself.
void BuyItem2::soldOut(bool takesTouches) {
    setChildVisible(zm_, "售罄", true);
    setTouchable(takesTouches);
}

// The click.

void BuyItem2::touchHandle(const TouchEvent& event) {
    if (event.getTouch(Ref<DisplayObject>(this), TouchPhase::began)) click();
}

// Gives false only when the purchase must stop now. On iphone the answer comes back from the call
// itself, and an exception is logged and lets the purchase go on. On corvel the result is true
// even while the answer is pending, because payStep() waits for it.
bool BuyItem2::askSdk() {
    const Value sdk = Util::getSDK();
    if (Util::getCurrOS() == "iphone" && sdk.isPresent()) {
        bool allowed = true;
        try {
            // Only a plain no stops the purchase: a bridge that says nothing lets it go on.
            allowed = !sdk["checkPay"]().equals(Value(false));
        } catch (const std::exception& error) {
            trace(std::string("checkPayErr:") + error.what(), Severity::Error);
        }
        if (!allowed) return false;
    }
    if (Util::CHANNEL == "corvel") {
        // Set before the call, so that an answer arriving during checkPay is not overwritten and
        // the result of an earlier purchase is not taken for this one.
        Util::payRet = kPermissionPending;
        try {
            sdk["checkPay"]();
        } catch (const std::exception& error) {
            trace(std::string("checkPayErr:") + error.what(), Severity::Error);
            // No answer will come: the purchase is refused at once.
            Util::payRet = kPermissionFailed;
        }
    }
    return true;
}

// Chooses the route of the purchase. The checks that can refuse come first, then a script hook,
// then currency packs, then real money, and what remains goes to the item tip. The order matters:
// a currency pack has no goods for the tip to show, and a real-money pack must not reach it.
void BuyItem2::click() {
    if (isDispose_ || !touchable()) return;
    if (!askSdk()) return;
    if (obj_.opt("type").isPresent() && purchasesOf(obj_.opt("productId")) >= 1) return;

    if (const Value script = obj_.opt("script"); script.isPresent()) {
        // A script whose plugin is found takes over the click, and reports back through clickRet()
        // like the question does. If no plugin is found, the click goes on along the ordinary
        // route.
        if (const Function hook = Util::plugin(script.toKey())) {
            const Value record = obj_;
            guard("BuyItem2Err:", [&] { hook(record, bind(&BuyItem2::clickRet)); });
            return;
        }
    }
    // With neither `id` nor `sid` the row sells diamonds or gold from `par`. The question names
    // what is paid and what is received, for example 6元 for 60 diamonds.
    if (id.isAbsent() && obj_.opt("sid").isAbsent()) {
        const shop::ParWord diamonds = shop::parItem(obj_.opt("par"), "钻");
        const shop::ParWord gold = shop::parItem(obj_.opt("par"), "金币");
        const std::string word = currency() == kRmb ? "元" : currency() == "钻" ? "钻石" : currency();
        const std::string ask = "是否要花费“" + priceText(price) + word + "”兑换“";
        const std::string question = !diamonds.key.empty() ? ask + diamonds.value.str() + "”个钻石？"
                                                           : ask + gold.value.str() + "”个金币？";
        ZAlert::show(Value(question), ZAlert::OK | ZAlert::CANCEL, bind(&BuyItem2::clickRet));
        return;
    }
    // A pack sold for real money is paid through the store as well, once for each yes: the item tip would
    // charge it from a counter of real money that nobody holds, and so never sell it.
    if (currency() == kRmb) {
        const std::string question = "是否要花费“" + priceText(price) + "元”购买“" + title_ + "”？";
        ZAlert::show(Value(question), ZAlert::OK | ZAlert::CANCEL, bind(&BuyItem2::clickRet));
        return;
    }
    // The tip lets the player choose and answers through buyRetFun() with the number of units.
    Util::callPlugin("showPropTip", obj_, nullptr, bind(&BuyItem2::buyRetFun));
}

// The answer to the question, or to a script hook. Anything but OK drops the purchase; nothing has
// been charged up to this point.
void BuyItem2::clickRet(int type, const Value&) {
    if (type != ZAlert::OK) return;
    if (currency() == kRmb) return payStep();
    goldPack();
}

// Swaps diamonds for gold. The diamonds are taken first, and gold is added only when that
// succeeded, so a player short of diamonds loses and gains nothing. A `par` without gold ends the
// call before any charge.
void BuyItem2::goldPack() {
    const shop::ParWord gold = shop::parItem(obj_.opt("par"), "金币");
    if (gold.key.empty()) return;
    const auto role = RoleInfo::getInstance();
    // The pack is paid in diamonds whatever its `etype`: rows without one rely on that.
    if (!role->modifyDiamond(-toInt(price), true, "钻石兑换金币")) {
        Util::showTip("钻石不够，无法购买金币:(");
        return;
    }
    const int amount = gold.value.toInt();
    role->modifyGold(amount, true, "钻石兑换金币");
    Util::showGetEffect({Util::stageW / 2, Util::stageH / 2}, amount, 0, 0, nullptr,
                        Point{Util::stageW / 2, 0});
    // Kept as the last step, because updating the shop may dispose this row.
    countPurchase(1);
}

// Real money. What follows the order outlives the row and the shop, so nothing below reads the row's members
// after the request has gone: each reply works on copies.

std::string BuyItem2::productName(bool withIdFallback) const {
    if (obj_.opt("name").isPresent()) return "购买“" + obj_.opt("name").str() + "”";
    const shop::ParWord diamonds = shop::parItem(obj_.opt("par"), "钻");
    if (!diamonds.key.empty()) return "购买“" + diamonds.value.str() + "”个钻石";
    const shop::ParWord gold = shop::parItem(obj_.opt("par"), "金币");
    if (!gold.key.empty()) return "购买“" + gold.value.str() + "”个金币";
    if (id.isPresent() && Util::getPropByStr(id.str()).isPresent()) return "购买" + id.str();
    return withIdFallback ? id.str() : std::string();
}

namespace {

// What orderRet() needs from the row, taken before the request is sent. The reply's callback holds
// this by value and so does not depend on the row.
struct Order {
    Value record;
    double price = 0;
    std::string productId;
    std::string name;
};

// Reports which main mission the player was on when the payment began. The ids are also joined
// into one text: mission 12 and product p3 give "12_p3". Without a main mission the id is null.
void reportPrepay(const std::string& productId) {
    const Value mission = MissionLogic::getInstance()->getMainMission();
    const Value missionId = mission.isPresent() ? mission.opt("id") : Value(nullptr);
    Util::saveSDK("预付费", Value::record({{"道具", productId},
                                           {"任务", missionId},
                                           {"任务和道具", missionId.str() + "_" + productId}}));
}

// Handles the server's reply to an order request. The mask is closed first, so that it is gone on
// each way out, including the failures. A reply without `orderId` ends with a message, and
// payLogic() is reached only with both an order id and a product name.
void orderRet(const Order& order, const Value& reply, const Value& request) {
    ZMaskLoading::getInstance()->close();
    if (reply.opt("orderId").isAbsent()) {
        Util::saveSDK("获取订单号", Value::record({{"异常", 1}}));
        Util::showTip("<font color='#ff0000'>获取订单号异常:(</font>");
        return;
    }
    Util::saveSDK("获取订单号", Value::record({{"成功", 1}}));
    if (order.name.empty()) {
        // Only this order is dropped; an earlier payment that still waits goes on.
        GameUtil::removeCheckPay(reply.opt("orderId").maybeText());
        return;
    }
    const shop::ParWord diamonds = shop::parItem(order.record.opt("par"), "钻");
    // The diamond amount is handed on only for an unnamed diamond pack; a named product passes
    // null even if its `par` contains diamonds.
    const bool isFromPar = order.record.opt("name").isAbsent() && !diamonds.key.empty();
    GameUtil::payLogic(order.price, reply.opt("orderId").str(), reply.opt("reUrl").str(), order.name,
                       order.productId, isFromPar ? diamonds.value : Value(nullptr), request,
                       reply.opt("sign"));
}

}  // namespace

// Starts the real payment by the route the platform offers. The wendo and corvel channels are
// tested before the product store, and whatever matches none of them asks the game server for an
// ordinary order.
void BuyItem2::payStep() {
    const auto mask = ZMaskLoading::getInstance();
    const std::string productId = obj_.opt("productId").str();
    const std::string& channel = Util::CHANNEL;
    if (channel == "wendo") return sendOrder(true);
    if (channel == "corvel") {
        // While the answer is pending the step schedules itself again, and so stays in this branch
        // until Util::payRet changes. The timer's closure holds a Ref, so the object still exists
        // when the timer fires.
        if (Util::payRet == kPermissionPending) {
            mask->show(kPayMask, std::string("正在检测支付权限..."));
            const Ref<BuyItem2> self = this;
            Timer::setTimeout(Function([self] { self->payStep(); }), kPermissionPollMs);
        } else if (Util::payRet == 0) {
            mask->show(kPayMask, std::string("正在支付中，请稍后..."));
            Util::getSDK()["pay"](price, "CN", "CNY", productId, productName(true), productId, 0);
            reportPrepay(productId);
        } else {
            mask->close(kPayMask);
            ZAlert::show(Value("支付遇到异常:" + std::to_string(Util::payRet)), ZAlert::OK);
        }
        return;
    }
    if (const Value store = MainLogic::option("productStore"); store.isPresent()) {
        // The store is asked only for products it has already listed. Stopping here, before the
        // mask is shown, leaves the player free to go on.
        if (Util::iosProducts.opt(Key(productId)).isAbsent()) {
            Util::showTip("<font color='#ff0000'>没有找到支付的相关数据，暂时不能支付:" + productId +
                          "</font>");
            return;
        }
        mask->show(kPayMask, std::string("正在支付中，请稍后..."));
        store["makePurchaseTransaction"](productId, 1);
        reportPrepay(productId);
        return;
    }
    sendOrder(false);
}

// Asks the server for an order id; the payment itself starts in orderRet(). The two forms differ
// in `info`: wendo also wants the amount in cents, a product name and the player's identity.
void BuyItem2::sendOrder(bool isWendo) {
    const auto role = RoleInfo::getInstance();
    const std::string productId = obj_.opt("productId").str();
    const Order order{obj_.shallowCopy(), price, productId, productName(false)};
    Value info;
    if (isWendo) {
        const std::string name = productName(true);
        // Rounding is needed because the product is a binary fraction: 0.29 * 100 comes out
        // slightly below 29 and would lose a cent if it were cut off.
        info = Value::record({{"orderAmount", std::round(price * kCentsPerYuan)},
                              {"productName", name},
                              {"productDesc", name},
                              {"level", role->level()},
                              {"roleId", role->roleId()},
                              {"roleName", role->roleName()},
                              {"extInfo", Value(Util::vtype)},
                              {"productId", productId}});
    } else {
        info = Value::record(
            {{"amount", obj_.opt("expend")}, {"roleId", role->roleId()}, {"productId", productId}});
    }
    const Value request = Value::record({{"type", isWendo ? "addOrderWendo" : "addOrder"},
                                         {"amount", price},
                                         {"info", info},
                                         {"forceSendToServer", true}});
    ZMaskLoading::getInstance()->show({}, std::string("正在从服务器获取订单..."));
    GameConnect::getInstance()->send(request,
                                     Function([order](const Value& reply, const Value&, const Value& sent) {
                                         orderRet(order, reply, sent);
                                     }));
}

// In-game purchases.

bool BuyItem2::hasFunds(double total) const {
    const auto role = RoleInfo::getInstance();
    const std::string money = currency();
    if (money == "钻") {
        if (role->diamond() >= total) return true;
        Util::showTip("钻石不够，无法购买:(");
    } else if (money == "金币") {
        if (role->gold() >= total) return true;
        Util::showTip("金币不够，无法购买:(");
    } else {
        if (role->getExpendNum(Key(money)) >= total) return true;
        Util::showTip(money + "不够，无法购买:(");
    }
    return false;
}

// Call it only after hasFunds() accepted the same total: the results of the modify calls are not
// looked at here. `what` goes into the reason given for diamonds and gold, and other currencies
// take no reason.
void BuyItem2::deduct(double total, const std::string& what) const {
    // Funds were checked against the whole 64-bit total, so what is taken here fits an int.
    const int amount =
        static_cast<int>(std::min(total, static_cast<double>(std::numeric_limits<int>::max())));
    const auto role = RoleInfo::getInstance();
    const std::string money = currency();
    if (money == "钻")
        role->modifyDiamond(-amount, true, "钻石购买" + what);
    else if (money == "金币")
        role->modifyGold(-amount, true, "金币购买" + what);
    else
        role->modifyExpendNum(Key(money), -amount);
}

// Receives the number of units chosen in the tip. The cost is worked out again for the whole count
// and cut to a whole number, so 4.5 becomes 4, and that one total is both checked and deducted. A
// count of zero or less, or a row already disposed, does nothing.
void BuyItem2::buyRetFun(const Value&, int count) {
    if (isDispose_ || count <= 0) return;
    const double total = std::trunc(ShowPropTip::getExpend(obj_, count));
    if (!hasFunds(total)) return;

    // Granting may redraw the shop, which disposes this row: keep it alive to the end of the call.
    const Ref<BuyItem2> self = this;
    if (obj_.opt("type").equals(Value(2))) return grantPack(count, total);
    if (id.isPresent()) return grantItem(count, total);
    if (obj_.opt("sid").isPresent()) return grantSoul(count, total);
}

// Resolves the pack's drop list once for each unit, merges the results, grants them and then
// charges. The price is taken last, so a pack in which no entry can be found costs nothing.
void BuyItem2::grantPack(int count, double total) {
    const auto role = RoleInfo::getInstance();
    std::vector<std::string> order;
    std::map<std::string, Value> merged;
    for (int i = 0; i < count; ++i) {
        for (const Value& entry : Util::getPropByStr(id.str()).items()) {
            const std::string pid = entry.opt("pid").str();
            // Entries with the same `pid` are added up: 1 from the first unit and 2 from the
            // second become one grant of 3 with one tip. The separate list keeps the order of
            // first appearance, since the map sorts by text.
            if (!merged.contains(pid)) {
                order.push_back(pid);
                merged[pid] =
                    Value::record({{"pid", entry.opt("pid")}, {"type", entry.opt("type")}, {"num", 0}});
            }
            merged[pid].set("num", merged[pid].opt("num").toInt() + entry.opt("num").toInt());
        }
    }
    bool isGranted = false;
    for (const std::string& pid : order) {
        const Value entry = merged[pid];
        const Key key(pid);
        // Drop lists mark equipment `type` 2, where shops mark it 1: each table is tried, the one that the
        // entry's `type` names first, so that no rolled entry is lost to the other's numbering.
        const bool looksEquipment = entry.opt("type").equals(Value(2)) || entry.opt("type").equals(Value(1));
        const Value item = role->prop.opt(key);
        const Value equipment = role->wuqi().opt(key);
        // An entry that looks like equipment counts as an item only when the equipment table lacks
        // it; for the rest the item table goes first. An id found in neither is skipped.
        const bool isItem = looksEquipment ? equipment.isAbsent() && item.isPresent() : item.isPresent();
        const Value row = isItem ? item : equipment;
        if (row.isAbsent()) continue;
        const int num = entry.opt("num").toInt();
        if (isItem) {
            role->buyItem(pid, num, 0);
        } else {
            // An equipment row may name the real equipment id in `eId`; the `pid` serves when it
            // does not. Equipment is granted piece by piece, while items take a count.
            const std::string equipId = row.opt("eId").isPresent() ? row.opt("eId").str() : pid;
            for (int i = 0; i < num; ++i) role->buyEquip(equipId, {}, 0);
        }
        isGranted = true;
        Util::showTip(qualityTip("购买了" + std::to_string(num) + "个" + row.opt("name").str(), row));
    }
    if (!isGranted) {
        Util::showTip("没有找到要购买的物品，购买失败:(");
        return;
    }
    deduct(total, "道具:" + id.str());
    if (obj_.opt("num").isPresent()) countPurchase(count);
}

// Missing data is refused before the deduction, so unknown goods are not charged for.
void BuyItem2::grantItem(int count, double total) {
    const auto role = RoleInfo::getInstance();
    if (data_.isAbsent()) {
        Util::showTip("没有找到要购买的物品，购买失败:(");
        return;
    }
    const std::string name = data_.opt("name").str();
    deduct(total, "道具:" + name);
    // Mirrors the lookup in drawCell(): type 1 is equipment, and so is an id that the item table
    // does not hold.
    const bool isEquipment = obj_.opt("type").equals(Value(1)) || role->prop.opt(id.toKey()).isAbsent();
    if (isEquipment) {
        for (int i = 0; i < count; ++i) role->buyEquip(id.str(), {}, 0);
    } else if (role->buyItem(id.str(), count, 0) == 1) {
        // This is the type from the goods' own table, not the shop record's type tested above.
        // Kinds 4 and 5 are also passed to setEquipItem(), but only when buyItem() returned 1.
        const Value kind = data_.opt("type");
        if (kind.equals(Value(4)) || kind.equals(Value(5))) role->setEquipItem(id.str(), 0, false);
    }
    Util::showTip(qualityTip("购买了" + std::to_string(count) + "个" + name, data_));
    if (obj_.opt("num").isPresent()) countPurchase(count);
}

// The same order as for items: check the data, charge, grant, then count. Souls are added under
// `sid`, because such a row has no `id`.
void BuyItem2::grantSoul(int count, double total) {
    if (data_.isAbsent()) {
        Util::showTip("没有找到要购买的魂石，购买失败:(");
        return;
    }
    const std::string name = data_.opt("name").str();
    deduct(total, "魂石:" + name);
    RoleInfo::getInstance()->addSoulNum(obj_.opt("sid").str(), count);
    Util::showTip(qualityTip("购买了" + std::to_string(count) + "个" + name + "魂石", data_));
    if (obj_.opt("num").isPresent()) countPurchase(count);
}

// Raises the count behind the "left/limit" subtitle, then has the open shop update itself; with no
// shop open only the count changes. The update may dispose this row, so callers do it last.
void BuyItem2::countPurchase(int count) {
    obj_.set("buyNum", obj_.opt("buyNum").toInt() + count);
    if (const auto shop = UIShowBuy2::instance) shop->update();
}

void BuyItem2::dispose() {
    if (isDispose_) return;
    // Set before the teardown, so a click or an answer from the tip that arrives later is turned
    // away by click() and buyRetFun(). It also makes a second dispose() harmless.
    isDispose_ = true;
    removeEventListener(TouchEvent::TOUCH, bind(&BuyItem2::touchHandle));
    obj_ = Value();
    if (zm_) zm_->dispose();
    removeFromParent();
    Sprite::dispose();
}

}  // namespace quorin
