/*
 * Checks the client's request connection against a fake web server, on a clock that the tests move
 * by hand. Requests wait in a queue, leave together as one scrambled batch under a batch number,
 * and each item of the reply finds its callback by request id. A test queues replies with
 * willAnswer(), advances the time, and compares posts() and `heard` with what it expects. The
 * later tests cover file uploads, the form builder and the masking of secrets in log text.
 */
#include "game/connserver/HttpConnect.h"

#include <gmock/gmock.h>

#include "platform/net/Http.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "support/engine/WebServer.h"
#include "tooles/LogMask.h"
#include "tooles/UploadPostHelper.h"
#include "tooles/util/Cipher.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The log is searched for this text, so it must be something that no unrelated log line contains.
constexpr const char* kSid = "0123456789abcdef";

class HttpConnectTest : public test::EngineTest {
protected:
    /// Sends a request whose answer is noted in `heard` as "cs:reply type".
    void send(const std::string& request, const std::string& cs = "", bool replaces = true,
              bool isLocal = false) {
        const auto note = [this](const Value& item, const Value& cs) {
            heard.push_back(cs.str() + ":" + item["type"].str());
        };
        hc->send(json::parse(request), note, cs, isLocal, replaces);
    }

    // The default key suits replies to a batch posted before a login. A reply to a later batch
    // must be scrambled with the session id, as the second one in the login test is.
    void willAnswer(std::string_view reply, const std::string& key = Util::defKey()) {
        web.willAnswer(Util::encodeContent(reply, Util::sidtoint(key)));
    }

    /// Each post as "rid requests", unscrambled as a server would.
    std::vector<std::string> posts() {
        // The key is chosen per request: the envelope carries its sid outside the scrambled data,
        // and without one the default key applies. The posts of one test may therefore mix keys.
        std::vector<std::string> all;
        for (const auto& request : web.requests()) {
            const Value envelope = json::parse(request.body);
            const int shift = Util::sidtoint(envelope["sid"] ? envelope["sid"].str() : Util::defKey());
            all.push_back(envelope["rid"].str() + " " + Util::decodeContent(envelope["data"].view(), shift));
        }
        return all;
    }

    // Declared before hc, so the server exists when the connection is built and outlasts the
    // fixture's reference to it.
    test::WebServer web;
    Ref<HttpConnect> hc = make<HttpConnect>(Value::list({test::WebServer::kAddress}).as<List>());
    std::vector<std::string> heard;
};

TEST_F(HttpConnectTest, ABurstLeavesAsOneBatchAfterItsLastRequest) {
    // Ids match whether they are numbers or strings: 2 and "1" both find their requests. Id 3 is
    // left out on purpose.
    willAnswer(R"({"rid":"101","data":[{"type":"error","id":2},{"type":"result","id":"1"}]})");
    const Value late = json::parse(R"({"type":"c"})");
    send(R"({"type":"a","forceSendToServer":true})", "a");
    advance(250);
    send(R"({"type":"b","text":"灰😀"})", "b");
    // The request is held by reference and turned into text only when the batch leaves, so the n
    // set after this call is still posted.
    hc->send(late);
    late.set("n", 1);
    // Each request restarts the wait of about 300 ms. The last came at 250, so nothing may leave
    // by 549; a wait counted from the first request would have ended at 300.
    advance(299);
    EXPECT_THAT(posts(), IsEmpty());

    advance(2);
    ASSERT_EQ(posts().size(), 1u);
    // The newest request comes first, and the forceSendToServer mark is taken off before posting.
    EXPECT_EQ(json::stringify(json::parse(text::after(posts()[0], "101 "))),
              R"([{"type":"c","id":3,"n":1},{"type":"b","text":"灰😀","id":2},{"type":"a","id":1}])");
    // Callbacks run in the order of the reply's items, not in the order of sending.
    EXPECT_THAT(heard, ElementsAre("b:error", "a:result"));

    advance(30'000);
    EXPECT_EQ(posts().size(), 1u) << "a request that its reply left out is not sent again";
}

TEST_F(HttpConnectTest, TheLoginReplyChangesTheKeyAndNoSecretIsLogged) {
    Util::vtype = "beta";
    for (const bool isPlain : {true, false}) {
        Util::isShowStats = isPlain;
        // Logging out brings back the default key, but neither ids nor batch numbers start again:
        // the second round logs in as id 3 in batch 103.
        hc->logout();
        const int id = isPlain ? 1 : 3;
        willAnswer(fmt::format(R"({{"rid":{},"data":[{{"type":"result","id":{},"sid":"{}"}}]}})", 100 + id,
                               id, kSid));
        willAnswer(fmt::format(R"({{"rid":{},"data":[{{"type":"result","id":{}}}]}})", 101 + id, id + 1),
                   kSid);
        send(R"({"type":"login","password":"hunter2"})", "login");
        advance(400);
        send(R"({"type":"list"})", "list");
        advance(400);
    }

    EXPECT_THAT(heard, ElementsAre("login:result", "list:result", "login:result", "list:result"));
    EXPECT_EQ(posts()[1], R"(102 [{"type":"list","id":2}])");
    EXPECT_EQ(json::parse(web.requests()[1].body)["sid"], kSid);
    EXPECT_EQ(json::parse(web.requests()[1].body)["projectName"], "beta");
    // Two rounds of two requests: each is logged once, with isShowStats on or off.
    EXPECT_EQ(logged("send:"), 4);
    EXPECT_EQ(logged(kSid) + logged("hunter2"), 0);
    // The scrambled password must stay out of the log as well, because the default key turns it
    // back into text.
    EXPECT_EQ(logged(Util::encodeContent("hunter2", Util::sidtoint(Util::defKey()))), 0);
}

TEST_F(HttpConnectTest, ALaterRequestReplacesItsLikeInTheQueueAndInAnUnansweredBatch) {
    send(R"({"type":"save","name":"a"})", "dropped");
    send(R"({"type":"save","name":"a"})", "replaced");
    send(R"({"type":"save","name":"b"})", "b");
    // With replaces off, the equal request before it, id 2, stays in the queue and both leave in
    // batch 101. Id 1 was already replaced by id 2 and is never posted.
    send(R"({"type":"save","name":"a"})", "kept", false);
    advance(400);
    // Takes id 2 out of the unanswered batch 101 but leaves id 4, so the repeat of 101 holds ids 3
    // and 4.
    send(R"({"type":"save","name":"a"})", "alone");
    advance(400);
    hc->stop();
    // Id 6 in turn withdraws id 5. Batch 102 then has nothing left to repeat and is posted just
    // once.
    send(R"({"type":"save","name":"a"})", "last");
    advance(400);
    hc->start();

    // The reply still names id 2, whose callback must no longer run.
    willAnswer(
        R"({"rid":101,"data":[{"type":"result","id":2},{"type":"result","id":3},{"type":"result","id":4}]})");
    advance(20'000);
    const std::string a = R"({"type":"save","name":"a","id":)", b = R"({"type":"save","name":"b","id":3})";
    EXPECT_THAT(posts(), ElementsAre("101 [" + a + "4}," + b + "," + a + "2}]", "102 [" + a + "5}]",
                                     "101 [" + b + "," + a + "4}]"));
    EXPECT_THAT(heard, ElementsAre("b:result", "kept:result"));
    EXPECT_EQ(hc->pendingCount(), 1) << "what was queued while stopped waits for the next request";
}

TEST_F(HttpConnectTest, ABatchIsPostedAgainUntilItIsAnswered) {
    std::vector<int> refusals;
    hc->addEventListener(HttpConnect::EVENT_RECE_ERROR,
                         [&](const Event& event) { refusals.push_back(event.data["code"].toInt()); });
    send(R"({"type":"a"})", "a");
    advance(14'900);
    EXPECT_EQ(posts().size(), 1u);

    // Four replies serve five posts, as the first post found none queued. Unreadable text, a
    // refusal and a reply without a rid each lead to another post; only the reply that names batch
    // 101 settles it.
    willAnswer("<html>");
    willAnswer(R"({"type":"error","rid":101,"code":-2})");
    willAnswer(R"({"data":[{"type":"result","id":1}]})");
    willAnswer(R"({"rid":101,"data":[{"type":"result","id":1}]})");
    advance(29'000);
    EXPECT_THAT(heard, IsEmpty());
    advance(60'000);

    EXPECT_EQ(posts(), std::vector<std::string>(5, R"(101 [{"type":"a","id":1}])"));
    EXPECT_THAT(heard, ElementsAre("a:result"));
    EXPECT_THAT(refusals, ElementsAre(-2));
    EXPECT_TRUE(takeError("HttpConnectErr2:"));
    EXPECT_TRUE(takeError("服务器返回错误！:"));
}

TEST_F(HttpConnectTest, ALocalRequestTakesTheQueueAlongAtOnce) {
    test::useSampleContent();
    send(R"({"type":"a"})");
    send(R"({"type":"getUserLevelInfo","job":1})", "local", true, true);
    // The force mark wins over isLocal, so this one reaches the web server. The local request
    // before it used up batch number 102.
    send(R"({"type":"b","forceSendToServer":true})", "", true, true);
    // Far less than the burst wait, so request a can only have left because the local request
    // pushed it out.
    advance(100);

    EXPECT_THAT(posts(),
                UnorderedElementsAre(R"(101 [{"type":"a","id":1}])", R"(103 [{"type":"b","id":3}])"));
    EXPECT_THAT(heard, ElementsAre("local:result"));
}

TEST_F(HttpConnectTest, ACallbackMayFailOrEndTheSession) {
    // The failure is logged and must not keep the callback of id 2 from running.
    hc->send(json::parse(R"({"type":"a"})"), [] { fail("broken"); });
    hc->send(json::parse(R"({"type":"b"})"), [this] {
        hc->logout();
        // Drops the last reference while the connection is still working through the reply. Id 3
        // must then go unheard, and the object must be freed once the callback returns.
        std::exchange(hc, nullptr)->dispose();
    });
    send(R"({"type":"c"})");
    willAnswer(R"({"rid":101,"data":[{"id":1},{"id":2},{"id":3}]})");
    advance(20'000);

    EXPECT_TRUE(takeError("HttpConnectErr:"));
    EXPECT_FALSE(hc);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(Census::count("HttpConnect"), 0);
}

TEST_F(HttpConnectTest, FilesAreUploadedAndDeletedEachForItsOwnCaller) {
    const auto note = [this](const std::string& text, const std::string& cs) {
        heard.push_back(cs + ":" + text);
    };
    const std::string address = "http://web.example/up";
    // The explicit length keeps the zero byte, at which a plain literal would end.
    const std::string bytes("a\0b", 3);
    Util::vtype = "demo";
    web.willAnswer("stored");
    web.willAnswer("stored");
    // Two uploads alike in all but the caller's tag must not replace one another.
    hc->upload(address, bytes, kSid, "图 &type=delete+#", "a/b", note, "first");
    hc->upload(address, bytes, kSid, "图 &type=delete+#", "a/b", note, "second");
    settle();
    Util::vtype = "beta";
    web.willAnswer("");
    hc->deleteFile(address, kSid, "f", note, "delete");
    settle();
    // No reply is queued for this call, and its caller hears "0".
    hc->uploadByteArray(address, "form", kSid, "&x=1", note, "refused", 1);
    settle();

    EXPECT_THAT(heard, UnorderedElementsAre("first:stored", "second:stored", "delete:", "refused:0"));
    const auto sent = web.requests();
    const std::string start = fmt::format("/up?sid={}", kSid), boundary = UploadPostHelper::getBoundary();
    // The name is escaped so that its & and = cannot add a type=delete parameter to the address.
    EXPECT_EQ(sent.at(0).target, start + "&fileName=%E5%9B%BE%20%26type%3Ddelete%2B%23&fileExtInfo=a/b");
    EXPECT_EQ(sent.at(0).body, bytes);
    EXPECT_EQ(sent.at(0).contentType, "application/octet-stream; boundary=" + boundary);
    EXPECT_EQ(sent.at(2).target, start + "&fileName=f&type=delete&projectName=beta");
    EXPECT_EQ(logged(kSid), 0);
}

TEST(UploadPostHelper, AFormHoldsTheFileUnchanged) {
    const std::string& boundary = UploadPostHelper::getBoundary();
    EXPECT_THAT(boundary, testing::MatchesRegex("[a-y]{32}"));

    const std::string form =
        UploadPostHelper::getPostData("图\".png", "bytes", "filedata", Value::record({{"k", 1}}));
    // The quote in the name stays as it is in the Filename field but becomes %22 in the header,
    // where it would end the quoted parameter.
    EXPECT_EQ(text::replaceAll(form, boundary, "B"),
              "--B\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\n1\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\n图\".png\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"filedata\"; filename=\"图%22.png\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\nbytes\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"Upload\"\r\n\r\nSubmit Query\r\n--B--");
}

TEST(LogMask, HidesSecretsAtAnyDepthAndNothingElse) {
    // The cases cover escaped quotes and a final backslash, bare numbers, JSON inside a JSON
    // string, a value cut off before its closing quote, and address parameters. Keys must match
    // whole: resid and uid keep their values although they resemble sid.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"password":"a\"b\\","n":1})", R"({"password":"***","n":1})"},
        {R"({"sid" : 12345,"code":-2,"resid":"x"})", R"({"sid" : ***,"code":-2,"resid":"x"})"},
        {R"({"data":"{\"access_token\":\"a\\\"b\",\"k\":2}"})",
         R"({"data":"{\"access_token\":\"***\",\"k\":2}"})"},
        {R"({"type":"code","sign":"cut off)", R"({"type":"code","sign":"***)"},
        {"http://h/?sid=abc&f=1 [uid=7, session=xyz]", "http://h/?sid=***&f=1 [uid=7, session=***]"},
        {"sid", "sid"},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(maskSecrets(text), masked);
}

}  // namespace
}  // namespace quorin
