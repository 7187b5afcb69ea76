/*
 * Takes the account from its role list to a role that is ready to load. The list is weighed
 * against the role last entered on this device, and the outcome is a registration, a choice or
 * direct entry. These ways meet in getOtherUserData(), which switches the store to the role and
 * asks for its data version; the reply starts a LoadChain. currRegisterRoleData carries a local
 * role across its registration and is null when the player registers a new one.
 */
#include "game/role/RoleInfo.h"
#include "logic/session/GameConnect.h"
#include "logic/session/LoadChain.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"
#include "ui/account/UIRegLogic.h"
#include "ui/account/UISaveSelect.h"

namespace quorin {
namespace {

constexpr int kNameTaken = 0;
/// In the device store: the player logged out, and is offered the role slots at the next login.
constexpr Key kLogoutMark = "logout";
constexpr Key kContentVariant = "skewtype";

void clearLogoutMark() {
    // A failure to clear the mark must not keep the player from entering or registering a role.
    guard("clearLogoutErr:", [] { SaveGlobalLogic::getInstance()->saveObject(kLogoutMark, nullptr); });
}

void hideFloatView() {
    guardQuietly([] {
        if (const Value sdk = Util::getSDK()) sdk["setFloatView"](false);
    });
}

Value findRole(const Value& roles, const Value& roleId) {
    for (const Value& role : lastFirst(roles)) {
        if (role.opt("roleId") == roleId) return role;
    }
    return nullptr;
}

}  // namespace

// The role list.

void GameConnect::clickErrGetRoleList() {
    if (isDisposed()) return;
    showLabel("正在获取用户列表...");
    send(forServer(Value::record({{"type", "getRoleList"}})), bind(&GameConnect::roleListRet));
}

void GameConnect::roleListRet(const Value& reply) {
    if (reply["type"] == "error") {
        ZAlert::show(fmt::format("获取用户列表错误，错误号:{}点击确定，尝试重新获取", reply["code"]),
                     ZAlert::OK, bind(&GameConnect::clickErrGetRoleList));
        return;
    }

    const auto store = SaveLogic::getInstance();
    // A variant that is already set wins over the stored one.
    if (!Util::skewtype) Util::skewtype = store->getObject(kContentVariant).maybeText();

    // With a server, even an empty list goes on to checkLocal(), as this device may still hold a
    // role; in local mode an empty list leads to registration.
    if (!store->isLocalMode() || reply["data"].size() > 0) return checkLocal(reply["data"]);
    if (!isDemo) return autoRegisterRole();
    ZAlert::show("是否进入和谐模式？如果进入点击确定，不进入点击右上角的×（本提示只有内测版本才会出现）",
                 ZAlert::OK | ZAlert::CLOSE, bind(&GameConnect::clickRet));
}

void GameConnect::clickRet(int answer) {
    // An answer other than OK clears the variant, and the cleared value is stored too.
    Util::skewtype = answer == ZAlert::OK ? MaybeText("hexie") : std::nullopt;
    SaveLogic::getInstance()->saveObject(kContentVariant, Util::skewtype);
    autoRegisterRole();
}

void GameConnect::checkLocal(const Value& roles) {
    showLabel("正在获取本地用户列表...");
    // After a logout the player chooses a slot, so the role last entered is not looked up.
    if (SaveGlobalLogic::getInstance()->getObject(kLogoutMark))
        return UISaveSelect::getInstance()->show(roles);

    // Under the empty role id an account keeps the role that was last entered on this device.
    Util::setRoleId("");
    getLocalRoleListRet(SaveLogic::getInstance()->readFromSql(RoleInfo::saveKey.view()), roles);
}

void GameConnect::getLocalRoleListRet(const Value& localRole, const Value& roles) {
    // Dropped first, so that a role left from an earlier attempt is not merged into a new
    // registration.
    currRegisterRoleData = nullptr;
    // With no local role the count decides: 0 leads to registration, 1 is entered at once, 2 or
    // more are offered for choice.
    if (localRole.isAbsent()) {
        if (roles.size() == 0) return autoRegisterRole();
        if (roles.size() == 1) return setLocalData(roles[0]);
        return UISaveSelect::getInstance()->show(roles);
    }

    if (const Value listed = findRole(roles, localRole["roleId"])) {
        // The local data is entered, with only the name taken from the server's list.
        localRole.set("roleName", listed["roleName"]);
        getOtherUserData(localRole);
    } else {
        // The server does not list this role, so it is registered again by job and name, and
        // registerRoleRet() finds the local data here.
        currRegisterRoleData = localRole;
        registerRole(localRole["job"].toInt(), localRole["roleName"].str());
    }
}

// Registration.

void GameConnect::autoRegisterRole() {
    if (!Util::isShowStats) hideFloatView();
    UIRegLogic::getInstance()->show(bind(&GameConnect::registerRole));
}

void GameConnect::registerRole(int job, const std::string& roleName) {
    if (isDisposed()) return;
    clearLogoutMark();
    send(forServer(Value::record({{"type", "registerRole"}, {"job", job}, {"roleName", roleName}})),
         bind(&GameConnect::registerRoleRet));
}

void GameConnect::registerRoleRet(const Value& reply) {
    if (reply["type"] == "error" || !reply["data"].isRecord()) return registrationRefused(reply["code"]);

    Value role = reply["data"];
    // The local role keeps its data and takes only the id from the reply: with id 3 here and 8
    // from the server, it is entered as 8. Emptying the member keeps the next registration
    // separate.
    if (const Value localRole = std::exchange(currRegisterRoleData, nullptr)) {
        localRole.set("roleId", role["roleId"]);
        role = localRole;
    }
    // Nothing is uploaded here: until the role is entered, a save would go out under another role's id.
    getOtherUserData(role);
}

void GameConnect::registrationRefused(const Value& code) {
    // The alert quotes the name from the local role, so without one a taken name falls to the
    // general alert.
    if (currRegisterRoleData && code == kNameTaken) {
        ZAlert::show(fmt::format("您起的名字:“{}”在服务器上已存在，请换一个名字试试",
                                 currRegisterRoleData["roleName"]),
                     ZAlert::OK, bind(&GameConnect::chooseAgain));
    } else {
        ZAlert::show(fmt::format("服务器未知错误，错误号:{}点击确定，继续进入游戏", code), ZAlert::OK,
                     bind(&GameConnect::clickErrRegisterContinue));
    }
}

void GameConnect::clickErrRegisterContinue() {
    const Value localRole = std::exchange(currRegisterRoleData, nullptr);
    // A local role is entered under the id it already had; without one the registration form opens
    // again.
    localRole ? getOtherUserData(localRole) : chooseAgain();
}

void GameConnect::chooseAgain() {
    currRegisterRoleData = nullptr;
    ZLoading::disposeInstance();
    autoRegisterRole();
}

// Entering a role.

void GameConnect::setLocalData(const Value& data) {
    clearLogoutMark();
    getOtherUserData(data);
}

void GameConnect::getOtherUserData(const Value& data) {
    if (data.isAbsent() || isDisposed()) return;

    hideFloatView();
    const auto store = SaveLogic::getInstance();
    // The order matters: the role is saved under the empty role id, where checkLocal() looks for
    // the last one entered, and only then are key and id switched to this role. For username "abc"
    // and roleId 7 the key becomes "abc_7".
    Util::setRoleId("");
    store->saveToSql(RoleInfo::saveKey.view(), data, /*isSendToServer=*/false);

    const Value roleId = data["roleId"];
    store->updateKey(fmt::format("{}_{}", data["username"], roleId));
    Util::setRoleId(roleId.str());
    RoleInfo::getInstance()->setValue(data);

    showLabel("正在同步玩家数据...");
    // The flag is set directly and not through forServer(), so it holds in local mode as well.
    // data travels along as the extra argument and comes back as role, which lets the error alert
    // repeat the whole entry.
    send(Value::record({{"type", "getJsonVersion"}, {"roleId", roleId}, {"forceSendToServer", true}}),
         bind(&GameConnect::dataVersionRet), data);
}

void GameConnect::dataVersionRet(const Value& reply, const Value& role) {
    if (reply["type"] == "error") {
        ZAlert::show(fmt::format("同步玩家数据异常，错误号:{}点击确定，尝试重新获取", reply["code"]),
                     ZAlert::OK, [self = Ref(this), role] { self->getOtherUserData(role); });
        return;
    }

    // Entering again replaces a chain that may still be running.
    if (chain_) chain_->dispose();
    chain_ = make<LoadChain>();
    // Data that is no record becomes an empty one, so the chain is handed a record in either case.
    chain_->start(reply["data"].isRecord() ? reply["data"] : Value::record());
}

}  // namespace quorin
