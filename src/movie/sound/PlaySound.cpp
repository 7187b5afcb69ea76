#include "movie/sound/PlaySound.h"

#include "runtime/Guard.h"

namespace quorin {

Value PlaySound::aliasSoundObj;
std::unordered_map<Ref<Counted>, Value> PlaySound::SoundBaCatch;

Ref<SoundChannel> PlaySound::play(const Ref<Bytes>&, const Util::PlayOptions&) {
    notBuilt("PlaySound::play");
    return nullptr;
}

Ref<SoundChannel> PlaySound::playSound(const Ref<Sound>&, const Util::PlayOptions&) {
    notBuilt("PlaySound::playSound");
    return nullptr;
}

double PlaySound::stopSound(const Ref<Sound>&) {
    notBuilt("PlaySound::stopSound");
    return 0;
}

double PlaySound::stop(const Ref<Bytes>&) {
    notBuilt("PlaySound::stop");
    return 0;
}

void PlaySound::disposeSound(const Ref<Bytes>&) {
    notBuilt("PlaySound::disposeSound");
}

void PlaySound::stopAll() {
    notBuilt("PlaySound::stopAll");
}

void PlaySound::flushAll() {
    notBuilt("PlaySound::flushAll");
}

double PlaySound::aliasVolume(Key) {
    notBuilt("PlaySound::aliasVolume");
    return 1;
}

Ref<Sound> PlaySound::getSoundByByteArray(const Ref<Bytes>&) {
    notBuilt("PlaySound::getSoundByByteArray");
    return nullptr;
}

Ref<PlayingSound> PlaySound::stopSoundChannel(const Ref<SoundChannel>&) {
    notBuilt("PlaySound::stopSoundChannel");
    return nullptr;
}

}  // namespace quorin
