/*
 * Keeps the role's soul entries in step between the local store and the server. A round opens the
 * store, asks the server with the last version seen, merges the reply by id, sends up entries that
 * lack "sver", and then runs the waiting callback. "sver" marks an entry the server already holds,
 * and "lver" is the time of its last local change, which decides merges. In local mode or without
 * a connection the round ends once the store is open.
 */
#include "game/role/SoulSync.h"

#include <utility>

#include "game/connserver/HttpConnect.h"
#include "game/role/RecordLists.h"
#include "game/role/RecordSync.h"
#include "game/role/RoleInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Hooks.h"

namespace quorin {
namespace {

Value soulRequest(std::string_view type, const RoleInfo& role) {
    return Value::record(
        {{"type", type}, {"roleId", role.roleId()}, {"name", "soul"}, {"forceSendToServer", true}});
}

}  // namespace

void RoleInfo::saveSoul(const Value& soulData) {
    if (soulData) {
        // Without "sver" the entry counts as changed, so the next round's push sends it.
        soulData.remove("sver");
        soulData.set("lver", ZSetTimeout::getNow());
    }
    soulSync_->write();
    if (!isDisposed() && !SaveLogic::getInstance()->isLocalMode()) syncSoul();
}

void RoleInfo::syncSoul(const Function& syncFinRet, double delay) {
    soulSync_->sync(syncFinRet, delay);
}

// Loops until no entry has this id, so duplicates go too.
void RoleInfo::removeSoul(std::string_view id) {
    // The server is not told, so an entry that it holds comes back with a later round.
    while (const Value soul = role::findLast(getSoulArr(), "id", id)) getSoulArr().peek<List>()->remove(soul);
    soulSync_->write();
    announce(EVENT_SOUL_MODIFY);
}

SoulSync::SoulSync(Ref<RoleInfo> role) : role_(std::move(role)) {}

SoulSync::~SoulSync() = default;

// Clearing the timer stops a waiting round. role_ is empty from here on, which is why write, sync
// and pullRet check isDisposed first.
void SoulSync::dispose() {
    Timer::clear(timer_);
    finRet_ = nullptr;
    role_ = nullptr;
    Object::dispose();
}

void SoulSync::write() {
    if (isDisposed() || !role_->soulObj) return;
    // Stored without the upload flag; entries reach the server one by one through push.
    SaveLogic::getInstance()->saveToSql(RoleInfo::soulKey.view(), role_->soulObj, false);
}

void SoulSync::sync(const Function& finRet, double delay) {
    if (isDisposed()) return;

    // A call without a callback keeps the one already waiting, and a new one replaces it.
    // Restarting the timer folds quick successive calls into one round.
    if (finRet) finRet_ = finRet;
    Timer::clear(timer_);
    if (delay == 0) return pull();
    timer_ = Timer::setTimeout(bind(&SoulSync::pull), delay);
}

void SoulSync::pull() {
    if (finRet_) Util::showLoadingLabel("正在获取伙伴");
    role_->openSoulStore();
    if (SaveLogic::getInstance()->isLocalMode() || !Util::httpConnect) return finish();

    const Value request = soulRequest("syncGet", *role_);
    request.set("version", role_->soulObj["ver"].numberOr(0));
    Util::httpConnect->send(request, bind(&SoulSync::pullRet));
}

void SoulSync::pullRet(const Value& reply) {
    if (isDisposed()) return;
    if (!SaveLogic::isResult(reply)) {
        // A failed round is retried only while a callback waits; otherwise the next sync call has
        // to start it again.
        if (!finRet_) return;
        Util::showLoadingLabel("同步伙伴异常,3秒钟以后重新尝试同步");
        return sync(finRet_, RecordSync::kRetryMs + RoleInfo::kSoulSyncDelayMs);
    }

    if (const Value version = reply["version"]; version.isPresent() && reply["fileData"]) {
        for (const Value& entry : reply["fileData"].items()) {
            if (!entry.isRecord()) continue;
            // Stamped before merging, so push does not send the server's own entries back.
            entry.set("sver", version);
            merge(entry);
        }
        role_->soulObj.set("ver", version);
        write();
    }
    for (const Value& entry : role_->getSoulArr().items()) push(entry);
    finish();
}

void SoulSync::merge(const Value& serverEntry) {
    const Value souls = role::listAt(role_->soulObj, "soulArr");
    const Value local = role::findLast(souls, "id", serverEntry["id"].str());
    if (!local) return souls.push(serverEntry);

    // On equal times the local entry stays. With local 200 against server 150 it also stays, and
    // push sends it if it has no "sver".
    if (local["lver"].isAbsent() || local["lver"].toNumber() < serverEntry["lver"].toNumber()) {
        trace("服务器数据是最新的替换本地数据");
        souls.put(souls.peek<List>()->indexOf(local), serverEntry);
    } else {
        trace("本地数据是最新的不替换本地数据");
    }
}

void SoulSync::push(const Value& entry) {
    if (entry["lver"].isAbsent()) entry.set("lver", ZSetTimeout::getNow());
    if (entry["sver"].isPresent()) return;

    const Value request = soulRequest("syncSave", *role_);
    request.set("dataId", entry["id"]);
    request.set("data", entry);
    request.set("lver", entry["lver"]);
    // Holds this object until the reply comes. If the entry went up with "lver" 100 and was saved
    // again at 130, the reply leaves it unmarked. The round does not wait for these replies before
    // finish.
    const auto markUploaded = [this, self = Ref(this), entry, pushed = entry["lver"]](const Value& reply) {
        // An entry that has changed since must travel again.
        if (!SaveLogic::isResult(reply) || entry["lver"] != pushed) return;

        entry.set("sver", reply["version"]);
        write();
    };
    Util::httpConnect->send(request, markUploaded, {}, /*isGetLocal=*/false, /*isClearParentCatch=*/false);
}

void SoulSync::finish() {
    // The callback is taken out before it runs, so it runs once and may itself start a sync with a
    // new callback.
    if (const Function finRet = std::exchange(finRet_, nullptr)) finRet();
}

}  // namespace quorin
