// Clip libraries (.zmc): the AMF3 record, or its JSON text, and then each clip's keyframes expanded into
// frames, as a library that arrives is prepared.
#include "Harness.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/ZAssetManager.h"

using namespace quorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run([&] {
        Value library = amf3::decode(fuzz::bytesOf(data, size));
        if (library.isText()) library = json::parse(library.view());
        // Expanding a clip adds records that may refer back into the library.
        struct Release {
            const Value& library;
            ~Release() { fuzz::release(library); }
        } release{library};
        if (!library.isRecord()) return;
        for (const Value& clip : library["mcObjs"].items()) {
            fuzz::run([&] {
                ZAssetManager::unMcObject(clip);
                const Value frames = clip["frameLayer"];
                for (int i = 0; i < frames.size(); ++i) {
                    for (const Value& item : frames[i].opt("frame").items()) {
                        ZAssetManager::getFrameMovieObject(item, i);
                    }
                }
            });
        }
    });
    return 0;
}
