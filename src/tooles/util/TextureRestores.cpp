/*
 * Keeps the queue of texture restores and starts each with `restoreFin` as its completion. A
 * restore is queued and announced to the listeners, then started at once or, when they take turns,
 * only if none is running. Finishing and removing take the same path: the restore leaves the
 * queue, the listeners are told, and the oldest one left gets the turn.
 */
#include "tooles/util/TextureRestores.h"

#include <algorithm>

#include "tooles/ListenerList.h"
#include "tooles/Log.h"
#include "tooles/assets/TextureRestore.h"

namespace quorin::Util {
namespace {

/// Oldest first; a restore stays here until it has finished.
std::vector<Ref<TextureRestore>> textureRestoreV;
/// The one that runs, while they take turns.
Ref<TextureRestore> currRestoreing;
ListenerList listeners;

bool isQueued(const Ref<TextureRestore>& restore) {
    return std::ranges::find(textureRestoreV, restore) != textureRestoreV.end();
}

// Taken by value, because a caller passes the front of the queue: if the restore finishes inside
// `startRestore`, its entry is erased while this call still runs. `currRestoreing` is set first,
// since such an early `restoreFin(nullptr)` finds the restore through it.
void takeTurn(Ref<TextureRestore> restore) {
    currRestoreing = restore;
    restore->startRestore(restoreFin);
}

}  // namespace

bool addTextureRestore(const Ref<TextureRestore>& restore) {
    if (!restore || isQueued(restore)) return false;
    textureRestoreV.push_back(restore);
    textureRestoreModify(true, restore);

    // A listener may have disposed it.
    if (!isQueued(restore)) return true;
    if (TextureRestore::isSyncRestore) {
        restore->startRestore(restoreFin);
    } else if (!currRestoreing) {
        takeTurn(restore);
    }
    return true;
}

void removeTextureResotre(const Ref<TextureRestore>& restore) {
    // The caller may have passed the very variable that is cleared below.
    const Ref<TextureRestore> leaving = restore;
    if (!leaving) return;

    if (std::erase(textureRestoreV, leaving) > 0) {
        Log::debug(fmt::format("剩余要恢复的纹理:{}", textureRestoreV.size()), Log::TIP);
        textureRestoreModify(false, leaving);
    }
    // Removing one that only waits must not start another. With A running and B and C waiting,
    // removing B changes nothing for A; when A finishes, C starts.
    if (leaving != currRestoreing) return;
    currRestoreing = nullptr;
    if (!textureRestoreV.empty()) takeTurn(textureRestoreV.front());
}

void restoreFin(const Ref<TextureRestore>& restore) {
    // Null with nothing running ends as a removal of null, which does nothing.
    removeTextureResotre(restore ? restore : currRestoreing);
}

void checkTextureRestore() {
    // A copy, so the loop stays valid if `showDebug` changes the queue.
    const std::vector newestFirst(textureRestoreV.rbegin(), textureRestoreV.rend());
    for (const auto& restore : newestFirst) restore->showDebug();
}

void abandonTextureRestores() {
    textureRestoreModify(false, nullptr);
    textureRestoreV.clear();
}

void addTexturRestoryListener(const Function& listener) {
    listeners.add(listener);
}

void removeTextureRestoryListener(const Function& listener) {
    listeners.remove(listener);
}

void textureRestoreModify(bool isAdd, const Ref<TextureRestore>& restore) {
    listeners.notify({isAdd, restore, textureRestoreV.size()});
}

}  // namespace quorin::Util
