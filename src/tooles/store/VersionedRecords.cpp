/*
 * Keeps versioned records in step between device and server. A save runs through stampVersion,
 * writeRecord and then saveToServer, so the device's copy is written before anything is sent.
 * Synchronising compares the device's `ver` with the version in RoleInfo's `serVerData` and picks
 * download, upload or neither; syncSaveData builds on that to fill `syncData_`, with retries.
 * Replies can arrive after logout, so the callbacks that write to this object hold a reference to
 * it and test isDisposed first.
 */
#include "game/connserver/HttpConnect.h"
#include "game/role/RoleInfo.h"
#include "platform/time/Timer.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Hooks.h"

namespace quorin {
namespace {

constexpr std::string_view kPrefix = "sv_";
/// The versioned record of the names that were uploaded. It never leaves the device.
constexpr std::string_view kUploadedNamesKey = "syncKey";
/// The plain key of the versions that were last uploaded, by stored name.
constexpr Key kUploadedVersionsKey = "verObj";
constexpr int kBatchAttempts = 3;
constexpr double kBatchRetryMs = 2000;

// Adds the prefix without looking: `bag` gives `sv_bag`, but `sv_bag` would give `sv_sv_bag`. So
// saveToSql and readFromSql test for the prefix first, and syncDataFromeKey strips it.
std::string storedName(std::string_view key) {
    return fmt::format("{}{}", kPrefix, key);
}

Value orEmptyRecord(const Value& value) {
    return value.isPresent() ? value : Value::record();
}

// Stricter than orEmptyRecord: a present value that is no record, such as 5, also becomes an empty
// one, so fields can be set on the result.
Value recordOrEmpty(const Value& value) {
    return value.isRecord() ? value : Value::record();
}

/// As of the login, and of the uploads that synchronising has made since.
Value serverVersion(const std::string& name) {
    return RoleInfo::getInstance()->serVerData.opt(name);
}

int resolveRole(int roleId) {
    return roleId == SaveLogic::kPlayerRole ? RoleInfo::getInstance()->roleId() : roleId;
}

Value saveRequest(std::string_view name, int roleId, const Value& data, const Value& version) {
    return Value::record({{"type", "saveJson"},
                          {"name", name},
                          {"roleId", resolveRole(roleId)},
                          {"data", data},
                          {"version", version},
                          {"forceSendToServer", true}});
}

void complete(const Function& finRet, Args arguments = {}) {
    if (finRet) guard("finRetLogicErr:", [&] { finRet.apply(arguments); });
}

void completeQuietly(const Function& finRet, Args arguments = {}) {
    if (finRet) guardQuietly([&] { finRet.apply(arguments); });
}

}  // namespace

void SaveLogic::saveToSql(std::string_view key, const Value& value, bool isSendToServer,
                          const Function& finRet, const std::vector<Value>& finArgas) {
    const bool isUploaded = isSendToServer && !isLocalMode();
    const bool isWhole = key.starts_with(kPrefix);
    const std::string name = isWhole ? std::string(key) : storedName(key);
    // The server cannot delete, so a removal reaches it as an empty record.
    const Value record =
        isWhole && value.isPresent() ? value : Value::record({{"data", orEmptyRecord(value)}});

    // Stamping comes first so that the stored and the uploaded record carry the same version. On a
    // removal the device's record goes, while an empty `data` with a version is what is uploaded.
    stampVersion(name, record, isUploaded);
    writeRecord(name, value.isPresent() ? record : Value());
    if (isUploaded) saveToServer(name, record["data"], record["ver"].numberOr(kNaN), finRet, finArgas);
}

void SaveLogic::stampVersion(const std::string& name, const Value& record, bool isUploaded) const {
    if (const Value server = serverVersion(name); !isUploaded && server.isPresent()) {
        // The record is to count as equal to the server's, which an upload since the login has made newer
        // than the version map says. Falling behind it would let the next login download over this save.
        const Value device = readFromSql(name).opt("ver");
        // With 100 on the server, a device at 150 keeps 150, and one at 80 or with no version gets
        // 100.
        const bool deviceIsAhead = device.isPresent() && device.toNumber() > server.toNumber();
        record.set("ver", deviceIsAhead ? device : server);
    }
    if (record["ver"].isAbsent()) record.set("ver", ZSetTimeout::getNow());
}

void SaveLogic::writeRecord(const std::string& name, const Value& record) {
    if (record.isAbsent() && sqlRemove) {
        sqlRemove(name);
    } else if (record.isPresent() && sqlSave) {
        sqlSave(name, record);
    } else {
        saveObjectToLocal(name, record);
    }
}

Value SaveLogic::readFromSql(std::string_view key) const {
    if (key.starts_with(kPrefix)) return sqlRead ? sqlRead(key) : getObjectFromLocal(key);

    // A bare key is looked up as its stored name, which passes the test above, so this recurses
    // just once.
    const Value data = readFromSql(storedName(key)).opt("data");
    return data.isPresent() ? data : nullptr;
}

void SaveLogic::saveToServer(std::string_view key, const Value& val, double version,
                             const Function& saveFinRet, const std::vector<Value>& finArgas, int roleId) {
    if (val.isAbsent()) return completeQuietly(saveFinRet, finArgas);

    if (isNaN(version)) version = ZSetTimeout::getNow();
    noteUpload(key, version);
    if (isLocalModeOnDevice()) return completeQuietly(saveFinRet, finArgas);
    if (!Util::httpConnect) return;

    // The reply is not examined, so the completion means answered, not accepted. Nor is
    // `serVerData` updated, as it is after upload, which is why stampVersion also looks at the
    // device's version.
    Util::httpConnect->send(saveRequest(key, roleId, val, version), [saveFinRet, finArgas] {
        if (saveFinRet) saveFinRet.apply(finArgas);
    });
}

void SaveLogic::noteUpload(std::string_view name, double version) {
    if (const Value names = getSyncKey(); !names[name]) {
        names.set(name, true);
        // Not sent: an upload would come back here through saveToServer and enter the list in
        // itself.
        saveToSql(kUploadedNamesKey, names, false);
    }
    const Value versions = recordOrEmpty(getObjectFromLocal(kUploadedVersionsKey));
    versions.set(name, version);
    saveObjectToLocal(kUploadedVersionsKey, versions);
}

Value SaveLogic::getSyncKey() {
    if (!syncKeyObj_) syncKeyObj_ = recordOrEmpty(readFromSql(kUploadedNamesKey));
    return syncKeyObj_;
}

void SaveLogic::getFromServer(std::string_view key, const Function& getRet,
                              const std::vector<Value>& getRetArgas, int roleId) {
    if (!Util::httpConnect) return;

    const Value request = Value::record(
        {{"type", "getJson"}, {"roleId", resolveRole(roleId)}, {"name", key}, {"forceSendToServer", true}});
    const auto answer = [getRet, getRetArgas](const Value& reply) {
        std::vector<Value> arguments{isResult(reply) ? 1 : 0, reply["data"]};
        arguments.insert(arguments.end(), getRetArgas.begin(), getRetArgas.end());
        guard("getFromServerRetErr:", [&] { getRet.apply(arguments); });
    };
    // The same name may be asked for several roles at once, so no request replaces another.
    Util::httpConnect->send(request, answer, {}, /*isGetLocal=*/false, /*isClearParentCatch=*/false);
}

void SaveLogic::checkServerVerFromKey(std::string_view key, const Function& finRet,
                                      const std::vector<Value>& finArgas) {
    synchronise(key, [finRet, finArgas](bool) { complete(finRet, finArgas); });
}

void SaveLogic::syncDataFromeKey(const MaybeText& key, const Function& finRet) {
    if (!key) return complete(finRet);
    checkServerVerFromKey(key->starts_with(kPrefix) ? key->substr(kPrefix.size()) : *key, finRet);
}

void SaveLogic::synchronise(std::string_view key, const SyncDone& done) {
    if (isLocalMode()) return done(true);

    const std::string name = storedName(key);
    const Value record = readFromSql(name);
    const Value device = record.opt("ver");
    const Value server = serverVersion(name);

    // With server 100: no device version or 80 downloads, 120 uploads, 100 does neither. A device
    // version that the server lacks is uploaded, and with none on either side nothing moves.
    if (server.isPresent() && (device.isAbsent() || server.toNumber() > device.toNumber())) {
        return download(key, done);
    }
    if (device.isPresent() && (server.isAbsent() || server.toNumber() < device.toNumber())) {
        upload(name, record);
    } else if (device.isPresent()) {
        Log::debug("本地数据和服务器数据一致:" + name, Log::TIP);
    }
    done(true);
}

void SaveLogic::download(std::string_view key, const SyncDone& done) {
    Log::debug("从服务器下载数据到本地:" + storedName(key), Log::TIP);
    // `self` keeps the object alive until the reply, and the key is copied because the view may be
    // gone by then.
    getFromServer(storedName(key),
                  [this, self = Ref(this), key = std::string(key), done](bool ok, const Value& data) {
                      // The player has logged out meanwhile.
                      if (isDisposed()) return;
                      // Not sent back. stampVersion gives the record the server's version, unless
                      // the device has moved ahead meanwhile, so the next comparison does not
                      // download it again.
                      if (ok) saveToSql(key, data, false);
                      done(ok);
                  });
}

void SaveLogic::upload(const std::string& name, const Value& record) {
    Log::debug("上传本地数据到服务器:" + name, Log::TIP);
    if (isLocalModeOnDevice() || !Util::httpConnect) return;

    const Value version = record["ver"];
    // The version is noted only on success, and as it was when sent. After a refusal the device
    // still counts as newer, so the next synchronise uploads again.
    const auto noteVersion = [name, version, role = RoleInfo::getInstance()](const Value& reply) {
        if (!isResult(reply)) {
            return Log::debug(fmt::format("上传本地数据到服务器失败:{} code:{}", name, reply["code"]),
                              Log::ERROR);
        }
        role->serVerData = recordOrEmpty(role->serVerData);
        role->serVerData.set(name, version);
    };
    Util::httpConnect->send(saveRequest(name, kPlayerRole, orEmptyRecord(record["data"]), version),
                            noteVersion);
}

void SaveLogic::syncSaveData(const Function& syncFinRet) {
    // loadBatch replaces `syncData_` with the stored record, so a waiting change must be in that
    // record first.
    flushBatch();
    loadBatch(syncFinRet, 1);
}

void SaveLogic::loadBatch(const Function& syncFinRet, int attempt) {
    const auto fetched = [this, self = Ref(this), syncFinRet, attempt](bool ok, const Value& data) {
        if (isDisposed()) return;
        if (!ok) return batchRefused(syncFinRet, attempt);

        syncData_ = recordOrEmpty(data);
        saveToSql(syncKey, syncData_);
        complete(syncFinRet);
    };
    synchronise(syncKey, [this, syncFinRet, attempt, fetched](bool ok) {
        // A stored record is used even when the download was refused, so retries happen only on a
        // device that has none.
        if (const Value stored = readFromSql(syncKey); stored.isPresent()) {
            syncData_ = recordOrEmpty(stored);
            completeQuietly(syncFinRet);
        } else if (ok) {
            // Asks for the bare name `syncSaveData`, whereas download asks for `sv_syncSaveData`;
            // `fetched` saves the answer as a versioned record.
            getFromServer(syncKey, fetched);
        } else {
            // The server has a record that it would not give. Starting afresh would upload over it.
            batchRefused(syncFinRet, attempt);
        }
    });
}

void SaveLogic::batchRefused(const Function& syncFinRet, int attempt) {
    const bool isLast = attempt >= kBatchAttempts;
    Log::debug("获取数据异常", isLast ? Log::ERROR : Log::TIP);
    if (isLast) return complete(syncFinRet);

    // Attempts 1 and 2 end here, 2000 ms before the next; the third completes without loading a
    // batch. updateKey and dispose clear this timer.
    batchRetryTimer_ = Timer::setTimeout(bind(&SaveLogic::loadBatch), kBatchRetryMs, syncFinRet, attempt + 1);
}

int SaveLogic::checkServerVersion(Key key, const Value& data, double lnum) {
    if (data.opt(key).isAbsent()) return 1;

    // With a version of 7 in `data`, an `lnum` of 5 gives -1, 7 gives 0 and 9 gives 1. Without
    // `lnum` the last noted upload is compared.
    const Value device = isNaN(lnum) ? getObject(kUploadedVersionsKey).opt(key) : Value(lnum);
    if (device.isAbsent()) return -1;

    const double serverVer = data[key].toNumber();
    const double deviceVer = device.toNumber();
    // Tested before the device's version, so 1 is the result when neither is a number.
    if (isNaN(serverVer)) return 1;
    if (isNaN(deviceVer) || serverVer > deviceVer) return -1;
    return serverVer < deviceVer ? 1 : 0;
}

}  // namespace quorin
