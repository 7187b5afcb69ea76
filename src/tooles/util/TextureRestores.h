#pragma once

#include "runtime/Object.h"

namespace quorin {
class TextureRestore;
}

/// The queue of textures that are read and uploaded again after a loss of the graphics context. They all run
/// at once or one at a time, as `TextureRestore::isSyncRestore` says.
namespace quorin::Util {

/// Queues the restore and starts it when its turn comes. False when it is queued already.
bool addTextureRestore(const Ref<TextureRestore>& restore);
/// Takes it off the queue; if it was the one that runs, the next starts.
void removeTextureResotre(const Ref<TextureRestore>& restore);
/// The completion that every restore is started with. Null means the one that runs.
void restoreFin(const Ref<TextureRestore>& restore = nullptr);
/// Has every queued restore log its state.
void checkTextureRestore();
/// For a restart: tells the listeners, and forgets the queue.
void abandonTextureRestores();

/// A listener is called with (isAdd, the restore or null, the length of the queue).
void addTexturRestoryListener(const Function& listener);
void removeTextureRestoryListener(const Function& listener);
void textureRestoreModify(bool isAdd, const Ref<TextureRestore>& restore);

}  // namespace quorin::Util
