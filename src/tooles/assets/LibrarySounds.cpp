/*
 * Decodes sounds one by one, each under its own guard, so that a bad one does not stop the rest. A
 * library's sounds stay as bytes in its `sObj`, from which those that fail are removed. A module's
 * sounds go into a new record in PlaySound::SoundBaCatch under its loader, so dispose must be
 * given that same loader to find them.
 */
#include "tooles/assets/LibrarySounds.h"

#include "movie/sound/PlaySound.h"
#include "platform/audio/Sound.h"
#include "runtime/Guard.h"
#include "tooles/assets/DisplayLoader.h"

namespace quorin::LibrarySounds {
namespace {

std::string errorLabel(std::string_view fileName, std::string_view soundName) {
    return fmt::format("解析声音错误:{} {} ", fileName, soundName);
}

}  // namespace

void decode(const Value& library) {
    const Value sObj = library["sObj"];
    for (const auto& [name, sound] : sObj.entries()) {
        const auto bytes = sound.as<Bytes>();
        const bool isDecoded = guard(errorLabel(library["fileName"].view(), name), [&] {
            if (!bytes || !PlaySound::getSoundByByteArray(bytes)) fail("this is no sound");
        });
        if (!isDecoded) sObj.remove(name);
    }
}

void decode(const Ref<DisplayLoader>& module, std::string_view fileName) {
    const Value decoded = Value::record();
    for (const Entry& sound : module->sounds().entries()) {
        guard(errorLabel(fileName, sound.key),
              [&] { decoded.set(sound.key, Sound::fromBytes(sound.value.as<Bytes>()->view())); });
    }
    PlaySound::SoundBaCatch.insert_or_assign(module, decoded);
}

void dispose(const Value& library) {
    for (const Value& sound : library["sObj"].items()) {
        const auto bytes = sound.as<Bytes>();
        if (!bytes) continue;
        PlaySound::stop(bytes);
        PlaySound::disposeSound(bytes);
        // The swap releases the memory, which clear() need not do. Whoever still holds these bytes
        // finds them empty.
        std::string().swap(bytes->data);
    }
}

void dispose(const Ref<DisplayLoader>& module) {
    // Takes the record out of the cache, so a second call finds nothing and returns.
    const auto cached = PlaySound::SoundBaCatch.extract(module);
    if (!cached) return;
    for (const Value& sound : cached.mapped().items()) PlaySound::stopSound(sound.as<Sound>());
}

}  // namespace quorin::LibrarySounds
