/*
 * Holds the moving state of one figure over shared data: bone poses, slot looks and the
 * attachments shown. Poses are written through `valueOf` or the setup methods, but `worldPosition`
 * and `bounds` read the world matrices, which stay as they were until `updateWorldTransform` runs.
 * Attachments are found by slot and name, first in the chosen skin and then in the base skin.
 */
#include "platform/skeleton/Skeleton.h"

namespace quorin {

Skeleton::Skeleton(Ref<SkeletonData> data)
    : data_(std::move(data)),
      bones_(data_->bones().size()),
      slots_(data_->slots().size()),
      baseSkin_(data_->findSkin(SkeletonData::kBaseSkin)),
      skin_(baseSkin_) {
    // Slots start with an empty name and no attachment, so one whose setup name is empty is
    // rightly left alone by `setAttachment`.
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].pose = data_->bones()[i].setup;
}

void Skeleton::setSlotsToSetupPose() {
    for (int i = 0; i < std::ssize(slots_); ++i) {
        slots_[i].look = data_->slots()[i].setup;
        setAttachment(i, data_->slots()[i].attachmentName);
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setSkin(std::string_view name) {
    const auto* const skin = data_->findSkin(name);
    // Fails before anything is changed, so the old skin stays in use.
    if (!skin) fail("the skeleton has no skin \"{}\"", name);

    skin_ = skin;
    // The names stay the same here, so `setAttachment` would return early and keep the old skin's
    // attachments.
    for (int i = 0; i < std::ssize(slots_); ++i)
        slots_[i].attachment = findAttachment(i, slots_[i].attachmentName);
}

void Skeleton::setAttachment(int slot, const std::string& name) {
    Slot& target = slots_.at(slot);
    if (target.attachmentName == name) return;
    target.attachmentName = name;
    target.attachment = findAttachment(slot, name);
}

double& Skeleton::valueOf(const PoseProperty& property) {
    if (const auto* field = std::get_if<double BonePose::*>(&property.field)) {
        return bones_[property.index].pose.**field;
    }
    return slots_[property.index].look.*std::get<double SlotLook::*>(property.field);
}

double Skeleton::setupValueOf(const PoseProperty& property) const {
    if (const auto* field = std::get_if<double BonePose::*>(&property.field)) {
        return data_->bones()[property.index].setup.**field;
    }
    return data_->slots()[property.index].setup.*std::get<double SlotLook::*>(property.field);
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int parent = data_->bones()[i].parent;
        const Matrix local = bones_[i].pose.matrix();
        // Parents come before their children in the data, so the parent's matrix already belongs
        // to this pass.
        bones_[i].world = parent == SkeletonData::kNoParent ? local : local.then(bones_[parent].world);
    }
}

Point Skeleton::worldPosition(const Attachment::Corner& corner) const {
    Point position;
    // With weights that add up to 1, this is the weighted mean of where each bone would put the
    // corner.
    for (const auto& tie : corner.ties)
        position += bones_[tie.bone].world.transformPoint(tie.offset) * tie.weight;
    return position;
}

std::optional<Rect> Skeleton::bounds(const Matrix& matrix) const {
    std::vector<Point> points;
    for (const Slot& slot : slots_) {
        if (!slot.attachment) continue;
        for (const auto& corner : slot.attachment->corners) {
            points.push_back(matrix.transformPoint(worldPosition(corner)));
        }
    }
    if (points.empty()) return std::nullopt;
    return Rect::around(points);
}

const Attachment* Skeleton::findAttachment(int slot, const std::string& name) const {
    const Attachment* const own = skin_ ? skin_->find(slot, name) : nullptr;
    return own || !baseSkin_ ? own : baseSkin_->find(slot, name);
}

}  // namespace quorin
