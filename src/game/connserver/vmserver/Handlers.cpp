#include "game/connserver/vmserver/Handlers.h"

#include "game/connserver/vmserver/GetRoleInfo.h"
#include "game/role/RecordLists.h"
#include "platform/time/Clock.h"
#include "runtime/Lists.h"
#include "runtime/Random.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/GameData.h"

namespace quorin::vmserver {
namespace {

constexpr std::string_view kSkillTable = "jinengbiao.jobj";
constexpr std::string_view kSessionId = "****-****-****";
/// Scene id to {winNum, loseNum}.
constexpr Key kTallyKey = "vmserver_map";
constexpr int kRoleIds = 1000;
constexpr int kFullPower = 100;

Value newRole(const Value& request) {
    return Value::record({{"id", Random::below(kRoleIds)},
                          {"roleId", 1},
                          {"level", 1},
                          {"curExp", 0},
                          {"exp", 0},
                          {"roleName", request["roleName"]},
                          {"job", request["job"]},
                          {"gold", 0},
                          {"curPower", kFullPower},
                          {"power", kFullPower},
                          {"diamond", 0},
                          {"skillPoint", 0},
                          {"model", ""},
                          {"atk", 0},
                          {"def", 0},
                          {"hp", 0},
                          {"equip", Value::record()},
                          {"skill", Value::record()}});
}

std::string jsonKey(const Value& request) {
    return "json_" + request["name"].toText();
}

std::string jobName(const Value& request) {
    return Util::getJobName(request["job"].str());
}

Value tally() {
    const Value stored = SaveLogic::getInstance()->getObject(kTallyKey);
    return stored.isRecord() ? stored : Value::record();
}

/// An amount stands in the request's `data` record when it has one.
int amountOf(const Value& request, Key currency) {
    return (request["data"].isRecord() ? request["data"] : request)[currency].toInt();
}

int debit(const Value& price) {
    return toInt(-price.toNumber());
}

bool hasPrice(const Value& request) {
    return request["gold"].isPresent() || request["diamond"].isPresent();
}

bool pay(const Value& request) {
    return request["gold"].isPresent() ? GetRoleInfo::modifyMoney(debit(request["gold"]))
                                       : GetRoleInfo::modifyDiamond(debit(request["diamond"]));
}

}  // namespace

// The account and its role.

Value Version::parse(const Value& request) {
    return replyTo(request);
}

Value Login::parse(const Value& request) {
    const Value item = replyTo(request);
    item.set("sid", kSessionId);
    item.set("timestamp", Clock::date());
    return item;
}

Value GetRoleList::parse(const Continuation& cs) {
    const Value role = GetRoleInfo::getRoleInfo();
    if (!role) return resultWith(cs.o, Value::list());

    VMServer::sendToClient(Value::list({role}), cs);
    return {};
}

void RegisterRole::parse(const Continuation& cs) {
    const Value role = newRole(cs.o);
    GetRoleInfo::saveRoleInfo(role);
    loadTable(kSkillTable, [role, cs] { VMServer::sendToClient(role, cs); });
}

Value GetFollower::parse(const Value& request) {
    return resultWith(request, Value::list());
}

Value GetJson::parse(const Value& request) {
    return resultWith(request, SaveLogic::getInstance()->getObject(jsonKey(request)));
}

Value SaveJson::parse(const Value& request) {
    SaveLogic::getInstance()->saveObject(jsonKey(request), request["data"]);
    return replyTo(request);
}

// The tables of a job.

void GetUserLevelInfo::parse(const Continuation& cs) {
    // The login waits for this answer, so a table that cannot be had is answered too, as one without sheets.
    const auto answer = [cs](const Value& table) { VMServer::sendToClient(table.opt(jobName(cs.o)), cs); };
    const Value table = ZAssetManager::getInstance()->getLibObj(kTable);
    table ? answer(table) : loadTable(kTable, answer);
}

void GetSkillArr::parse(const Continuation& cs) {
    loadTable(kSkillTable, [cs](const Value& table) {
        const Value arr = role::firstRow(table, jobName(cs.o)).opt("arr");
        VMServer::sendToClient(Value::record({{"arr", arr ? arr : nullptr}, {"timestame", Clock::date()}}),
                               cs);
    });
}

// Fights.

Value GetMapUserSave::parse(const Value& request) {
    return resultWith(request, tally());
}

Value FightFin::parse(const Value& request) {
    settle(request);
    GetRoleInfo::addProp(request["propArr"]);
    return replyTo(request);
}

void FightFin::settle(const Value& fight) {
    const Value scenes = tally();
    const Value counts = role::branch(scenes, fight["sceneid"]);
    const Key outcome = fight["isWin"] ? Key("winNum") : Key("loseNum");
    counts.set(outcome, counts[outcome].numberOr(0) + 1);
    SaveLogic::getInstance()->saveObject(kTallyKey, scenes);

    GetRoleInfo::addExp(fight["exp"].toInt());
    GetRoleInfo::modifyMoney(fight["money"].toInt());
}

// Stamina, currencies and skills.

Value SetPower::parse(const Value& request) {
    return replyTo(request, GetRoleInfo::setPower(request["power"].toInt()));
}

Value ModifyGold::parse(const Value& request) {
    return replyTo(request, GetRoleInfo::modifyMoney(amountOf(request, "gold")));
}

Value ModifyDiamond::parse(const Value& request) {
    return replyTo(request, GetRoleInfo::modifyDiamond(amountOf(request, "diamond")));
}

Value ModifySkillPoint::parse(const Value& request) {
    return replyTo(request, GetRoleInfo::modifySkillPoint(amountOf(request, "skillPoint")));
}

Value UpdateSkill::parse(const Value& request) {
    const bool isPaid = GetRoleInfo::modifySkillPoint(request["skillPoint"].toInt());
    if (isPaid) GetRoleInfo::updateSkill(request["data"]);
    return replyTo(request, isPaid);
}

// Belongings.

Value GetItem::parse(const Value& request) {
    return resultWith(request, GetRoleInfo::getProp());
}

Value GetEquip::parse(const Value& request) {
    return resultWith(request, GetRoleInfo::getEquip());
}

Value BuyItem::parse(const Value& request) {
    if (!hasPrice(request)) return replyTo(request);

    const bool isPaid = pay(request);
    if (isPaid) GetRoleInfo::addDaoju(request["itemId"], request["num"].toInt());
    return replyTo(request, isPaid);
}

Value BuyEquip::parse(const Value& request) {
    MaybeText reId;
    if (hasPrice(request)) {
        if (!pay(request)) return replyTo(request, /*isGranted=*/false);
        reId = GetRoleInfo::addEquip(request["equipId"], request["info"]);
    }
    const Value item = replyTo(request);
    item.set("reId", reId);
    return item;
}

Value Sell::parse(const Value& request) {
    const Value reId = request["reId"];
    const Value itemId = request["itemId"];
    if (reId.isAbsent() && itemId.isAbsent()) return replyTo(request);

    const bool isSold = reId.isPresent() ? GetRoleInfo::sellEquip(reId)
                                         : GetRoleInfo::sellDaoju(itemId, request["num"].toInt());
    if (isSold) GetRoleInfo::modifyMoney(request["gold"].toInt());
    return replyTo(request, isSold);
}

Value SetEquip::parse(const Value& request) {
    const Value list = GetRoleInfo::getEquip();
    if (!list) return replyTo(request);

    for (const Value& piece : list.items()) {
        if (piece["id"] == request["reId"]) {
            piece.set("position", request["position"]);
        } else if (piece["position"] == request["position"]) {
            piece.remove("position");
        }
    }
    GetRoleInfo::saveEquip(list);
    return replyTo(request);
}

Value UpdateEquip::parse(const Value& request) {
    const Value data = request["data"];
    if (!GetRoleInfo::modifyMoney(debit(data["gold"]))) return replyTo(request);

    bool hasGained = false;
    for (const Value& material : lastFirst(data["arr"])) {
        if (!GetRoleInfo::sellDaoju(material["itemId"], material["num"].toInt())) continue;
        if (const Value piece = GetRoleInfo::findEquip(material["eid"])) {
            piece.set("exp", piece["exp"].numberOr(0) + material["exp"].toInt());
            hasGained = true;
        }
    }
    if (hasGained) GetRoleInfo::saveEquip(GetRoleInfo::getEquip());
    return replyTo(request);
}

}  // namespace quorin::vmserver
