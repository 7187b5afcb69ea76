#include "logic/arena/PartnerArena2.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/text/RichMarkup.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/arena/PartnerArenaLogic.h"
#include "logic/rules/Presentation.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Params.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ZAlert.h"
#include "ui/component/HeadSelect.h"

namespace quorin {

namespace {

using C = PartnerArena2;

const auto kClass = defineClass<C, Sprite>("logic.arena.PartnerArena2")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .method("start", &C::start)
                        .method("close", &C::close)
                        .method("save", &C::save, {Value()})
                        .method("record", &C::record)
                        .field("rank", &C::rank)
                        .field("data", &C::data)
                        .field("selfZL", &C::selfZL);

constexpr double kDimmerAlpha = 0.6;
constexpr double kLayoutDelayMs = 100;
constexpr double kFadeInSeconds = 0.5;
constexpr double kFadeInDelay = 0.3;
constexpr double kFadeOutSeconds = 0.3;
constexpr double kPickerInSeconds = 0.5;
constexpr double kPickerOutSeconds = 0.3;
constexpr double kTapTimeoutMs = 3000;
constexpr double kTapDelayMs = 500;
constexpr int kSlots = 6;
constexpr int kStars = 5;
constexpr int kWindowBefore = 5;
constexpr int kWindowLength = 10;
constexpr double kRewardIconScale = 0.75;
constexpr std::string_view kResetHour = "4";
constexpr double kDayHours = 24;
constexpr std::string_view kFramePrefix = "外部库_UIBag_道具框_";

Ref<SaveLogic> store() {
    return SaveLogic::getInstance();
}

int staticInt(Key key) {
    return Util::staticObj.opt(key).toInt();
}

Ref<ZGameSprite> keeper() {
    const auto talk = ShowTalkLogic::instance;
    if (!talk || !talk->currTalkObj.isRecord()) return nullptr;
    return talk->currTalkObj.opt("d").as<ZGameSprite>();
}

Value freshRecord(int attempts) {
    return Value::record({{"num", attempts},
                          {"timeout", Util::getTimeout(kResetHour, kDayHours)},
                          {"cycle", kDayHours},
                          {"time", std::string(kResetHour)},
                          {"timestamp", Util::timestamp()}});
}

/// The price of the purchase made once `bought` attempts have been bought today.
int priceFor(int bought) {
    const std::string prices = Util::staticObj.opt("伙伴竞技场购买次数钻石数").str();
    const auto list = text::split(prices, "|");
    if (list.empty()) return 0;
    const size_t at = std::min<size_t>(std::max(bought, 0), list.size() - 1);
    return Value(list[at]).toInt();
}

Value winReward() {
    return Util::formatParams(Util::staticObj.opt("伙伴竞技场连续获胜奖励"));
}

}  // namespace

Ref<PartnerArena2> PartnerArena2::instance;

Ref<PartnerArena2> PartnerArena2::getInstance() {
    if (!instance || instance->isDisposed()) instance = make<PartnerArena2>();
    return instance;
}

void PartnerArena2::construct() {
    dimmer_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    dimmer_->setAlpha(kDimmerAlpha);
    addChild(dimmer_);
    setAlpha(0);
    Util::addTurnStageDispose(Value(this));
}

void PartnerArena2::dispose() {
    if (isDisposed()) return;
    const Ref<C> self(this);
    if (parent()) parent()->removeChild(Ref<DisplayObject>(this));
    if (layoutTimer_) Timer::clear(std::exchange(layoutTimer_, 0));
    Tween::cancel(tween_);
    Tween::cancel(pickerTween_);
    Util::removeTurnStageDispose(Value(this));
    if (isListeningTouches_ && ui) ui->removeEventListener(TouchEvent::TOUCH, bind(&C::stageTouch));
    if (ui) Util::disposeDisplay(std::exchange(ui, nullptr));
    if (dimmer_) Util::disposeDisplay(std::exchange(dimmer_, nullptr));
    heads_ = nullptr;
    hssp_ = nullptr;
    if (instance == this) instance = nullptr;
    Sprite::dispose();
}

Value PartnerArena2::record() const {
    return store()->getObject(kRecordKey);
}

void PartnerArena2::save(const Value& daily) {
    store()->saveObject(kRecordKey, daily.isPresent() ? daily : record());
}

void PartnerArena2::speak(std::string_view text, const Function& next) {
    if (const auto who = keeper()) {
        if (who->getIsExistLabel("哇哦")) who->gotoPlayLabel("哇哦");
        who->talkBubble(text);
    }
    TouchMask::getInstance()->show(next, {}, kTapTimeoutMs, kTapDelayMs);
}

Value PartnerArena2::start() {
    if (isDisposed()) return {};
    Value daily = record();
    // Offline the old day goes on: an expired record is dropped only once the server has answered.
    if (daily.isRecord() && Util::isConnServerSuccess &&
        Util::timestamp() >= daily.opt("timeout").toNumber()) {
        store()->saveObject(kRecordKey, Value());
        daily = Value();
    }
    const int attempts = staticInt("伙伴竞技场默认场次");
    if (daily.isRecord() && daily.opt("winNum").toInt() >= attempts && !daily.opt("isGetWin").truthy()) {
        daily.set("isGetWin", true);
        save(daily);
        speak(fmt::format("恭喜您今天胜利了{}场，这是连续胜利的奖励！", daily.opt("winNum").toInt()),
              bind(&C::start));
        const auto role = RoleInfo::getInstance();
        for (const auto& [key, amount] : winReward().entries()) {
            if (key.view() == "钻") {
                role->modifyDiamond(amount.toInt(), true, "伙伴竞技场获得钻");
                Util::showTip(fmt::format("<font color='#ffffff'>钻:</font><font color='#f51616'>+{}</font>",
                                          amount.toInt()));
            } else if (key.view() == "荣誉币") {
                role->modifyExpendNum("荣誉币", amount.toInt());
                Util::showTip(fmt::format(
                    "<font color='#ffffff'>荣誉币:</font><font color='#a2fdf9'>+{}</font>", amount.toInt()));
            }
        }
        return Value(this);
    }
    if (daily.isRecord() && daily.opt("num").toInt() <= 0 &&
        daily.opt("buyNum").toInt() >= staticInt("伙伴竞技场最大购买次数")) {
        speak("今天的伙伴竞技场次数已经没有啦，请明天再来吧~", bind(&C::close));
        return Value(this);
    }
    GameConnect::getInstance()->send(Value::record({{"type", "getRank"},
                                                    {"name", std::string(kTeam)},
                                                    {"roleId", RoleInfo::getInstance()->roleId()},
                                                    {"forceSendToServer", true}}),
                                     bind(&C::ownStanding));
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad("UIBag", "ui");
    assets->addLoad("UI伙伴竞技场", "ui", bind(&C::loadRet));
    assets->loadStart();
    return Value(this);
}

void PartnerArena2::loadRet(const Value& libObj) {
    if (isDisposed()) return;
    if (libObj.isAbsent()) {
        return close();
    }
    if (layoutTimer_) Timer::clear(layoutTimer_);
    layoutTimer_ = Timer::setTimeout(Function([self = Ref<C>(this), libObj] {
                                         self->layoutTimer_ = 0;
                                         if (!self->isDisposed()) self->layoutStep(libObj);
                                     }),
                                     kLayoutDelayMs);
}

void PartnerArena2::layoutStep(const Value& libObj) {
    Util::pauseAll(true, Value(this));
    Util::setIsPauseing(false);
    Util::root()->addChild(Ref<DisplayObject>(this));
    if (!ui) {
        shownMax = staticInt("伙伴竞技场默认场次");
        if (!record().isRecord()) save(freshRecord(shownMax));
        ui = make<ZUI>(libObj);
        ui->setTouchable(true);
        addChild(ui);
        ui->onClick("close_btn_弹动", bind(&C::close));
        ui->setChildVisible("内容/更换对手_btn_弹动", false);
        guard("PartnerArena2.left:", [&] { fillLeft(); });
        refresh();
    }
    Tween::cancel(tween_);
    setAlpha(0);
    tween_ = Tween::to(Value(this), kFadeInSeconds, {{"alpha", 1}}, {.delay = kFadeInDelay});
}

Ref<ZClip> PartnerArena2::content() const {
    return ui ? ui->optionalChild<ZClip>("内容") : nullptr;
}

Ref<ZClip> PartnerArena2::panel(std::string_view name) const {
    const auto inner = content();
    return inner ? findChild<ZClip>(inner, name) : nullptr;
}

void PartnerArena2::fillLeft() {
    const auto left = panel("left");
    if (!left) return;
    for (const auto& child : left->children()) {
        if (child->name.starts_with("排名_") && child->name != "排名_txt") child->setVisible(false);
    }
    const Value daily = record();
    for (const auto& [key, amount] : winReward().entries()) {
        const auto frame = findChild<ZClip>(left, std::string(kFramePrefix) + key.str());
        if (!frame) continue;
        const auto icon = make<DisplayLoading>();
        icon->name = "ico";
        icon->icoS = kRewardIconScale;
        icon->autoScaleType = DisplayLoading::kFitShorterSide;
        const Rect box = areaRect(frame->getCurrAreaById(Value("ico")));
        icon->setPosition(box.x, box.y);
        icon->setSize(box.width, box.height);
        icon->showLib(key.str(), "/res/prop");
        const auto count = frame->getChildByName("num_txt");
        frame->addChildAt(icon, count ? frame->getChildIndex(count) : frame->numChildren());
        setChildVisible(frame, "魂石", false);
        setChildText(frame, "num_txt", Value("X" + amount.toText()));
        for (const std::string_view q : {"品质", "品质背景"}) {
            if (const auto quality = findChild<Sprite>(frame, q)) GameUtil::formatQ(quality, 5);
        }
        if (const auto mark = left->getChildByName("已领取_" + key.str())) {
            mark->setVisible(daily.opt("isGetWin").truthy());
            left->addChild(mark);
        }
    }
    if (!std::isnan(PartnerArenaLogic::score))
        setChildText(left, "积分_txt", Value(PartnerArenaLogic::score));
    listenToChild(left, "荣誉商店_btn_弹动", "EVENT_CLICK",
                  Function([] { Util::callPlugin("uiShowBuy", "竞技场商城"); }));
    listenToChild(left, "排行榜_btn_弹动", "EVENT_CLICK", Function([] { Util::callPlugin("竞技场排行榜"); }));
    setChildText(left, "tip2_txt",
                 Value(fmt::format("连续获胜奖励 {}/{}", daily.opt("winNum").toInt(),
                                   Util::staticObj.opt("伙伴竞技场默认场次").str())));
    showRank();
}

void PartnerArena2::showRank() {
    const auto left = panel("left");
    if (!left || rank == 0) return;
    setChildText(left, "排名_txt", Value(rank));
    const auto medal = left->getChildByName("排名_" + std::to_string(rank));
    if (medal) medal->setVisible(true);
    setChildVisible(left, "排名_txt", !medal);
}

void PartnerArena2::ownStanding(const Value& reply) {
    if (isDisposed()) return;
    PartnerArenaLogic::takeScore(reply);
    if (const auto left = panel("left"); left && !std::isnan(PartnerArenaLogic::score)) {
        setChildText(left, "积分_txt", Value(PartnerArenaLogic::score));
    }
    const Value own = reply.opt("rank");
    if (own.isPresent()) {
        rank = own.toInt() + 1;
        showRank();
    }
    const int first = own.isPresent() ? std::max(0, own.toInt() - kWindowBefore) : 0;
    GameConnect::getInstance()->send(Value::record({{"type", "getRank"},
                                                    {"name", std::string(kTeam)},
                                                    {"start", first},
                                                    {"stop", first + kWindowLength},
                                                    {"forceSendToServer", true}}),
                                     bind(&C::windowRet), Value("getRankData"));
    refresh();
}

void PartnerArena2::windowRet(const Value& reply) {
    if (isDisposed()) return;
    data = Value::list();
    const Value list = reply.opt("data");
    const int self = RoleInfo::getInstance()->roleId();
    bool isOwnRemoved = false;
    for (int i = list.size() - 1; i >= 0; --i) {
        const Value entry = list[i];
        if (!isOwnRemoved && entry.opt("roleId").toInt() == self) {
            isOwnRemoved = true;
            continue;
        }
        // Another player's saved team comes as it was sent: one that does not read as a team is passed over.
        const Value opponent = formatRankData(entry.opt("rankData"));
        if (opponent.isAbsent()) continue;
        entry.set("opponent", opponent);
        data.push(entry);
    }
    // Back into ranking order, best first.
    const Value ordered = Value::list();
    for (int i = data.size() - 1; i >= 0; --i) ordered.push(data[i]);
    data = ordered;
    if (ui) {
        setChildVisible(content(), "loadTip_txt", false);
        computeFigures();
        fillTeam();
        flushItems();
    }
    refresh();
}

void PartnerArena2::refresh() {
    if (!ui) return;
    const bool hasList = data.isList();
    ui->setChildVisible("tip_txt", !hasList);
    ui->setChildVisible("内容", hasList);
    const auto inner = content();
    if (!inner) return;
    const Value daily = record();
    const int attempts = daily.opt("num").toInt();
    const std::string shown =
        attempts <= 0 ? fmt::format("<font color='#ff0000'>{}</font>", attempts) : std::to_string(attempts);
    setChildText(inner, "num_txt", Value(fmt::format("剩余挑战次数: {}/{}", shown, shownMax)));
    const bool canBuy =
        attempts < shownMax && daily.opt("buyNum").toInt() < staticInt("伙伴竞技场最大购买次数");
    setChildVisible(inner, "add_btn_弹动", canBuy);
    if (canBuy) listenToChild(inner, "add_btn_弹动", "EVENT_CLICK", bind(&C::buy));
    computeFigures();
    fillTeam();
    for (const std::string_view name : {"item1", "item2", "item3"}) {
        if (const auto item = panel(name)) item->setVisible(hasList);
    }
    if (hasList) flushItems();
}

void PartnerArena2::clearIcons(const Ref<ZClip>& item) {
    const auto icos = findChild<ZClip>(item, "icos");
    if (!icos) return;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (const auto frame = findChild<ZClip>(icos, std::string(kFramePrefix) + "s" + std::to_string(slot)))
            showPartner(frame, Value());
        if (const auto stars = findChild<ZClip>(icos, "星" + std::to_string(slot))) showStars(stars, 0);
    }
}

void PartnerArena2::showPartner(const Ref<ZClip>& frame, const Value& partner) {
    setChildVisible(frame, "魂石", false);
    frame->setTouchable(false);
    frame->obj = Value();
    setChildText(frame, "num_txt", "");
    if (const auto old = frame->getChildByName("dl")) Util::disposeDisplay(old);
    int quality = 0;
    const Value row =
        partner.isRecord() ? RoleInfo::getInstance()->getMosterData(partner.opt("id").str()) : Value();
    if (row.isRecord()) {
        if (partner.opt("lv").isAbsent()) partner.set("lv", Util::callPlugin("getLVFromFightData", partner));
        setChildText(frame, "num_txt", Value("等级:" + partner.opt("lv").toText()));
        const auto portrait = make<DisplayLoading>();
        portrait->name = "dl";
        const Rect box = areaRect(frame->getCurrAreaById(Value("ico")));
        portrait->setPosition(box.x, box.y);
        portrait->setSize(box.width, box.height);
        const std::string id = partner.opt("id").str();
        const std::string model = row.opt("model").str();
        portrait->showLib("头像_" + model, "res/head", {}, {}, false, Function([id, model] {
                              Util::showErrToStage("ID:" + id + "模型:“" + model + "”没有找到头像");
                          }));
        frame->addChildAt(portrait, std::min(1, frame->numChildren()));
        quality = row.opt("quality").toInt();
    }
    for (const std::string_view q : {"品质", "品质背景"}) {
        if (const auto shown = findChild<Sprite>(frame, q)) GameUtil::formatQ(shown, quality);
    }
}

void PartnerArena2::showStars(const Ref<ZClip>& stars, int count) {
    for (int n = 1; n <= kStars; ++n) setChildVisible(stars, "星" + std::to_string(n), n <= count);
    if (const auto parent = stars->parent()) parent->addChild(Ref<DisplayObject>(stars));
}

void PartnerArena2::fillTeam() {
    const auto item = panel("item0");
    selfZL = 0;
    if (!item) return;
    clearIcons(item);
    const auto role = RoleInfo::getInstance();
    const auto icos = findChild<ZClip>(item, "icos");
    for (const auto& [slot, entry] : role->getTeam(kTeam).entries()) {
        const Value live = role->getSoul(entry.opt("id").str());
        if (!live.isRecord()) continue;
        const Value soul = live.shallowCopy();
        selfZL += Util::callPlugin("getFightingCapacity", soul).toNumber();
        if (!icos) continue;
        if (const auto frame = findChild<ZClip>(icos, std::string(kFramePrefix) + "s" + slot.str())) {
            showPartner(frame, soul);
            frame->setTouchable(true);
            frame->obj = soul;
        }
        if (const auto stars = findChild<ZClip>(icos, "星" + slot.str()))
            showStars(stars, soul.opt("star").isPresent() ? soul["star"].toInt() : 1);
    }
    setChildText(item, "我方战力_txt", Value(toInt(selfZL)));
    listenToChild(item, "调整阵容_btn_弹动", "EVENT_CLICK", bind(&C::teamButton));
}

void PartnerArena2::fillOpponent(const Ref<ZClip>& item, const Value& opponent) {
    clearIcons(item);
    offers(opponent);
    item->obj = opponent;
    listenToChild(item, "挑战_btn_弹动", "EVENT_CLICK", bind(&C::challenge));
    // Another player's name is shown as written, never read as markup.
    setChildText(item, "name_txt", Value(RichMarkup::escape(opponent.opt("name").str())));
    const auto icos = findChild<ZClip>(item, "icos");
    for (int slot = 1; slot <= kSlots; ++slot) {
        const Value member = opponent.opt(Key("fd_" + std::to_string(slot)));
        if (!member.isRecord() || !icos) continue;
        if (const auto frame = findChild<ZClip>(icos, std::string(kFramePrefix) + "s" + std::to_string(slot)))
            showPartner(frame, member);
        if (const auto stars = findChild<ZClip>(icos, "星" + std::to_string(slot)))
            showStars(stars, member.opt("star").toInt());
    }
    setChildText(item, "战力_txt", Value(toInt(opponent.opt("zl").toNumber())));
    setChildText(item, "奖励_txt", Value("+" + opponent.opt("addNum").toText()));
    setChildText(item, "荣誉币_txt", Value("+" + opponent.opt("ryb").toText()));
}

void PartnerArena2::teamButton() {
    const auto inner = content();
    if (!inner) return;
    if (!hssp_) {
        hssp_ = make<Sprite>();
        hssp_->name = "hssp";
        const auto bounds = inner->getChildByName("bg");
        heads_ = make<HeadSelect>(2, 0, 0.45, Value(""));
        heads_->addEventListener(HeadSelect::EVENT_HEAD_INIT_FIN, bind(&C::headInit));
        heads_->addEventListener(HeadSelect::EVENT_HEAD_SELECT, bind(&C::headSelect));
        if (bounds) {
            hssp_->setPosition(bounds->x(), bounds->y());
            heads_->setSize(bounds->width(), bounds->height());
        }
        hssp_->addChild(heads_);
        hssp_->setAlpha(0);
        inner->addChild(hssp_);
        ui->addEventListener(TouchEvent::TOUCH, bind(&C::stageTouch));
        isListeningTouches_ = true;
    }
    hssp_->setVisible(true);
    Tween::cancel(pickerTween_);
    pickerTween_ = Tween::to(hssp_, kPickerInSeconds, {{"alpha", 1}}, {.onUpdate = bind(&C::pickerFadeStep)});
}

void PartnerArena2::pickerFadeStep() {
    if (const auto left = panel("left"); left && hssp_) left->setAlpha(1 - hssp_->alpha());
}

void PartnerArena2::closeHS() {
    if (!hssp_) return;
    Tween::cancel(pickerTween_);
    pickerTween_ =
        Tween::to(hssp_, kPickerOutSeconds, {{"alpha", 0}},
                  {.onUpdate = bind(&C::pickerFadeStep), .onComplete = Function([self = Ref<C>(this)] {
                                                             if (self->hssp_) self->hssp_->setVisible(false);
                                                         })});
}

/// Whether the partner is in the arena team.
static bool inTeam(const Value& team, std::string_view id, std::string* slotOut = nullptr) {
    for (const auto& [slot, entry] : team.entries()) {
        if (entry.opt("id").view() == id) {
            if (slotOut) *slotOut = slot.str();
            return true;
        }
    }
    return false;
}

void PartnerArena2::headInit(const Event& event) {
    const auto head = event.data.as<HeadItem>();
    if (head && inTeam(RoleInfo::getInstance()->getTeam(kTeam), head->sid)) head->setPaiqian(true);
}

void PartnerArena2::headSelect(const Event& event) {
    const auto head = event.data.as<HeadItem>();
    if (!head) return;
    const auto role = RoleInfo::getInstance();
    const Value team = role->getTeam(kTeam);
    std::string slot;
    if (inTeam(team, head->sid, &slot)) {
        team.remove(Key(slot));
        head->setPaiqian(false);
    } else {
        bool isPlaced = false;
        for (int k = 1; k <= kSlots && !isPlaced; ++k) {
            const std::string key = std::to_string(k);
            if (team.opt(Key(key)).isRecord()) continue;
            team.set(Key(key), Value::record({{"id", head->sid}}));
            head->setPaiqian(true);
            isPlaced = true;
        }
        if (!isPlaced) return;
    }
    role->saveRoleInfo();
    refresh();
}

void PartnerArena2::stageTouch(const Event& event) {
    const auto* touches = dynamic_cast<const TouchEvent*>(&event);
    if (!touches || !ui) return;
    const auto touch = touches->getTouch(ui, TouchPhase::began);
    if (!touch) return;
    const Point at = touch->global;
    // A tap on a partner of the arena team takes it out.
    if (const auto item = panel("item0")) {
        if (const auto icos = findChild<ZClip>(item, "icos")) {
            for (int slot = 1; slot <= kSlots; ++slot) {
                const auto frame =
                    findChild<ZClip>(icos, std::string(kFramePrefix) + "s" + std::to_string(slot));
                if (!frame || !frame->obj.isRecord() || !ZHitCheck::checkHitDisplay(frame, at)) continue;
                const std::string id = frame->obj.opt("id").str();
                const auto role = RoleInfo::getInstance();
                std::string key;
                if (inTeam(role->getTeam(kTeam), id, &key)) role->getTeam(kTeam).remove(Key(key));
                if (heads_) {
                    if (const auto head = heads_->getItemByID(id)) head->setPaiqian(false);
                }
                role->saveRoleInfo();
                refresh();
                return;
            }
        }
    }
    if (hssp_ && hssp_->visible() && !ZHitCheck::checkHitDisplay(hssp_, at)) closeHS();
}

void PartnerArena2::buy() {
    const Value daily = record();
    buyPrice_ = priceFor(daily.opt("buyNum").toInt());
    ZAlert::show(Value(fmt::format("是否要花费“{}”钻石购买一次战斗次数", buyPrice_)),
                 ZAlert::OK | ZAlert::CANCEL, bind(&C::buyRet));
}

void PartnerArena2::buyRet(int answer) {
    if (answer != ZAlert::OK || isDisposed()) return;
    if (!RoleInfo::getInstance()->modifyDiamond(-buyPrice_, true, "刷新伙伴竞技场消耗钻")) {
        Util::showTip("钻石不够，无法购买次数:(");
        return;
    }
    const Value daily = record();
    daily.set("buyNum", daily.opt("buyNum").toInt() + 1);
    daily.set("num", daily.opt("num").toInt() + 1);
    save(daily);
    refresh();
}

void PartnerArena2::challenge(const Event& event) {
    const Value daily = record();
    if (daily.opt("num").toInt() <= 0) {
        Util::showTip("次数已经用完，请购买次数以后再挑战");
        return;
    }
    Ref<DisplayObject> button = event.currentTarget.as<DisplayObject>();
    Ref<ZClip> item;
    for (auto d = button; d; d = Ref<DisplayObject>(d->parent())) {
        if (d->name == "item1" || d->name == "item2" || d->name == "item3") {
            item = d.as<ZClip>();
            break;
        }
    }
    if (!item || !item->obj.isRecord()) return;
    if (RoleInfo::getInstance()->getTeam(kTeam).size() == 0) {
        Util::showTip("请先配置我方阵型");
        return;
    }
    store()->saveToSql("fightPartner", item->obj);
    renewCatch(true);
    const int left = daily.opt("num").toInt() - 1;
    daily.set("num", left);
    daily.set("start", true);
    save(daily);
    Util::saveSDK("伙伴竞技场", Value::record({{"剩余次数", std::to_string(left) + "次"}}));
    ShowCurrScriptLogic::getInstance()->parse({}, std::string(kTeam));
}

void PartnerArena2::close() {
    if (isClosing_ || isDisposed()) return;
    isClosing_ = true;
    const Ref<C> self(this);
    Util::pauseAll(false, Value(this));
    setTouchable(false);
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(this), kFadeOutSeconds, {{"alpha", 0}},
                       {.onComplete = Function([self] { self->dispose(); })});
    dispatchEventWith(Util::EVENT_CLOSE);
}

}  // namespace quorin
