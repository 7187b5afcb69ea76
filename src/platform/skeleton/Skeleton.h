#pragma once

#include <optional>

#include "platform/skeleton/SkeletonData.h"

namespace quorin {

/// One figure in its present pose. "World" is the skeleton's own space, in which its root bones stand.
class Skeleton {
public:
    struct Bone {
        BonePose pose;
        /// From the bone's space to the world, as of the last `updateWorldTransform`.
        Matrix world;
    };

    struct Slot {
        SlotLook look;
        std::string attachmentName;
        /// What that name gives in the present skin; null when the slot is empty.
        const Attachment* attachment = nullptr;
    };

    /// In the setup pose and the base skin.
    explicit Skeleton(Ref<SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    /// In the order of the data's.
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }

    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setToSetupPose();
    /// Throws when there is no such skin.
    void setSkin(std::string_view name);
    void setAttachment(int slot, const std::string& name);

    double& valueOf(const PoseProperty& property);
    double setupValueOf(const PoseProperty& property) const;

    /// Carries the bones' poses down the tree.
    void updateWorldTransform();
    Point worldPosition(const Attachment::Corner& corner) const;
    /// The upright rectangle around the corners of every attachment shown, as `matrix` places them; nothing
    /// when all slots are empty.
    std::optional<Rect> bounds(const Matrix& matrix = {}) const;

private:
    const Attachment* findAttachment(int slot, const std::string& name) const;

    Ref<SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const SkeletonData::Skin* baseSkin_;
    const SkeletonData::Skin* skin_;
};

}  // namespace quorin
