// What a developer link takes from a peer: a byte stream cut into length-prefixed frames, each an AMF3 record
// sealed under the token, then handed to the console's link; a pushed file comes as a compressed block.
// A peer without the token reaches no further than the seal, so each payload is also sealed here as a peer
// holding the token would have sealed it, and its record goes on to the link and to the two-device test and
// the screen sync that listen to it.
#include <algorithm>

#include "Harness.h"
#include "logic/debug/DebugP2PTest.h"
#include "platform/storage/Settings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/DebugFrames.h"
#include "tooles/debug/SyncScreenLogic.h"
#include "tooles/debug/ZUDPConnect.h"

using namespace quorin;

namespace {

/// The pushed file that a record may carry, read as the console reads it before installing it.
void readPushedFile(const Value& record) {
    const auto block = record.opt("ba").as<Bytes>();
    if (!block) return;
    const Value pushed = amf3::decode(uncompress(block->view(), Compression::Zlib, debuglink::maxFrame()));
    debuglink::isInsidePath(pushed.opt("path").str());
    fuzz::release(pushed);
}

/// Empties a record once the work on it is done, whatever way it ends.
struct Release {
    const Value& record;
    ~Release() { fuzz::release(record); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Settings::current().debug.token = "fuzz-token";
    // The first byte sets how the stream arrives in pieces, as a socket may cut it anywhere, and whether this
    // device joined a host in the two-device test.
    const size_t piece = 1 + data[0] % 64;
    const bool joined = (data[0] & 0x40) != 0;
    std::string_view stream = fuzz::bytesOf(data + 1, size - 1);

    fuzz::run([&] {
        const auto p2p = DebugP2PTest::getInstance();
        p2p->isClient = joined;
        const auto screen =
            make<SyncScreenLogic>("fuzz", Function([] { return Value::list({"res/ui/a.zmc"}); }),
                                  Function([](const std::string&, const Value&) { return Value("screen"); }));
        const auto link = screen->udp;
        link->addReceDataListener(
            Function([p2p](const Value& record) { return p2p->receDataHandle(record); }));
        FrameReader reader(debuglink::maxFrame());
        const auto frame = [&](std::string_view payload) {
            // A peer without the token.
            fuzz::run([&] {
                const auto opened = debuglink::unseal(payload);
                if (opened) fuzz::release(*opened);
            });
            // A peer that holds the token may still send anything.
            fuzz::run([&] {
                const auto sealed = debuglink::unseal(debuglink::seal(make<Bytes>(std::string(payload))));
                if (!sealed) return;
                const Value record = *sealed;
                const Release release{record};
                fuzz::run([&] { readPushedFile(record); });
                link->receHandle(record, true);
            });
        };
        while (!stream.empty()) {
            const std::string_view bytes = stream.substr(0, std::min(piece, stream.size()));
            stream.remove_prefix(bytes.size());
            if (!reader.feed(bytes, frame)) break;
        }
        screen->dispose();
        fuzz::release(p2p->initObj);
        p2p->initObj = Value();
        ZAssetManager::getInstance()->disposeAll(Value(), true);
    });
    return 0;
}
