// The stand-in server's side of the game's requests: the envelope, the scrambled batch inside it, and each
// request answered against its SQL file, once without a session and once in a logged-in one.
#include <cstdlib>
#include <optional>
#include <string>

#include "Harness.h"
#include "platform/storage/Settings.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
#include "server/GameServer.h"

using namespace quorin;
using namespace quorin::server;

namespace {

std::optional<GameServer> standIn;
std::string sessionId;

std::string envelopeOf(std::string_view batch, const std::string& sid) {
    const int shift = scramble::shiftOf(sid.empty() ? Settings::current().defKey : sid);
    return json::stringify(
        Value::record({{"rid", 7}, {"sid", sid}, {"data", scramble::shift(batch, shift)}}));
}

/// A server in a folder of its own, with the two tables that it prices and names from, and one account
/// that holds a role.
void startServer() {
    char pattern[] = "/tmp/fuzz-server-XXXXXX";
    const File folder(mkdtemp(pattern));
    folder.child("tables/daojubiao/shangchengchongzhi.jobj")
        .write(R"({"钻石":[{"productId":"d60","expend":6}]})");
    folder.child("tables/guaiwuNPCbiao.jobj").write(R"({"怪物表":{"wolf":[],"b_fox":[]}})");
    standIn.emplace(GameServer::Options{folder, "key", folder.child("tables"), folder.child("updates")});

    const auto ask = [](std::string_view request) {
        const std::string sid = sessionId;
        const int shift = scramble::shiftOf(sid.empty() ? Settings::current().defKey : sid);
        const std::string reply = standIn->answer(envelopeOf(fmt::format("[{}]", request), sid), "host");
        return json::parse(scramble::shift(reply, -shift))["data"][0];
    };
    sessionId = ask(R"({"type":"login","username":"ann","password":"pw"})")["sid"].str();
    ask(R"({"type":"registerRole","job":1,"roleName":"ann"})");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!standIn) startServer();
    const std::string_view input = fuzz::bytesOf(data, size);
    fuzz::run([&] { standIn->answer(input, "host"); });
    fuzz::run([&] { standIn->answer(envelopeOf(input, ""), "host"); });
    fuzz::run([&] { standIn->answer(envelopeOf(input, sessionId), "host"); });
    return 0;
}
