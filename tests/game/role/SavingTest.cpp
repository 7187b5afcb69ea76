/*
 * Checks how the role's changes travel between memory, the device and the server: gathered into
 * few uploads, asked for again after a refusal, and merged soul by soul. A test changes the role
 * or starts a sync, moves the clock so that waiting saves and retries run, then answers or refuses
 * what has queued up in the fake server. The load callback is counted, so a test can tell a
 * download that is still waiting from one that has finished.
 */
#include "RoleTest.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

class Saving : public RoleTest {
public:
    /// Answers the oldest request with these fields, and gives it.
    Value reply(std::string_view item) {
        // Copied, since the erase below destroys the original. It leaves the queue before its
        // answer is delivered, so requests made by the callback cannot be mistaken for it.
        const auto request = server->requests.at(0);
        server->requests.erase(server->requests.begin());
        request.receFun(json::parse(item));
        return request.json;
    }

    int loaded = 0;
    const Function count = [this] { ++loaded; };
};

TEST_F(Saving, ABurstOfChangesIsUploadedOnce) {
    for (int i = 0; i < 10; ++i) {
        role->modifyGold(1);
        advance(50);
    }
    // The false keeps this write on the device. It falls into the same wait as the gold, and still
    // only one request may leave, with 1000 + 10 gold.
    role->saveMapObj(100, json::parse(R"({"x": 3})"), false);
    role->clearMission();

    EXPECT_EQ(saved(RoleInfo::mapKey)["x"], 3);
    ASSERT_EQ(server->requests.size(), 1u);
    const Value request = server->answer();
    EXPECT_EQ(request["name"], "sv_roleInfo");
    EXPECT_EQ(request["data"]["gold"], 1010);
    EXPECT_FALSE(request["data"].has("roleName"));
}

TEST_F(Saving, ALocalMapWriteDoesNotCancelAWaitingUpload) {
    role->saveMapObj(100, json::parse(R"({"opened": 2})"));
    advance(50);
    // The first write asked for an upload and this one does not. Both must take effect: x reaches
    // the device and one request still goes out.
    role->saveMapObj(100, json::parse(R"({"opened": 2, "x": 3})"), false);
    advance(200);

    EXPECT_EQ(saved(RoleInfo::mapKey)["x"], 3);
    ASSERT_EQ(server->requests.size(), 1u);
    EXPECT_EQ(server->answer()["data"]["opened"], 2);
}

TEST_F(Saving, LogoutWritesWhatIsWaitingUnderTheRoleAndNothingLater) {
    Util::setRoleId("7");
    std::vector<std::string> writes;
    SaveLogic::getInstance()->sqlSave = [&](const std::string& name) {
        // The role id is read at the moment of the write, so the prefix 7 shows that logout wrote
        // before the id changed.
        writes.push_back(Util::roleId() + name);
    };
    role->modifyGold(5);
    Util::logout();
    role->modifyGold(5);

    EXPECT_THAT(writes, ::testing::Contains("7sv_roleInfo"));
    EXPECT_FALSE(saved(RoleInfo::saveKey));
    EXPECT_EQ(RoleInfo::getInstance()->roleName(), "测试");
}

TEST_F(Saving, AKeyThatNobodyHasStartsEmptyOnceTheServerAnswers) {
    role->syncProp(count);
    server->refuse();
    advance(3020);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(server->answer()["name"], "prop");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(json::stringify(server->answer()["data"]), "[]");
}

TEST_F(Saving, AFailedDownloadIsTriedAgainAndNeverOverwritten) {
    for (const double serverVersion : {5000, 6000}) {  // With nothing on the device, then with an older copy.
        role->serVerData = Value::record({{"sv_roleInfo", serverVersion}});
        role->checkRoleInfoFromServer(count);
        server->refuse();
        // The refusal alone sends nothing, neither a retry at once nor the role's present values
        // over the server's.
        EXPECT_TRUE(server->requests.empty());
        advance(3020);
        const Value request = server->answer(Value::record({{"gold", serverVersion}, {"totalExp", 10}}));
        EXPECT_EQ(request["name"], "sv_roleInfo");
        EXPECT_EQ(role->gold(), serverVersion);
    }
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(role->level(), 2);
    EXPECT_EQ(role->roleName(), "阿灰");
}

TEST_F(Saving, AForcedDownloadIgnoresTheDevice) {
    role->downloadRoleInfoFromServer(kNaN, count);
    server->refuse();
    advance(3020);
    // Unlike the checked download, this one asks for roleInfo, and the gold it brings goes out
    // again in a second request.
    EXPECT_EQ(server->answer(json::parse(R"({"gold": 3})"))["name"], "roleInfo");
    EXPECT_EQ(server->answer()["data"]["gold"], 3);
    EXPECT_EQ(loaded, 1);
}

TEST_F(Saving, SoulsMergeOneByOneAndOnlyNewerOnesArePushed) {
    role->soulObj = json::parse(R"({"ver": 2, "soulArr": [{"id": "a", "num": 1, "lver": 50},
        {"id": "b", "num": 1, "lver": 10}, {"id": "d", "num": 1}]})");
    // Per soul the higher lver wins: a stays at 1 (50 against 20), b becomes 2 (10 against 20),
    // and c is new with 2. To be pushed are a, which is newer here, and d, which the server did
    // not send.
    role->syncSoul(count, 0);
    server->refuse();
    advance(3520);
    const Value asked =
        reply(R"({"type": "result", "version": 9, "fileData": {"a": {"id": "a", "num": 2, "lver": 20},
        "b": {"id": "b", "num": 2, "lver": 20}, "c": {"id": "c", "num": 2, "lver": 20}}})");

    EXPECT_EQ(asked["version"], 2);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(fmt::format("{}{}{}", role->getSoulNum("a"), role->getSoulNum("b"), role->getSoulNum("c")),
              "122");
    ASSERT_EQ(server->requests.size(), 2u);
    EXPECT_FALSE(server->requests[0].replacesEarlier);

    // Changes a while its push is still unanswered. The answer then covers an older state, so a
    // gets no sver, while the unchanged d takes version 11.
    role->addSoulNum("a");
    EXPECT_EQ(reply(R"({"type": "result", "version": 10})")["dataId"], "a");
    EXPECT_EQ(reply(R"({"type": "result", "version": 11})")["dataId"], "d");
    const Value souls = saved(RoleInfo::soulKey)["soulArr"];
    EXPECT_FALSE(souls[0].has("sver"));
    EXPECT_EQ(souls[2]["sver"], 11);
}

TEST_F(Saving, InLocalModeSoulsStayOnTheDevice) {
    Util::isTmpConnLocal = true;
    role->addSoulNum("b_wolf", 4);
    // Drops the souls from memory, so the 4 found after the sync has been read back.
    role->soulObj = {};
    role->syncSoul(count, 0);
    advance(1000);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(role->getSoulNum("b_wolf"), 4);
    EXPECT_TRUE(server->requests.empty());
}

}  // namespace
}  // namespace quorin::test
