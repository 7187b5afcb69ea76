#include "game/connserver/vmserver/VMServer.h"

#include "game/connserver/vmserver/FightRewards.h"
#include "game/connserver/vmserver/GetCurrScript.h"
#include "game/connserver/vmserver/GetRoleInfo.h"
#include "game/connserver/vmserver/Handlers.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin {

namespace vmserver {

Value replyTo(const Value& request, bool isGranted) {
    return Value::record({{"type", isGranted ? "result" : "error"}, {"id", request["id"]}});
}

Value resultWith(const Value& request, const Value& data) {
    const Value item = replyTo(request);
    if (data.isPresent()) item.set("data", data);
    return item;
}

void loadTable(std::string_view fileName, const Function& retFun) {
    ZAssetManager::load(fileName, Util::vmDir, retFun);
}

}  // namespace vmserver

namespace {

using namespace vmserver;

Value modifyRole(const Value& request) {
    const Value data = request["data"];
    const bool isLevelSet = !data.has("level") || GetRoleInfo::modifyLevel(data["level"].toInt());

    if (data.has("gold")) return ModifyGold::parse(request);
    if (data.has("diamond")) return ModifyDiamond::parse(request);
    if (data.has("skillPoint")) return ModifySkillPoint::parse(request);
    if (data.has("roleName")) return replyTo(request, GetRoleInfo::modifyRoleName(data["roleName"]));
    return replyTo(request, isLevelSet);
}

/// Gives the reply item, or nothing when the handler answers by itself.
using Handler = Value (*)(const Continuation&);

template <Value (*parse)(const Value&)>
Value atOnce(const Continuation& cs) {
    return parse(cs.o);
}

template <void (*parse)(const Continuation&)>
Value byItself(const Continuation& cs) {
    parse(cs);
    return {};
}

constexpr std::pair<std::string_view, Handler> kHandlers[] = {
    {"setPower", atOnce<SetPower::parse>},
    {"getMosterData", byItself<GetMosterData::parse>},
    {"version", atOnce<Version::parse>},
    {"login", atOnce<vmserver::Login::parse>},
    {"getRoleList", GetRoleList::parse},
    {"registerRole", byItself<RegisterRole::parse>},
    {"getScript", byItself<GetCurrScript::parse>},
    {"getItem", atOnce<GetItem::parse>},
    {"getSkillArr", byItself<GetSkillArr::parse>},
    {"getRoleInfo", atOnce<GetRoleInfo::parse>},
    {"getUserLevelInfo", byItself<GetUserLevelInfo::parse>},
    {"getMapUserSave", atOnce<GetMapUserSave::parse>},
    {"fightFin", atOnce<FightFin::parse>},
    {"getEquip", atOnce<GetEquip::parse>},
    {"setEquip", atOnce<SetEquip::parse>},
    {"buyItem", atOnce<BuyItem::parse>},
    {"buyEquip", atOnce<BuyEquip::parse>},
    {"sell", atOnce<Sell::parse>},
    {"updateSkill", atOnce<UpdateSkill::parse>},
    {"saveJson", atOnce<SaveJson::parse>},
    {"getJson", atOnce<GetJson::parse>},
    {"modifyGold", atOnce<ModifyGold::parse>},
    {"modifyDiamond", atOnce<ModifyDiamond::parse>},
    {"modifyRole", atOnce<modifyRole>},
    {"getFollower", atOnce<GetFollower::parse>},
    {"updateEquip", atOnce<UpdateEquip::parse>},
};

Value dispatch(const Continuation& cs) {
    for (const auto& [type, handler] : kHandlers) {
        if (cs.o["type"] == type) return handler(cs);
    }
    return {};
}

void sendItems(const Value& items, const Value& envelope, const Function& sendFun) {
    envelope.set("data", items);
    try {
        sendFun(json::stringify(envelope));
    } catch (const std::exception& error) {
        trace(error.what());
    }
}

}  // namespace

void VMServer::construct(const Function& sendFun) {
    sendFun_ = sendFun;
    // Every login asks for the level table.
    loadTable(GetUserLevelInfo::kTable, nullptr);
}

void VMServer::dispose() {
    sendFun_ = nullptr;
    Object::dispose();
}

void VMServer::rece(const Value& o) {
    // A reply may dispose this server, and replaces the envelope's list.
    const Function sendFun = sendFun_;
    const Value requests = o["data"];

    const Value items = Value::list();
    for (const Value& request : requests.items()) {
        if (const Value item = dispatch({request, o, sendFun})) items.push(item);
    }
    if (items.size() > 0) sendItems(items, o, sendFun);
}

void VMServer::sendToClient(const Value& data, const Continuation& cs) {
    sendItems(Value::list({resultWith(cs.o, data)}), cs.rece, cs.sendFun);
}

void VMServer::refuse(const Continuation& cs) {
    sendItems(Value::list({replyTo(cs.o, /*isGranted=*/false)}), cs.rece, cs.sendFun);
}

}  // namespace quorin
