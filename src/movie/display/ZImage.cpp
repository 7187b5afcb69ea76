/*
 * Keeps images alive and in order of creation through a static list of strong references, which
 * each image joins in construct and leaves in dispose. Each one holds its own list position, so it
 * can leave without a search. Re-linking swaps the texture and remembers the name that was shown
 * first.
 */
#include "movie/display/ZImage.h"

#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

const auto kClass = withDisplayLink(defineClass<ZImage, Image>("movie.display.ZImage"))
                        .constructor<Ref<Texture>>()
                        .field("op", &ZImage::op)
                        .field("cfo", &ZImage::cfo);

}  // namespace

// Never destroyed, since images may outlive the other statics.
ZImage::Registry& ZImage::registry() {
    static auto& images = *new Registry;
    return images;
}

void ZImage::construct(const Ref<Texture>& texture) {
    Image::construct(texture);
    Util::addTurnStageDispose(this);
    entry_ = registry().emplace(registry().end(), this);
}

void ZImage::leaveRegistry() {
    // Clearing the position while reading it makes a second call harmless; erasing the same list
    // position twice would be undefined.
    if (entry_) registry().erase(*std::exchange(entry_, std::nullopt));
}

void ZImage::dispose() {
    if (isDisposed()) return;

    // Marked first, for listeners that dispose it again.
    Object::dispose();
    leaveRegistry();
    guardQuietly([&] { dispatchEventWith(ZClip::EVENT_MC_DISPOSE); });
    Util::removeTurnStageDispose(this);
    cfo = op = nullptr;
    setAlpha(0);
    setVisible(false);
    Image::dispose();
}

std::vector<Ref<ZImage>> ZImage::memoryDebugCatch() {
    return {registry().begin(), registry().end()};
}

void ZImage::disposeAll() {
    while (!registry().empty()) {
        const Ref<ZImage> newest = registry().back();
        // Taken off the list before it is disposed, so the loop advances even if dispose throws or
        // returns early.
        newest->leaveRegistry();
        guard("ZImageDisposeErr:", [&] { newest->dispose(); });
    }
}

void ZImage::setColor(uint32_t color) {
    // The stored colour starts as white, so setting white on a new image ends here.
    if (color == color_) return;

    color_ = color;
    Image::setColor(color);
}

void ZImage::setDisplayLinkName(std::string_view mcName, const Value& libObj) {
    // Must be read before the link name is overwritten. An image linked to "a", then re-linked to
    // "b" and "c", still reports "a" as its source.
    srcLinkName_ = displaySrcLibName();
    linkName_ = Text(mcName);

    const auto linked = ZAssetManager::getInstance()->getLibTexture(libObj, linkName_);
    // The names are already updated here; only the texture and size are left as they were.
    if (linked == texture()) return;

    setTexture(linked);
    readjustSize();
}

}  // namespace quorin
