/*
 * Drives the game server in process, with no socket: a test writes a batch of JSON requests, the
 * fixture wraps and scrambles it as a client would, and the reply is unscrambled and parsed before
 * it is checked. The fixture's session id picks the scrambling key and its role id is pasted into
 * requests, so a test acts as whoever logged in or entered last. State lives in a temporary
 * folder, which lets a test build a second server on the same data.
 */
#include "server/GameServer.h"

#include <functional>

#include "platform/storage/Settings.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
#include "support/GameTest.h"
#include "support/runner/Folders.h"

namespace quorin::server {
namespace {

class GameServerTest : public test::GameTest {
protected:
    // The tables are written before the server is built, so it finds them however early it reads
    // them. Tests rely on their values: product d60 costs 6, and b_fox is one of the two monsters.
    GameServerTest() {
        folder.child("tables/daojubiao/shangchengchongzhi.jobj")
            .write(R"({"钻石":[{"productId":"d60","expend":6}]})");
        folder.child("tables/guaiwuNPCbiao.jobj").write(R"({"怪物表":{"wolf":[],"b_fox":[]}})");
        restart();
    }

    // The old server is gone before the new one opens the same folder. The session and role ids
    // stay in the fixture, so requests after a restart go out under the old session.
    void restart() {
        server.reset();
        server.emplace(GameServer::Options{folder, "key", folder.child("tables"), folder.child("updates")});
    }

    // With no session the default key scrambles the batch, which is how a login can be sent before
    // there is a session id.
    int shift() const { return scramble::shiftOf(sid.empty() ? Settings::current().defKey : sid); }

    std::string envelopeOf(const std::string& requests) const {
        return json::stringify(
            Value::record({{"rid", 101}, {"sid", sid}, {"data", scramble::shift(requests, shift())}}));
    }

    // The reply comes back under the key of the request, so the negated shift undoes it. This
    // holds because the session id does not change between the two calls to shift().
    Value post(const std::string& requests, const GameServer::Passwords& passwords = {}) {
        return json::parse(
            scramble::shift(server->answer(envelopeOf(requests), "host", passwords), -shift()));
    }

    /// The reply to a lone login whose password was checked ahead of the batch, as the front does.
    Value logInChecked(const std::string& user, const std::string& password,
                       const std::function<void()>& meanwhile = {}) {
        const std::string batch =
            fmt::format(R"([{{"type":"login","username":"{}","password":"{}"}}])", user, password);
        GameServer::Passwords passwords = server->passwordsOf(envelopeOf(batch));
        EXPECT_EQ(passwords.logins.size(), 1);
        passwords.check();
        // Runs after the password was checked and before the batch is answered, the gap in which
        // another login can change the account.
        if (meanwhile) meanwhile();
        return post(batch, passwords)["data"][0];
    }

    /// The reply item to one request, in which ROLE stands for the role's id.
    Value ask(const std::string& request) {
        // The id goes in without quotes of its own, so a request writes ROLE bare where a JSON
        // number stands.
        return post("[" + text::replaceAll(request, "ROLE", role) + "]")["data"][0];
    }

    void logIn(const std::string& user) {
        // Cleared first so that the login goes out under the default key; the new id is stored
        // once the reply has been unscrambled with that same key.
        sid = "";
        sid = ask(fmt::format(R"({{"type":"login","username":"{}","password":"pw"}})", user))["sid"].str();
    }

    // Registers a role named after the user. Logging in as someone else later leaves the role id
    // alone, which is how a test reaches for another player's role.
    void enterAs(const std::string& user) {
        logIn(user);
        role =
            ask(fmt::format(R"({{"type":"registerRole","job":1,"roleName":"{}"}})", user))["data"]["roleId"]
                .str();
    }

    File folder{test::tempDir()};
    std::optional<GameServer> server;
    // Empty until a login. It goes into the envelope and also picks the key, so changing it
    // switches both together.
    std::string sid;
    std::string role;
};

TEST_F(GameServerTest, KeepsSavesInTheOrderOfTheirIdsAndAcrossARestart) {
    enterAs("ann");
    post(text::replaceAll(
        R"([{"id":2,"type":"saveJson","roleId":ROLE,"name":"sv_a","data":"new 🎉","version":7},
                              {"id":1,"type":"saveJson","roleId":ROLE,"name":"sv_a","data":"old","version":6}])",
        "ROLE", role));
    // The version given here must be the one that syncGet reports after the restart.
    const Value pushed =
        ask(R"({"type":"syncSave","roleId":ROLE,"name":"soul","dataId":"b_fox","data":{"num":3}})");
    // No login follows, so the session has to outlast the server along with the saves.
    restart();

    // The save with id 2 stood first in the batch, yet its data and version 7 remain: applied in
    // array order, id 1 would have left "old" and 6.
    EXPECT_EQ(ask(R"({"type":"getJson","roleId":ROLE,"name":"sv_a"})")["data"].str(), "new 🎉");
    EXPECT_EQ(json::stringify(ask(R"({"type":"getJson","roleId":ROLE,"name":"none"})")),
              R"({"type":"result"})");
    EXPECT_EQ(json::stringify(ask(R"({"type":"getJsonVersion","roleId":ROLE})")["data"]), R"({"sv_a":7})");
    const Value souls = ask(R"({"type":"syncGet","roleId":ROLE,"name":"soul","version":0})");
    EXPECT_EQ(souls["fileData"]["b_fox"]["num"].toInt(), 3);
    EXPECT_EQ(souls["version"].toInt(), pushed["version"].toInt());
}

TEST_F(GameServerTest, ChecksPasswordsSessionsAndWhoseRoleItIs) {
    enterAs("ann");
    const std::string firstSession = sid;
    logIn("bob");
    // The role id is still ann's while the session is bob's.
    EXPECT_EQ(ask(R"({"type":"getJson","roleId":ROLE,"name":"a"})")["code"].toInt(), 403);
    EXPECT_EQ(ask(R"({"type":"registerRole","job":1,"roleName":"ann"})")["code"].str(), "0");
    // The refused registration of a taken name must leave bob with no role.
    EXPECT_EQ(ask(R"({"type":"getRoleList"})")["data"].size(), 0);

    logIn("ann");
    sid = firstSession;
    // Ann's second login ended her first session. The code stands on the reply itself, not on an
    // item in its data.
    EXPECT_EQ(post("[]")["code"].toInt(), -2);
    sid = "";
    EXPECT_EQ(ask(R"({"type":"getRoleList"})")["code"].toInt(), 401);
    EXPECT_EQ(ask(R"({"type":"login","username":"ann","password":"guess"})")["code"].str(), "0");
}

// A password checked ahead of its batch counts as one checked in it, unless the account changed meanwhile.
TEST_F(GameServerTest, TakesPasswordsCheckedAheadOfTheBatch) {
    EXPECT_FALSE(logInChecked("cat", "pw")["sid"].str().empty());
    EXPECT_FALSE(logInChecked("cat", "pw")["sid"].str().empty());
    EXPECT_EQ(logInChecked("cat", "guess")["code"].str(), "0");

    // Both were new accounts when they were read, and the first to come in opened it.
    const Value late = logInChecked("dog", "second", [&] { logInChecked("dog", "first"); });
    EXPECT_EQ(late["code"].str(), "0");
    // The refused login must not have replaced the password that opened the account.
    EXPECT_FALSE(logInChecked("dog", "first")["sid"].str().empty());

    // The logins of a batch after the one that opens an account are checked against its new hash.
    const std::string batch = R"([{"type":"login","username":"eve","password":"pw","id":1},)"
                              R"({"type":"login","username":"eve","password":"pw","id":2},)"
                              R"({"type":"login","username":"eve","password":"guess","id":3}])";
    // Read while eve has no account, which is what sets this reading apart from the later ones.
    GameServer::Passwords passwords = server->passwordsOf(envelopeOf(batch));
    passwords.check();
    const Value replies = post(batch, passwords)["data"];
    EXPECT_FALSE(replies[0]["sid"].str().empty());
    EXPECT_FALSE(replies[1]["sid"].str().empty());
    EXPECT_EQ(replies[2]["code"].str(), "0");
    // Read again once the account is open, the batch needs its passwords checked afresh.
    EXPECT_TRUE(server->passwordsOf(envelopeOf(batch)).isReadAs(server->passwordsOf(envelopeOf(batch))));
    EXPECT_FALSE(server->passwordsOf(envelopeOf(batch)).isReadAs(passwords));
}

TEST_F(GameServerTest, AnswersWhatIsMalformedWithAnError) {
    enterAs("ann");
    // A batch that is no array fails as a whole, so the error is at the top of the reply; the
    // requests below fail one by one inside data.
    for (const char* batch : {"", "{}", "[1,"}) EXPECT_EQ(post(batch)["type"].str(), "error") << batch;
    for (const char* request :
         {"null", "7", R"({"type":"nonesuch"})", R"({"type":"saveJson","roleId":ROLE})",
          R"({"type":"addOrder","info":"{"})", R"({"type":"modifyRole","roleId":ROLE})"}) {
        EXPECT_EQ(ask(request)["type"].str(), "error") << request;
    }
    EXPECT_FALSE(server->answer("no envelope", "host").empty());
}

TEST_F(GameServerTest, AnOrderIsPricedByTheTableAndDeliveredOnlyOncePaid) {
    enterAs("ann");
    EXPECT_FALSE(ask(R"({"type":"addOrder","info":{"roleId":ROLE,"productId":"none"}})").has("orderId"));
    const std::string id =
        ask(R"({"type":"addOrder","amount":0.01,"info":{"roleId":ROLE,"productId":"d60"}})")["orderId"].str();
    // The new type is pasted as raw JSON, so a caller passes 2 for a number and a quoted "del" for
    // a string.
    const auto edit = [&](const char* how) {
        return ask(fmt::format(R"({{"type":"editOrder","orderId":"{}","otype":{}}})", id, how))["type"].str();
    };
    const auto open = [&] { return ask(R"({"type":"getOrder","noType":"2"})")["data"]; };

    // The client claimed 0.01, but the table's 6 counts.
    EXPECT_EQ(open()[0]["amount"].toNumber(), 6);
    EXPECT_EQ(edit("2"), "error");
    // The payment side may name the order with a prefix; the bare id is taken too, further down.
    EXPECT_TRUE(server->markPaid("ashvale_" + id));
    EXPECT_EQ(edit("\"del\""), "error");
    EXPECT_EQ(open()[0]["type"].toInt(), 1);
    EXPECT_EQ(edit("2"), "result");
    // A payment reported again after delivery must not reopen the order.
    server->markPaid(id);
    EXPECT_EQ(open().size(), 0);

    const std::string receipt =
        R"({"type":"addOrder","identifier":"t1","receipt":"r","info":"{\"productId\":\"d60\"}"})";
    // Sending the same identifier twice yields one order, and here info is a string that holds
    // JSON rather than an object.
    EXPECT_EQ(ask(receipt)["orderId"].str(), ask(receipt)["orderId"].str());
    EXPECT_EQ(open().size(), 1);
}

TEST_F(GameServerTest, RanksAPlayerAmongTheRivals) {
    enterAs("ann");
    const std::string ownPlace = R"({"type":"getRank","name":"伙伴竞技场","roleId":ROLE})";
    EXPECT_EQ(ask(ownPlace)["rank"].toInt(), 12);
    ask(R"({"type":"saveRank","name":"伙伴竞技场","roleId":ROLE,"score":560,"rankData":{"name":"ann"}})");
    EXPECT_EQ(ask(ownPlace)["rank"].toInt(), 1);

    const Value top = ask(R"({"type":"getRank","name":"伙伴竞技场","start":0,"stop":9})")["data"];
    EXPECT_EQ(top.size(), 10);
    // Places count from 0: rank 1 is the second entry, behind one rival. The stop is inclusive, so
    // 0 to 9 gives ten entries.
    EXPECT_EQ(top[1]["rankData"].str(), R"({"name":"ann"})");
    EXPECT_EQ(json::parse(top[0]["rankData"].view())["team"][1]["id"].str(), "b_fox");
}

TEST_F(GameServerTest, OffersThePublishedFilesToOlderVersionsOnly) {
    EXPECT_FALSE(ask(R"({"type":"version","version":"4"})").has("fileData"));
    // Written while the server runs, so the release has to be noticed without a restart.
    folder.child("updates/release.json").write(R"({"version":"1.0.5"})");
    folder.child("updates/files/res/a.jobj").write("abc");

    const Value file = ask(R"({"type":"version","version":"4"})")["fileData"][0];
    EXPECT_EQ(file["fileName"].str() + " " + file["fileSize"].str(), "res/a.jobj 3");
    EXPECT_FALSE(ask(R"({"type":"version","version":"5"})").has("fileData"));
    // The file exists one level above the published ones, so the refusal is due to the path and
    // not to a missing file.
    EXPECT_FALSE(server->updates().download("../release.json"));
}

}  // namespace
}  // namespace quorin::server
