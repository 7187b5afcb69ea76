/*
 * Looks up the parts of a figure by name, walking each list from its start. Bones and slots give
 * an index and throw when missing, while skins, animations and attachments give null.
 */
#include "platform/skeleton/SkeletonData.h"

namespace quorin {
namespace {

template <class Item>
const Item* findNamed(const std::vector<Item>& items, std::string_view name) {
    for (const Item& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

template <class Item>
int indexOfNamed(const std::vector<Item>& items, std::string_view name, std::string_view kind) {
    const Item* const item = findNamed(items, name);
    if (!item) fail("there is no {} \"{}\"", kind, name);
    // The item lies inside the vector's own storage, so its distance from the start is its index.
    return static_cast<int>(item - items.data());
}

}  // namespace

const Attachment* SkeletonData::Skin::find(int slot, const std::string& attachmentName) const {
    const auto ofSlot = attachments.find(slot);
    if (ofSlot == attachments.end()) return nullptr;
    const auto found = ofSlot->second.find(attachmentName);
    // The pointer leads into the skin's own map, so it holds only while the skin and that entry
    // live.
    return found == ofSlot->second.end() ? nullptr : &found->second;
}

int SkeletonData::boneIndex(std::string_view name) const {
    return indexOfNamed(bones_, name, "bone");
}

int SkeletonData::slotIndex(std::string_view name) const {
    return indexOfNamed(slots_, name, "slot");
}

const SkeletonData::Skin* SkeletonData::findSkin(std::string_view name) const {
    return findNamed(skins_, name);
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    return findNamed(animations_, name);
}

}  // namespace quorin
