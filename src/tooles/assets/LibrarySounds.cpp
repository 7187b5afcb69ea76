#include "tooles/assets/LibrarySounds.h"

#include "movie/sound/PlaySound.h"
#include "runtime/Guard.h"

namespace quorin::LibrarySounds {

void decode(const Value& sObj, std::string_view libraryName) {
    for (const auto& [name, sound] : sObj.entries()) {
        const auto bytes = sound.as<Bytes>();
        const bool isDecoded = guard(fmt::format("解析声音错误:{} {} ", libraryName, name), [&] {
            if (!bytes || !PlaySound::getSoundByByteArray(bytes)) fail("this is no sound");
        });
        if (!isDecoded) sObj.remove(name);
    }
}

void stop(const Value& sObj) {
    for (const Value& sound : sObj.items()) {
        const auto bytes = sound.as<Bytes>();
        if (!bytes) continue;
        PlaySound::stop(bytes);
        PlaySound::disposeSound(bytes);
    }
}

void dispose(const Value& sObj) {
    stop(sObj);
    for (const Value& sound : sObj.items()) {
        if (const auto bytes = sound.as<Bytes>()) std::string().swap(bytes->data);
    }
}

}  // namespace quorin::LibrarySounds
