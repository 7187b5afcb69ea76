/*
 * Routes plain keys to one of three places: the server with a session cache, the batch record in
 * `syncData_`, or the local store `store_`. While a batch is loaded, changes gather in it until a
 * timer lets flushBatch pass it to saveToSql as one versioned record; otherwise they are written
 * to the store at once. updateKey opens the store, so it must have run before any read or write,
 * and construct sees to that. Switching users and disposing both write the waiting batch before
 * the state it needs is dropped.
 */
#include "tooles/store/SaveLogic.h"

#include <utility>

#include "game/connserver/HttpConnect.h"
#include "game/role/RoleInfo.h"
#include "platform/storage/LocalStore.h"
#include "platform/storage/SecretStore.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// A burst of changes leads to one write and one upload, this long after the last.
constexpr double kBatchWriteDelayMs = 100;
constexpr Key kLocalModeKey = "isConnLocal";
/// The table folder that adds nothing to a store's name. Its anonymous store is thus the device store.
constexpr std::string_view kUnnamedVmDir = "vmserver";

const auto kClass = defineClass<SaveLogic, EventDispatcher>("tooles.SaveLogic")
                        .staticFunction("getInstance", SaveLogic::getInstance)
                        .method("saveObject", &SaveLogic::saveObject)
                        .method("getObject", &SaveLogic::getObject);

// With the prefix `gameSave` and the folder `vmserver`, an empty user key gives `gameSave`, the
// name that SaveGlobalLogic opens; the folder `test` and the user `42` give `gameSave_test_42`.
std::string storeName(std::string_view userKey) {
    std::string name = SaveLogic::KEY_STR;
    if (Util::vmDir != kUnnamedVmDir) name += "_" + Util::vmDir;
    if (!userKey.empty()) name += fmt::format("_{}", userKey);
    return name;
}

/// The bag and the equipment are the player record's to save, as versioned records.
bool belongsToRole(Key key) {
    return key == RoleInfo::propKey || key == RoleInfo::equipKey;
}

}  // namespace

std::string SaveLogic::KEY_STR = "gameSave";
Ref<SaveLogic> SaveLogic::instance;

Ref<SaveLogic> SaveLogic::getInstance() {
    if (!instance) instance = make<SaveLogic>();
    return instance;
}

void SaveLogic::construct() {
    updateKey("");
}

void SaveLogic::dispose() {
    // The batch goes first, since writing it needs the store and the plugged-in functions that the
    // next lines take away.
    flushBatch();
    Timer::clear(batchRetryTimer_);
    unplugSql();
    syncData_ = {};
    store_ = nullptr;
    removeAllEventListeners();
    EventDispatcher::dispose();
    if (instance == this) instance = nullptr;
}

void SaveLogic::updateKey(std::string_view key) {
    // What was reported as saved belongs to the user who is leaving.
    flushBatch();
    if (std::exchange(isFlushHeld_, false)) flushStore();
    store_ = LocalStore::open(storeName(key));
    key_ = std::string(key);
    // Both caches describe the store just left. Without `syncData_` plain keys go straight to the
    // new store, and getSyncKey reads the names again when next asked.
    syncData_ = {};
    syncKeyObj_ = {};
    Timer::clear(batchRetryTimer_);
}

void SaveLogic::updateFrontKey(std::string_view prefix) {
    KEY_STR = prefix;
    updateKey(key_);
}

void SaveLogic::removeSave(std::string_view key) {
    // updateKey overwrites `key_`, hence the copy. The round trip also drops the loaded batch of
    // the user who stays, until syncSaveData loads it again.
    const std::string current = key_;
    updateKey(key);
    store_->clear();
    flushStore();
    updateKey(current);
}

void SaveLogic::logout() {
    // Listeners may still save, so the store and the database stay in place until they are done.
    guardQuietly([&] { dispatchEventWith(Util::EVENT_LOGOUT); });
    // Writes the waiting batch while the database is still open, then makes the anonymous store
    // current, which is what lets the deletion of the account below take its password along.
    updateKey("");
    if (const Function close = sqlClose) guardQuietly(close);
    // A new record, not a cleared one: a reply still under way fills the old record, which its
    // callback holds.
    serverDataCatch_ = Value::record();
    saveObjectToLocal(kAccountKey, nullptr);
    dispose();
}

void SaveLogic::unplugSql() {
    sqlSave = sqlRead = sqlRemove = sqlBegin = sqlCommit = sqlClose = nullptr;
}

void SaveLogic::saveObject(Key key, const Value& value, bool isSendToServer, const Function& saveFin,
                           const Value& cs) {
    if (belongsToRole(key) && !isLocalMode()) {
        const auto role = RoleInfo::getInstance();
        key == RoleInfo::propKey ? role->saveProp() : role->saveEquip();
        return;
    }
    if (isSendToServer) return savePlainToServer(key, value, saveFin, cs);

    syncData_ ? saveToBatch(key, value) : saveObjectToLocal(key, value);
    // For a batched change, status 1 means accepted in memory; the write follows after the delay,
    // or at an earlier flushBatch.
    if (saveFin) guardQuietly([&] { saveFin(1, cs); });
}

Value SaveLogic::getObject(Key key, bool isGetFromServer, const Function& retFun, const Value& cs) {
    if (isGetFromServer) return getPlainFromServer(key, retFun, cs);

    Value value = belongsToRole(key) ? Value() : syncData_.opt(key);
    // The batch outranks the store: for a plain key with 5 in the batch and 3 in the store the
    // answer is 5, and the 3 shows only when the batch lacks the key.
    if (value.isAbsent()) value = getObjectFromLocal(key);
    if (retFun) guardQuietly([&] { retFun(1, value, cs); });
    return value;
}

void SaveLogic::saveObjectToLocal(Key key, const Value& value) {
    if (value.isPresent()) {
        store_->set(key, withoutPassword(key, value));
    } else {
        store_->remove(key);
        if (key == kAccountKey && key_.empty())
            guard("saveFlushErr:", [&] { SecretStore::remove(key.view()); });
    }
    flushStore();
}

void SaveLogic::saveToDevice(Key key, const Value& value) {
    if (key_.empty()) return saveObjectToLocal(key, value);

    const auto device = LocalStore::open(storeName(""));
    value.isPresent() ? device->set(key, value) : void(device->remove(key));
    guard("saveFlushErr:", [&] { device->flush(); });
}

Value SaveLogic::getObjectFromLocal(Key key) const {
    return store_->data().has(key) ? store_->get(key) : nullptr;
}

void SaveLogic::flushStore() {
    if (togetherDepth_ > 0) {
        isFlushHeld_ = true;
        return;
    }
    guard("saveFlushErr:", [&] { store_->flush(); });
}

void SaveLogic::writeTogether(const std::function<void()>& body) {
    // The database that is plugged in at the start is the one whose transaction ends here.
    const Function commit = togetherDepth_ == 0 ? sqlCommit : nullptr;
    if (commit && sqlBegin) guard("saveFlushErr:", [&] { sqlBegin(); });
    ++togetherDepth_;
    guard("saveFlushErr:", body);
    // A nested call goes from depth 2 to 1 and leaves here; the outer one reaches 0, where
    // flushStore writes instead of holding.
    if (--togetherDepth_ > 0) return;

    if (commit) guard("saveFlushErr:", [&] { commit(); });
    if (std::exchange(isFlushHeld_, false)) flushStore();
}

Value SaveLogic::withoutPassword(Key key, const Value& value) const {
    if (key != kAccountKey || !value.isRecord() || !value.has("pw")) return value;

    guard("saveFlushErr:", [&] { SecretStore::set(key.view(), value["pw"].str()); });
    Value account = value.shallowCopy();
    account.remove("pw");
    return account;
}

void SaveLogic::saveToBatch(Key key, const Value& value) {
    if (value.isPresent()) {
        syncData_.set(key, withoutPassword(key, value));
    } else {
        // A value from before the batch record was loaded would show through.
        if (store_->data().has(key)) saveObjectToLocal(key, nullptr);
        if (!syncData_.remove(key)) return;
    }
    // Each change restarts the delay: changes at 0, 60 and 120 ms give one write at about 220 ms.
    Timer::clear(batchWriteTimer_);
    batchWriteTimer_ = Timer::setTimeout(bind(&SaveLogic::flushBatch), kBatchWriteDelayMs);
}

void SaveLogic::flushBatch() {
    // The timer's id doubles as the mark that a change is waiting, so it is zeroed before the save
    // and a second call does nothing.
    if (batchWriteTimer_ == 0) return;

    Timer::clear(std::exchange(batchWriteTimer_, 0));
    guard("saveFlushErr:", [&] { saveToSql(syncKey, syncData_); });
}

void SaveLogic::savePlainToServer(Key key, const Value& value, const Function& saveFin, const Value& cs) {
    // Cached before the request is sent, so getPlainFromServer can answer with it at once, and
    // cloned so that later changes to the caller's record do not reach the cache.
    const Value copy = Util::clone(value);
    serverDataCatch_.set(key, copy);
    if (!Util::httpConnect) return;

    const Value request = Value::record(
        {{"type", "saveJson"}, {"roleId", RoleInfo::getInstance()->roleId()}, {"name", key}, {"data", copy}});
    Util::httpConnect->send(request, [saveFin, cs](const Value& reply) {
        if (!saveFin) return;
        const Value arguments[] = {isResult(reply) ? 1 : 0, cs};
        guardQuietly([&] { applyFitting(saveFin, {arguments, Args(arguments, 1)}); });
    });
}

Value SaveLogic::getPlainFromServer(Key key, const Function& retFun, const Value& cs) {
    if (Value cached = serverDataCatch_[key]; cached.isPresent()) {
        answerServerRead(retFun, 1, cached, cs);
        return cached;
    }
    if (!Util::httpConnect) return nullptr;

    const Value request =
        Value::record({{"type", "getJson"}, {"roleId", RoleInfo::getInstance()->roleId()}, {"name", key}});
    Util::httpConnect->send(request,
                            [cache = serverDataCatch_, name = Text::of(key), retFun, cs](const Value& reply) {
                                if (isResult(reply)) cache.set(name, reply["data"]);
                                answerServerRead(retFun, isResult(reply) ? 1 : 0, reply["data"], cs);
                            });
    return nullptr;
}

void SaveLogic::answerServerRead(const Function& retFun, int status, const Value& value, const Value& cs) {
    if (!retFun) return;
    // A callback written for the value and its context, or for the value alone, hears only those.
    const Value arguments[] = {status, value, cs};
    guardQuietly([&] {
        applyFitting(retFun, {arguments, Args(arguments).subspan(1), Args(arguments).subspan(1, 1)});
    });
}

bool SaveLogic::isResult(const Value& replyItem) {
    return replyItem.opt("type") == "result";
}

bool SaveLogic::isLocalMode() {
    // getObject looks in the batch first: unless `isTmpConnLocal` is set, false there and true in
    // the store gives false here but true in isLocalModeOnDevice.
    return Util::isTmpConnLocal || getObject(kLocalModeKey).truthy();
}

bool SaveLogic::isLocalModeOnDevice() const {
    return Util::isTmpConnLocal || getObjectFromLocal(kLocalModeKey).truthy();
}

}  // namespace quorin
