#include "game/role/RoleInfo.h"

#include "game/actor/ZGameSprite.h"
#include "game/combat/PowerLogic.h"
#include "game/connserver/HttpConnect.h"
#include "game/debug/DebugUDP.h"
#include "game/role/RecordSync.h"
#include "game/role/SoulSync.h"
#include "game/role/Summoner.h"
#include "game/role/Trades.h"
#include "game/role/WeaponSwap.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

void addDebugCommands() {
    DebugUDP::addCommend(
        "buyandequip", [](std::string_view equipId) { RoleInfo::getInstance()->buyAndEquip(equipId); },
        "购买并装备测试");
    DebugUDP::addCommend(
        "clearandsaveskill", [] { RoleInfo::getInstance()->modifySkill(nullptr, 0); }, "清除并保存技能");
    DebugUDP::addCommend(
        "modifyfightpower",
        [](int amount) {
            // The hero has no actor outside a stage, and then there is no gauge to change.
            const auto hero = RoleInfo::getInstance()->user();
            if (hero && hero->pl) hero->pl->modifyPower(amount);
        },
        "修改战斗中的气槽");
    DebugUDP::addCommend(
        "addskill", [](std::string_view id) { RoleInfo::getInstance()->learnSkill(id, 1); }, "添加技能");
}

std::string textUnlessEmpty(const Value& value, std::string_view fallback) {
    const std::string text = value.str();
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

Ref<RoleInfo> RoleInfo::instance;

Ref<RoleInfo> RoleInfo::getInstance() {
    return Util::managedInstance(instance);
}

void RoleInfo::construct() {
    recordSync_ = make<RecordSync>(this);
    soulSync_ = make<SoulSync>(this);
    summoner_ = make<Summoner>(this);
    weaponSwap_ = make<WeaponSwap>(this);
    addDebugCommands();
}

// The helpers go first, while the role is still whole; RecordSync drops its waiting writes here.
// Their pointers are not reset, so a late call still reaches an object, and a disposed RecordSync
// ignores saves and loads.
void RoleInfo::dispose() {
    recordSync_->dispose();
    soulSync_->dispose();
    summoner_->dispose();
    weaponSwap_->dispose();
    user_ = nullptr;
    getUserLevelInfo = nullptr;
    removeAllEventListeners();
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

void RoleInfo::announce(Key type, const Value& data) {
    guard("EVENT_DATA_CHANGE_ERR:", [&] { dispatchEventWith(type, false, data); });
}

void RoleInfo::setValue(const Value& o) {
    // The level follows from totalExp, so an incoming one is not kept. Without a level table
    // nothing is derived, and level() answers from lv, or with 1.
    o.remove("level");
    if (o["totalExp"].isAbsent()) {
        // A record without totalExp holds its total under exp: {exp: 250} becomes {totalExp: 250}.
        // The old key has to go, because exp() falls back to it as the need of the level.
        o.set("totalExp", o["exp"].numberOr(0));
        o.remove("exp");
    }
    for (const Key key : std::initializer_list<Key>{"gold", "reputation", "diamond", "skillPoint"}) {
        if (o[key].isAbsent()) o.set(key, 0);
    }
    if (o["startTime"].isAbsent()) o.set("startTime", ZSetTimeout::getNow());

    // Installed only once it is complete, then levelled, then announced, so that no listener meets
    // a record with missing fields.
    record_ = o;
    formatExpToLevel();
    announce(EVENT_DATA_CHANGE);
}

Value RoleInfo::getObject() const {
    if (!record_) return Value::record();

    const Value copy = record_.deepCopy();
    if (copy["skill"]) copy.set("skill", skillsInUse());
    return copy;
}

int RoleInfo::roleId() const {
    return record_ ? record_["roleId"].toInt() : 1;
}

Value RoleInfo::getRoleId() const {
    return record_ ? record_["roleId"] : Value(roleId());
}

int RoleInfo::job() const {
    return record_ ? record_["job"].toInt() : 1;
}

int RoleInfo::vip() const {
    return record_.opt("vip").toInt();
}

std::string RoleInfo::roleName() const {
    return record_ ? record_["roleName"].str() : "测试";
}

void RoleInfo::setRoleName(std::string_view name, const Function& receFun, const Value& cs) {
    // An unchanged name is answered at once as agreed, with a null request; nothing is sent, saved
    // or announced.
    if (record_.opt("roleName").maybeText() == name) {
        if (!receFun) return;
        try {
            receFun(role::agreed(), cs, nullptr);
        } catch (const std::exception& error) {
            trace(fmt::format("setRoleNameErr:{}", error.what()));
        }
        return;
    }

    const Value request = Value::record(
        {{"type", "modifyRole"}, {"roleId", roleId()}, {"data", Value::record({{"roleName", name}})}});
    if (!SaveLogic::getInstance()->isLocalMode()) request.set("forceSendToServer", true);

    // The reply may come much later: `self` keeps the role alive until then, and the name is
    // copied because the caller's view may no longer be valid.
    const auto answered = [this, self = Ref(this), name = std::string(name), receFun, cs,
                           request](const Value& reply) {
        if (SaveLogic::isResult(reply) && record_) {
            record_.set("roleName", name);
            announce(EVENT_DATA_CHANGE);
            Util::saveSDK("roleName", Value::record({{"name", name}}));
        }
        // Called for a refusal as well, so the caller learns of it. After an agreement the record
        // already holds the new name.
        if (receFun) receFun(reply, cs, request);
    };
    // With no transport the change counts as agreed and is complete before this method returns.
    Util::httpConnect ? Util::httpConnect->send(request, answered) : answered(role::agreed());
}

std::string RoleInfo::title() const {
    return textUnlessEmpty(record_.opt("title"), job() == 1 ? "见习战士" : "见习刺客");
}

std::string RoleInfo::guild() const {
    return textUnlessEmpty(record_.opt("guild"), "凯瑟兰联盟");
}

int RoleInfo::atk() const {
    return record_ ? record_["atk"].toInt() : 10;
}

int RoleInfo::def() const {
    return record_ ? record_["def"].toInt() : 5;
}

int RoleInfo::hp() const {
    return record_.opt("hp").toInt();
}

int RoleInfo::totalForce() const {
    // Added as doubles, because the sum of three ints may not fit an int. An atk of 10, a def of 5
    // and an hp of 100 give 115.
    return toInt(static_cast<double>(atk()) + def() + hp());
}

double RoleInfo::startTime() const {
    return record_.opt("startTime").numberOr(0);
}

void RoleInfo::setUser(const Ref<ZGameSprite>& user) {
    // Binding the same actor again would only load its effects a second time. Null unbinds the
    // actor.
    if (user == user_) return;

    // Bound first, since the effects to load are those of the bound actor.
    user_ = user;
    if (user) attune(*user);
}

void RoleInfo::attune(ZGameSprite& actor) {
    actor.dam_type = getDamType();
    checkSkillEffectLoad();
}

void RoleInfo::setTagObj(const Value& o) {
    tagObj_ = o;
    // A copy of the size in the tag object, which setMaxBeibaoNum keeps in step.
    maxBeibaoNum_ = o.opt("maxBeibaoNum").toInt();
}

void RoleInfo::setTagValue(Key key, const Value& value) {
    // A tag object begun now would be saved over the one that is still to be loaded.
    if (!tagObj_) return;

    tagObj_.set(key, value);
    saveMission();
}

void RoleInfo::clearMission() {
    if (tagObj_) tagObj_.remove("missionObj");
    saveMission();
}

void RoleInfo::setMaxBeibaoNum(int num) {
    // Before a tag object is installed, only this number changes, and setTagObj later replaces it
    // with the loaded one.
    maxBeibaoNum_ = num;
    setTagValue("maxBeibaoNum", num);
}

// A reply that is not a success changes nothing. A sale adds the gold and then settles the goods;
// any type other than sell and buyEquip is taken as a purchase of bag items.
void RoleInfo::receFromServer(const Value& reply, const Value& cs, const Value& request) {
    if (!SaveLogic::isResult(reply)) return;

    if (request["type"] == "sell") {
        modifyGold(request["gold"].toInt());
        // A reId names one owned piece of equipment; a request without it sells from a stack.
        return request.has("reId") ? settleEquipSale(request) : settleItemSale(request);
    }

    if (request["type"] == "buyEquip") {
        settleEquipPurchase(reply["reId"], cs, request);
    } else {
        addItem(request["itemId"].str(), request["num"].toInt());
    }
    // Prices are positive in the request, so a gold of 300 becomes a change of -300. modifyGold
    // and modifyDiamond answer false when the balance is too small, and that answer is not used
    // here, so the price must be known to be covered before the trade gets this far.
    modifyGold(toInt(-request["gold"].toNumber()));
    modifyDiamond(toInt(-request["diamond"].toNumber()));
}

}  // namespace quorin
