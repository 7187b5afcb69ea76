#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/gpu/BlendMode.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Attachment.h"
#include "runtime/Object.h"

namespace quorin {

class SkeletonAtlas;

/// A figure as its file describes it: bones, slots, skins and animations. It never changes, so any number of
/// skeletons can share it. See docs/skeleton.md.
class SkeletonData : public Object {
public:
    /// The skin that is looked in for whatever the chosen one lacks.
    static constexpr std::string_view kBaseSkin = "default";
    static constexpr int kNoParent = -1;

    struct Bone {
        std::string name;
        /// An earlier bone.
        int parent = kNoParent;
        BonePose setup;
    };

    /// A place on a bone that shows one attachment at a time.
    struct Slot {
        std::string name;
        int bone = 0;
        SlotLook setup;
        /// What it shows in the setup pose; empty for nothing.
        std::string attachmentName;
        BlendMode blendMode;
    };

    struct Skin {
        /// Null when it has none of that name for the slot.
        const Attachment* find(int slot, const std::string& attachmentName) const;

        std::string name;
        /// By slot, then by name.
        std::map<int, std::map<std::string, Attachment>> attachments;
    };

    /// Reads the JSON text, with its pictures from `atlas`. Throws an `Error` that says where the mistake is.
    static Ref<SkeletonData> parse(std::string_view text, const SkeletonAtlas& atlas);

    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    /// In the order of the file.
    const std::vector<Animation>& animations() const { return animations_; }

    /// These throw when there is none of that name.
    int boneIndex(std::string_view name) const;
    int slotIndex(std::string_view name) const;
    /// These give null.
    const Skin* findSkin(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;

private:
    friend class SkeletonReader;

    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Skin> skins_;
    std::vector<Animation> animations_;
};

}  // namespace quorin
