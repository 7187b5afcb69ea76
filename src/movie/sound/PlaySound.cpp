#include "movie/sound/PlaySound.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<SoundChannel> PlaySound::play(const Ref<Bytes>&, const Util::PlayOptions&) {
    notBuilt("PlaySound::play");
    return nullptr;
}

}  // namespace quorin
