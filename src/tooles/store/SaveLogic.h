#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"

namespace quorin {

class LocalStore;

/// The per-user store. It holds plain keys (flags, counters, small records) and versioned records (the
/// player's progress), and keeps the latter in step with the game server. Play never waits for the server:
/// the device's copy is written first. Raises `Util::EVENT_LOGOUT`.
class SaveLogic : public EventDispatcher {
public:
    /// The key of the batch record, the versioned record in which plain keys are gathered.
    static constexpr std::string_view syncKey = "syncSaveData";
    /// The stored account {un} of the anonymous store. Its password lies in `SecretStore` under the same
    /// name: a `pw` in a record that is saved under this key is moved there, and deleting the key deletes it.
    static constexpr Key kAccountKey = "userInfo";
    /// As a role id: the player's own.
    static constexpr int kPlayerRole = -1;

    /// How the name of every per-user store begins.
    static std::string KEY_STR;
    /// Null after `logout`.
    static Ref<SaveLogic> instance;
    static Ref<SaveLogic> getInstance();

    void construct();
    void dispose() override;

    // The store and its plain keys (SaveLogic.cpp). Reads give null for what is missing.

    /// The user key; "" is the anonymous store.
    const std::string& getKey() const { return key_; }
    /// Switches to that user's store. The batch record is dropped until the next `syncSaveData`.
    void updateKey(std::string_view key);
    void updateFrontKey(std::string_view prefix);
    /// Empties another user's store.
    void removeSave(std::string_view key);
    /// Announces the logout, forgets the stored account and discards this instance.
    void logout();

    /// An absent value deletes the key. With `isSendToServer` the value is kept on the server only.
    /// `saveFin` takes (status, cs), where status is 1, or 0 when the server refused.
    void saveObject(Key key, const Value& value, bool isSendToServer = false, const Function& saveFin = {},
                    const Value& cs = {});
    /// `retFun` takes (status, value, cs). A value that must be fetched reaches only `retFun`.
    Value getObject(Key key, bool isGetFromServer = false, const Function& retFun = {}, const Value& cs = {});
    /// These two pass by the batch record.
    void saveObjectToLocal(Key key, const Value& value);
    /// Writes a plain key to the store of no user, whoever is logged in, since start-up reads such keys
    /// before any login. An absent value deletes the key.
    void saveToDevice(Key key, const Value& value);
    Value getObjectFromLocal(Key key) const;
    /// Writes the batch record now, if a change is waiting for it.
    void flushBatch();
    /// Runs `body`, whose writes reach the device together or not at all: the store is written once at the
    /// end, and the database's writes are one transaction. Nests.
    void writeTogether(const std::function<void()>& body);

    // Versioned records (VersionedRecords.cpp). The record {data, ver} of a key is stored under the name
    // "sv_" + key; a key that begins so already stands for the whole record rather than its data.
    // A completion is called with the elements of its argument list.

    /// An absent value removes the record. `finRet` is called only when there is an upload.
    void saveToSql(std::string_view key, const Value& value, bool isSendToServer = true,
                   const Function& finRet = {}, const std::vector<Value>& finArgas = {});
    Value readFromSql(std::string_view key) const;

    /// Moves the record towards the side that has the older version. Only a download is waited for.
    void checkServerVerFromKey(std::string_view key, const Function& finRet = {},
                               const std::vector<Value>& finArgas = {});
    /// The same for a key or a stored name.
    void syncDataFromeKey(const MaybeText& key, const Function& finRet);
    /// Synchronises the batch record and loads it. If the server keeps refusing it, the session goes on
    /// without, and plain keys stay on the device.
    void syncSaveData(const Function& syncFinRet);

    /// `key` is the name under which the server keeps the value; the version is now unless given.
    void saveToServer(std::string_view key, const Value& val, double version = kNaN,
                      const Function& saveFinRet = {}, const std::vector<Value>& finArgas = {},
                      int roleId = kPlayerRole);
    /// `getRet` takes (status, data, getRetArgas...).
    void getFromServer(std::string_view key, const Function& getRet,
                       const std::vector<Value>& getRetArgas = {}, int roleId = kPlayerRole);

    /// The live record of the stored names that this device has uploaded for the role.
    Value getSyncKey();
    /// 1 when the device's version of `key` (`lnum`, if given) is newer than that in the version map `data`,
    /// -1 when it is older, else 0.
    int checkServerVersion(Key key, const Value& data, double lnum = kNaN);

    static bool isResult(const Value& replyItem);
    /// In local mode no versioned record is sent.
    bool isLocalMode();

    /// (name, record), (name) and (name): where versioned records go in place of the local store.
    Function sqlSave;
    Function sqlRead;
    Function sqlRemove;
    /// () and (): around the writes that must reach the database together.
    Function sqlBegin;
    Function sqlCommit;
    /// (): ends the database at logout, so that its file alone holds what was written.
    Function sqlClose;
    void unplugSql();

private:
    /// Called with false when the server refused a download.
    using SyncDone = std::function<void(bool ok)>;

    /// `isLocalMode`, but blind to the batch record.
    bool isLocalModeOnDevice() const;

    void flushStore();
    Value withoutPassword(Key key, const Value& value) const;
    void saveToBatch(Key key, const Value& value);
    void savePlainToServer(Key key, const Value& value, const Function& saveFin, const Value& cs);
    Value getPlainFromServer(Key key, const Function& retFun, const Value& cs);
    /// (status, value, cs); when that fails (value, cs), and then (value).
    static void answerServerRead(const Function& retFun, int status, const Value& value, const Value& cs);

    void stampVersion(const std::string& name, const Value& record, bool isUploaded) const;
    void writeRecord(const std::string& name, const Value& record);
    void noteUpload(std::string_view name, double version);
    void synchronise(std::string_view key, const SyncDone& done);
    void download(std::string_view key, const SyncDone& done);
    void upload(const std::string& name, const Value& record);
    void loadBatch(const Function& syncFinRet, int attempt);
    void batchRefused(const Function& syncFinRet, int attempt);

    Ref<LocalStore> store_;
    std::string key_;
    Value syncKeyObj_;
    /// The plain keys of the batch record; absent while it is not loaded.
    Value syncData_;
    int batchWriteTimer_ = 0;
    int batchRetryTimer_ = 0;
    /// How deep in `writeTogether` we are, and whether the store waits for its end to be written.
    int togetherDepth_ = 0;
    bool isFlushHeld_ = false;
    /// Plain values read from or sent to the server in this session.
    Value serverDataCatch_ = Value::record();
};

}  // namespace quorin
