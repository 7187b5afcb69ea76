/*
 * Exercises the player's saved data from the local store through version checks to a fake server.
 * Plain keys go to the local store until the batch record is loaded, and from then on into that
 * record, which is uploaded after a short delay. Named records saved with saveToSql carry a
 * version under an "sv_" name, and comparing it with the server's table decides between upload,
 * download and nothing. Requests wait in the fake server until a test answers or refuses them, so
 * the state in between can be checked. Switching user, logout and restart must first deal with
 * whatever is still pending.
 */
#include "tooles/store/SaveLogic.h"

#include "game/role/RoleInfo.h"
#include "platform/storage/LocalStore.h"
#include "platform/storage/SecretStore.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "tooles/util/UserId.h"

namespace quorin {
namespace {

using json::parse;
using json::stringify;

class SaveLogicTest : public test::EngineTest {
protected:
    // Members are initialised before this body runs, so the fake server exists when it is
    // installed as the connection.
    SaveLogicTest() { Util::httpConnect = server; }

    // Replaces the whole table of server versions that the store compares its own against.
    static void serverHolds(std::string_view versions) {
        RoleInfo::getInstance()->serVerData = parse(versions);
    }
    // Puts an empty batch record on the device without uploading it, then loads it, so that plain
    // keys saved afterwards join the batch. Requests made on the way are dropped, which lets a
    // test count just its own.
    void loadBatch() {
        store->saveToSql(SaveLogic::syncKey, Value::record(), false);
        store->syncSaveData({});
        server->requests.clear();
    }

    Ref<test::FakeServer> server = make<test::FakeServer>();
    Ref<SaveLogic> store = SaveLogic::getInstance();
    std::string calls;
    // Appends one JSON list per call, so "[]" in calls means a callback that ran without
    // arguments, while an empty string means that none ran.
    Function note = [this](Args arguments) {
        calls += stringify(std::vector(arguments.begin(), arguments.end()));
    };
};

// While no user is set, the store and SaveGlobalLogic share the same data, so a null saved through
// one removes the value for the other. With a folder and a user the name becomes
// "gameSave_demo_4_4".
TEST_F(SaveLogicTest, EachUserAndTableFolderHasItsOwnStoreOnDisk) {
    store->saveObject("shared", 1);
    EXPECT_EQ(SaveGlobalLogic::getInstance()->getObject("shared"), 1);
    SaveGlobalLogic::getInstance()->saveObject("shared", nullptr);
    EXPECT_TRUE(store->getObject("shared").isNull());

    Util::vmDir = "demo";
    for (const char* user : {"3_3", "4_4"}) {
        store->updateKey(user);
        store->saveObject("owner", user);
    }
    // Emptying another user's store must leave the current key alone.
    store->removeSave("3_3");
    EXPECT_EQ(store->getKey(), "4_4");

    // Closing every store makes the next open read from disk instead of memory.
    LocalStore::closeAll();
    EXPECT_EQ(LocalStore::open("gameSave_demo_4_4")->get("owner"), "4_4");
    EXPECT_EQ(LocalStore::open("gameSave_demo_3_3")->data().size(), 0);
}

TEST_F(SaveLogicTest, ABurstOfPlainKeysIsOneUploadAndCoversOlderLocalValues) {
    store->saveObject("a", "old");
    loadBatch();
    // The batch has no "a" yet, so the read falls back to the local value.
    EXPECT_EQ(store->getObject("a"), "old");

    for (const char* key : {"a", "b", "c"}) {
        store->saveObject(key, 1);
        advance(30);
    }
    // Saves fall at 0, 30 and 60 ms and the clock now stands at 90. Each save restarts the 100 ms
    // wait, so nothing has gone at 159 and one upload leaves at 160.
    advance(69);
    EXPECT_TRUE(server->requests.empty());
    advance(1);
    ASSERT_EQ(server->requests.size(), 1u);
    EXPECT_EQ(stringify(server->answer()["data"]), R"({"a":1,"b":1,"c":1})");
    EXPECT_EQ(store->getObject("a"), 1);

    // A callback for a batch key is called at once with 1 and its extra argument, without waiting
    // for the upload.
    store->saveObject("a", nullptr, false, note, "cs");
    EXPECT_TRUE(store->getObject("a").isNull());
    EXPECT_EQ(calls, R"([1,"cs"])");
}

TEST_F(SaveLogicTest, TheBagIsAPlainKeyOnlyInLocalModeAndIsNeverReadFromTheBatch) {
    // Outside local mode this save is dropped and its callback is not called.
    store->saveObject("prop", 1, false, note);
    EXPECT_TRUE(store->getObject("prop").isNull());
    EXPECT_EQ(calls, "");

    store->saveObject("isConnLocal", true);
    store->saveObject("prop", 2);
    loadBatch();
    store->saveObject("prop", 3);
    // The 3 saved after loading the batch does not show; the local 2 does.
    EXPECT_EQ(store->getObject("prop"), 2);
}

TEST_F(SaveLogicTest, ASwitchOrLogoutFirstWritesWhatIsPending) {
    store->updateKey("ann");
    loadBatch();
    store->saveObject("x", 1);
    // The pending x must be written under "ann" before the key changes, or it would be lost or
    // land in bob's record.
    store->updateKey("bob");
    EXPECT_TRUE(store->getObject("x").isNull());

    loadBatch();
    // Logout tells its listeners before it writes the batch, so a value they save at the last
    // moment is kept. An exception from a listener must not stop the logout.
    store->addEventListener(Util::EVENT_LOGOUT, [this] {
        store->saveObject("x", 2);
        fail("a broken listener");
    });
    store->logout();

    // Logout discards the instance, so the old reference must not be used for later reads. The new
    // one starts without a user key.
    const auto fresh = SaveLogic::getInstance();
    EXPECT_NE(fresh, store);
    EXPECT_EQ(fresh->getKey(), "");
    fresh->updateKey("ann");
    EXPECT_EQ(fresh->readFromSql(SaveLogic::syncKey)["x"], 1);
    fresh->updateKey("bob");
    EXPECT_EQ(fresh->readFromSql(SaveLogic::syncKey)["x"], 2);
}

TEST_F(SaveLogicTest, ARestartUploadsWhatIsPendingUnderThePlayersRole) {
    RoleInfo::getInstance()->setValue(parse(R"({"roleId": 7, "job": 1})"));
    loadBatch();
    store->saveObject("x", 1);
    Util::restart();
    // Waits ten times the batch delay, so that a second upload of the same data would show up. The
    // request must carry role 7, the role from before the restart.
    advance(1000);

    ASSERT_EQ(server->requests.size(), 1);
    EXPECT_EQ(server->requests[0].json["roleId"], 7);
}

// The password is split from the account record: the record reads back without it, the raw bytes
// of the local file do not contain it, and SecretStore holds it under the same key. Logging out
// removes both halves.
TEST_F(SaveLogicTest, TheAccountPasswordIsSealedAndGoesAtLogout) {
    store->saveObject("userInfo", parse(R"({"un":"ann","pw":"hunter22"})"));
    EXPECT_EQ(stringify(store->getObject("userInfo")), R"({"un":"ann"})");
    EXPECT_EQ(LocalStore::open("gameSave")->file().read().find("hunter22"), std::string::npos);
    EXPECT_EQ(SecretStore::get("userInfo"), "hunter22");

    store->updateKey("ann");
    store->logout();
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("userInfo").isNull());
    EXPECT_EQ(SecretStore::get("userInfo"), std::nullopt);
}

TEST_F(SaveLogicTest, PlainValuesOnTheServerAreCachedForTheSession) {
    const Value shop = parse(R"({"n":1})");
    store->saveObject("shop", shop, true, note, "save");
    // Changing the object after the save must affect neither the waiting request nor the cached
    // value, so both still hold n as 1.
    shop.set("n", 2);
    EXPECT_EQ(stringify(server->refuse()), R"({"type":"saveJson","roleId":1,"name":"shop","data":{"n":1}})");
    // The value stays cached although the server refused it. The next line shows that a read
    // without the server flag does not see that cache.
    EXPECT_EQ(store->getObject("shop", true)["n"], 1);
    EXPECT_TRUE(store->getObject("shop").isNull());

    // The first read returns null and sends a request; its value comes through the callback. The
    // second read is answered from the cache and sends nothing.
    EXPECT_TRUE(store->getObject("book", true, note, "get").isNull());
    EXPECT_EQ(server->answer("text")["type"], "getJson");
    store->getObject("book", true, note, "again");
    EXPECT_TRUE(server->requests.empty());
    EXPECT_EQ(calls, R"([0,"save"][1,"text","get"][1,"text","again"])");
}

// The number of parameters chooses the form. After a save, one parameter gets the result and two
// also get the extra argument. After a read, one gets the data, two the data and the extra
// argument, and three the result code in front of both.
TEST_F(SaveLogicTest, AServerCallbackHearsTheFormThatItTakesAndOnlyOnce) {
    const auto noted = [this](const std::vector<Value>& arguments) { calls += stringify(arguments); };
    const Function one([=](const Value& a) { noted({a}); });
    const Function two([=](const Value& a, const Value& b) { noted({a, b}); });
    // Throws after noting its arguments. It must not be called again in another form because of
    // that, so "lost" appears once in the trace.
    const Function broken([=](const Value& a, const Value& b, const Value& c) {
        noted({a, b, c});
        fail("broken");
    });
    store->saveObject("shop", 1, true, one, "save");
    server->answer();
    store->saveObject("shop", 2, true, two, "again");
    server->answer();
    store->getObject("book", true, two, "get");
    server->answer("text");
    store->getObject("book", true, one, "cached");
    store->getObject("map", true, broken, "lost");
    server->refuse();
    EXPECT_EQ(calls, R"([1][1,"again"]["text","get"]["text"][0,null,"lost"])");
}

TEST_F(SaveLogicTest, ASaveIsVersionedNotedAndUploaded) {
    const double now = ZSetTimeout::getNow();
    store->saveToSql("mail", "hello", true, note, {"sent"});
    EXPECT_EQ(store->readFromSql("mail"), "hello");
    EXPECT_EQ(store->readFromSql("sv_mail")["ver"], now);
    // A save also marks its "sv_" name in the record "syncKey".
    EXPECT_EQ(stringify(store->readFromSql("syncKey")), R"({"sv_mail":true})");
    // The result is 0 for equal versions, -1 when the server is ahead and 1 when the device is, as
    // with 6 against 5.
    EXPECT_EQ(store->checkServerVersion("sv_mail", Value::record({{"sv_mail", now}})), 0);
    EXPECT_EQ(store->checkServerVersion("sv_mail", Value::record({{"sv_mail", now + 1}})), -1);
    EXPECT_EQ(store->checkServerVersion("sv_mail", Value::record({{"sv_mail", 5}}), 6), 1);

    EXPECT_EQ(calls, "");
    // A refusal still ends the save: the callback runs with the arguments given to saveToSql and
    // hears no result code.
    EXPECT_EQ(stringify(server->refuse()),
              fmt::format(R"({{"type":"saveJson","name":"sv_mail","roleId":1,"data":"hello","version":{},)"
                          R"("forceSendToServer":true}})",
                          toText(now)));
    EXPECT_EQ(calls, R"(["sent"])");

    // Saving null deletes the record on the device but uploads an empty object.
    store->saveToSql("mail", nullptr);
    EXPECT_TRUE(store->readFromSql("sv_mail").isNull());
    EXPECT_EQ(stringify(server->answer()["data"]), "{}");

    // In this mode nothing is sent, yet both calls with a callback still run it, so callers that
    // wait for it can go on.
    Util::isTmpConnLocal = true;
    store->saveToSql("mail", "local");
    store->checkServerVerFromKey("mail", note);
    store->saveToServer("sv_mail", "local", kNaN, note);
    EXPECT_TRUE(server->requests.empty());
    EXPECT_EQ(calls, R"(["sent"][][])");
}

// A save without upload takes over the known server version, here 777, instead of a new one. Equal
// versions cause no transfer, so the next check does not replace the local change with the
// server's data.
TEST_F(SaveLogicTest, ASaveWithoutUploadNeverFallsBehindAnUploadedOne) {
    serverHolds(R"({"sv_map":777})");
    store->saveToSql("map", 1, false);
    EXPECT_EQ(store->readFromSql("sv_map")["ver"], 777);

    store->saveToSql("map", 2);
    store->saveToSql("map", 3, false);
    EXPECT_EQ(store->readFromSql("sv_map")["ver"], server->answer()["version"]);
}

// The table covers a missing version on either side, a version given as text, which is compared as
// a number ("999" is below 1000), and one that is no number, which moves nothing.
TEST_F(SaveLogicTest, TheStrictlyNewerSideWins) {
    const struct {
        const char* device;
        const char* versions;
        std::string request;
    } cases[] = {
        {"null", "null", ""},
        {"null", R"({"sv_k":5})", "getJson"},
        {R"({"data":"mine"})", R"({"sv_k":5})", "getJson"},
        {R"({"data":"mine","ver":1000})", "null", "saveJson"},
        {R"({"data":"mine","ver":1000})", R"({"sv_k":"999"})", "saveJson"},
        {R"({"data":"mine","ver":1000})", R"({"sv_k":1000})", ""},
        {R"({"data":"mine","ver":1000})", R"({"sv_k":"word"})", ""},
        {R"({"data":"mine","ver":1000})", R"({"sv_k":1001})", "getJson"},
    };
    for (const auto& [device, versions, request] : cases) {
        SCOPED_TRACE(fmt::format("{} against {}", device, versions));
        calls.clear();
        // Writes the record as it stands, so the version in the table is used and no new one is
        // made.
        store->saveObjectToLocal("sv_k", parse(device));
        serverHolds(versions);

        store->syncDataFromeKey("sv_k", note);
        // An upload does not hold up the caller, whose callback has already run. A download does,
        // because the data is not there until the reply.
        EXPECT_EQ(calls, request == "getJson" ? "" : "[]");
        ASSERT_EQ(server->requests.size(), request.empty() ? 0u : 1u);
        if (request.empty()) continue;

        EXPECT_EQ(server->answer("theirs")["type"], request);
        // The reply to an upload must not run the callback a second time.
        EXPECT_EQ(calls, "[]");
        EXPECT_EQ(store->readFromSql("k"), request == "getJson" ? "theirs" : "mine");
        // After either transfer both sides hold the same version, so another check would move
        // nothing.
        EXPECT_EQ(store->readFromSql("sv_k")["ver"], RoleInfo::getInstance()->serVerData["sv_k"]);
    }
}

TEST_F(SaveLogicTest, ARefusedOrLateReplyChangesNeitherSide) {
    store->saveToSql("sv_k", parse(R"({"data":"mine","ver":1000})"), false);
    serverHolds(R"({"sv_k":999})");
    store->checkServerVerFromKey("k");
    server->refuse();
    EXPECT_TRUE(takeError("sv_k"));
    // A refused upload must not raise the recorded server version, or the device's newer data
    // would no longer be seen as unsent.
    EXPECT_EQ(RoleInfo::getInstance()->serVerData["sv_k"], 999);

    serverHolds(R"({"sv_k":1001})");
    store->checkServerVerFromKey("k", note, {"done"});
    EXPECT_FALSE(server->requests[0].replacesEarlier);
    // A refused download runs the callback all the same and keeps the local data.
    server->refuse();
    store->checkServerVerFromKey("k", note, {"late"});
    store->logout();
    // This reply arrives after the logout, so it must neither store "theirs" nor call back with
    // "late".
    server->answer("theirs");
    EXPECT_EQ(SaveLogic::getInstance()->readFromSql("k"), "mine");
    EXPECT_EQ(calls, R"(["done"])");
}

// Without a batch record on the server, the first refusal leads to another request instead of the
// callback. Once that is answered the callback runs and the new record is uploaded under its "sv_"
// name. Plain keys then bypass the local store.
TEST_F(SaveLogicTest, ANewPlayerGetsAnEmptyBatchRecordEvenAfterARefusal) {
    store->syncSaveData(note);
    server->refuse();
    EXPECT_EQ(calls, "");
    ASSERT_TRUE(advanceUntil([&] { return !server->requests.empty(); }));
    EXPECT_EQ(server->answer()["name"], "syncSaveData");
    EXPECT_EQ(calls, "[]");
    EXPECT_EQ(server->answer()["name"], "sv_syncSaveData");

    store->saveObject("x", 1);
    EXPECT_TRUE(store->getObjectFromLocal("x").isNull());
}

// The server has a batch record at version 5 but refuses each download. After the retries end the
// callback still runs, and the batch stays unloaded: x goes to the local store and nothing is
// uploaded in 200 ms, twice the batch delay. An upload here would replace data that the device has
// not seen.
TEST_F(SaveLogicTest, ABatchRecordThatCannotBeDownloadedIsNotOverwritten) {
    serverHolds(R"({"sv_syncSaveData":5})");
    store->syncSaveData(note);
    while (calls.empty()) {
        ASSERT_TRUE(advanceUntil([&] { return !server->requests.empty(); }));
        EXPECT_EQ(server->refuse()["name"], "sv_syncSaveData");
    }
    EXPECT_TRUE(takeError("获取数据异常"));

    store->saveObject("x", 1);
    advance(200);
    EXPECT_EQ(store->getObjectFromLocal("x"), 1);
    EXPECT_TRUE(server->requests.empty());
}

TEST_F(SaveLogicTest, UserIdsAndSuperUsers) {
    // An id of blanks counts as none, so a new one is made, and it must stay the same as time
    // passes.
    store->saveObject("userID", "  ");
    const std::string id = Util::getUserID();
    EXPECT_TRUE(id.starts_with("a_"));
    advance(5);
    EXPECT_EQ(Util::getUserID(), id);
    EXPECT_FALSE(Util::isSuperID());

    // The empty entry after the bar must not match everyone.
    Util::staticObj.set("超级用户", "dev|");
    EXPECT_FALSE(Util::isSuperID());
    // This later list has no effect: "dev" from the first one still applies and matches the start
    // of "dev7_1".
    Util::staticObj.set("超级用户", "other");
    store->updateKey("dev7_1");
    EXPECT_TRUE(Util::isSuperID());
}

using AddressesTest = SaveLogicTest;

TEST_F(AddressesTest, ListsAndDownloadFolders) {
    EXPECT_EQ(Util::getURLArr("a:81;;HTTPS://b;")->join(" "), "http://a:81 HTTPS://b");
    Util::vtype = "demo";
    EXPECT_EQ(Util::formatDownloadURL("http://a"), "http://a");
    Util::vtype = "Beta";
    EXPECT_EQ(Util::formatDownloadURL("http://a"), "http://a/beta/");
    EXPECT_EQ(Util::formatDownloadURL("http://a/"), "http://a/beta/");
}

TEST_F(AddressesTest, AClientOverrideWaitsUntilItIsAskedFor) {
    Util::clientURL = Util::getURLArr("configured");
    Util::updateSaveServerURL();
    Util::addClientURLModifyListener(note);
    store->saveObject("clientURL", "mine");
    store->saveObject("downloadURL", "files");
    // A number is not an address, so no upload list is made.
    store->saveObject("uploadURL", 7);

    // Without a name the download override is applied, but the client override is held back and
    // its listeners hear nothing.
    Util::updateSaveServerURL();
    EXPECT_EQ(Util::clientURLArr, Util::clientURL);
    EXPECT_EQ(Util::downloadURLArr->at(0), "http://files");
    EXPECT_FALSE(Util::uploadURLArr);
    EXPECT_EQ(calls, "");

    Util::updateSaveServerURL("clientURL");
    EXPECT_EQ(Util::clientURLArr->at(0), "http://mine");
    EXPECT_EQ(calls, "[]");

    // An override without any address brings back the configured list. That list is in place
    // before the listeners run, so it survives the exception, which reaches the caller before note
    // is called.
    store->saveObject("clientURL", ";");
    Util::addClientURLModifyListener([] { fail("broken"); });
    EXPECT_THROW(Util::updateSaveServerURL(), Error);
    EXPECT_EQ(Util::clientURLArr, Util::clientURL);
    EXPECT_EQ(calls, "[]");
}

}  // namespace
}  // namespace quorin
