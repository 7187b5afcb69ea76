#pragma once

#include <gmock/gmock.h>

#include <map>

#include "logic/session/GameConnect.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin::test {

/// The session driver over the sample game, and a server whose answers the test writes.
class SessionTest : public EngineTest {
protected:
    SessionTest() {
        useSampleContent();
        // The load chain looks for these two where the installer puts them.
        for (const char* table : {"daojubiao.jobj", "wuqizhuangbeibiao.jobj"}) {
            writeCacheFile(Util::tablePath(table),
                           Util::getFileByteArray(Util::applicationDirectoryPath + Util::tablePath(table))
                               .as<Bytes>()
                               ->view());
        }
        Util::httpConnect = driver->hc = server;
    }

    /// Answers requests until none comes any more. An answer is looked up in `answers` as "type name", then
    /// as "type"; without one it is a bare result.
    void serve() {
        for (advance(200); !server->requests.empty(); advance(200)) {
            for (const auto& request : std::exchange(server->requests, {})) {
                asked.push_back(request.json);
                if (request.receFun) request.receFun(answerTo(request.json), request.cs, request.json);
            }
        }
    }

    void logIn() {
        driver->login("ann", "typed");
        serve();
    }

    /// A field of each request of that type so far.
    std::vector<std::string> sent(std::string_view type, Key field = "type") const {
        std::vector<std::string> values;
        for (const Value& request : asked) {
            if (request["type"] == type) values.push_back(request[field].str());
        }
        return values;
    }

    /// Presses OK on the alert, and gives its text.
    std::string confirmAlert() {
        if (!advanceUntil([] { return ZAlert::getCurrObj().isPresent(); }, 2000)) return "no alert";
        const std::string text = ZAlert::getCurrObj()["cont"].str();
        ZAlert::instance->clickOK();
        advance(600);
        return text;
    }

    static constexpr const char* kOneRole =
        R"({"data":[{"roleId":7,"roleName":"Ann","job":1,"username":"ann"}]})";

    Ref<GameConnect> driver = GameConnect::getInstance();
    Ref<FakeServer> server = make<FakeServer>();
    std::map<std::string, std::string> answers = {{"getRoleList", kOneRole}};
    std::vector<Value> asked;

private:
    Value answerTo(const Value& request) const {
        auto found = answers.find(request["type"].str() + " " + request["name"].str());
        if (found == answers.end()) found = answers.find(request["type"].str());
        const Value item = json::parse(found == answers.end() ? "{}" : found->second);
        if (!item.has("type")) item.set("type", "result");
        return item;
    }
};

}  // namespace quorin::test
