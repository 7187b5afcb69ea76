#include "movie/sound/SoundPlayCompleteCheck.h"

#include "runtime/Guard.h"

namespace quorin {

void SoundPlayCompleteCheck::dispose() {
    notBuilt("SoundPlayCompleteCheck::dispose");
}

}  // namespace quorin
