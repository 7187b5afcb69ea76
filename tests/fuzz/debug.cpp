// What a developer link takes from a peer: a byte stream cut into length-prefixed frames, each an AMF3 record
// sealed under the token, then handed to the console's link; a pushed file comes as a compressed block.
#include <algorithm>

#include "Harness.h"
#include "platform/storage/Settings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "tooles/debug/DebugFrames.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Settings::current().debug.token = "fuzz-token";
    // The first byte sets how the stream arrives in pieces, as a socket may cut it anywhere.
    const size_t piece = 1 + data[0] % 64;
    std::string_view stream = fuzz::bytesOf(data + 1, size - 1);

    fuzz::run([&] {
        const auto link = make<ZUDPConnect>();
        FrameReader reader(debuglink::maxFrame());
        const auto frame = [&](std::string_view payload) {
            fuzz::run([&] {
                // A peer that holds the token may still send anything.
                const auto sealed = debuglink::unseal(debuglink::seal(make<Bytes>(std::string(payload))));
                if (!sealed) return;
                const Value record = *sealed;
                struct Release {
                    const Value& record;
                    ~Release() { fuzz::release(record); }
                } release{record};
                fuzz::run([&] { readPushedFile(record); });
                link->receHandle(record, true);
            });
        };
        while (!stream.empty()) {
            const std::string_view bytes = stream.substr(0, std::min(piece, stream.size()));
            stream.remove_prefix(bytes.size());
            if (!reader.feed(bytes, frame)) break;
        }
        link->dispose();
    });
    return 0;
}
