/*
 * Reads a figure's JSON into a `SkeletonData`, and stops with an error that names the place at the
 * first mistake. `SkeletonReader` goes through bones, slots, skins and animations in that order,
 * because each part refers by name to the ones before it. On the way it gathers the bones' setup
 * matrices, which mesh points need in order to be tied to several bones. Keys are checked as a
 * whole before they become timelines, so the functions that build timelines take their shape and
 * order for granted.
 */
#include <algorithm>
#include <cmath>

#include "platform/gpu/Texture.h"
#include "platform/picture/HexColor.h"
#include "platform/skeleton/SkeletonAtlas.h"
#include "platform/skeleton/SkeletonData.h"
#include "runtime/codec/Json.h"

namespace quorin {
namespace {

/// Of bones, of slots and of skins. Names are found by walking, which a hostile file must not make endless.
constexpr int kMostNamedItems = 2000;

/// Runs `read`, and puts the place before the text of what it throws.
template <class Read>
void within(std::string_view kind, std::string_view name, Read read) {
    try {
        read();
    } catch (const Error& error) {
        // Nested calls build the path from the inside out, as in: skin "default": attachment
        // "head": the atlas has no picture "head".
        fail("{} \"{}\": {}", kind, name, error.what());
    }
}

double numberFrom(const Value& value, std::string_view what) {
    // Infinite and undefined numbers must stop here: a value that is not a number would pass later
    // tests such as `time < previous` or `weight < 0`, since those comparisons come out false.
    if (!value.isNumber() || !std::isfinite(value.toNumber())) fail("{} must be a number", what);
    return value.toNumber();
}

// The fallback stands in for an absent value alone; one of the wrong kind is still an error.
double numberIn(const Value& row, Key key, double fallback) {
    return row[key].isAbsent() ? fallback : numberFrom(row[key], key.view());
}

Point pointIn(const Value& row, Key key) {
    const Value pair = row[key];
    if (!pair.isList() || pair.size() != 2) fail("{} must be a list of two numbers", key);
    return {numberFrom(pair[0], key.view()), numberFrom(pair[1], key.view())};
}

/// A missing list or record counts as an empty one.
Value listIn(const Value& row, Key key) {
    if (row[key].isPresent() && !row[key].isList()) fail("{} must be a list", key);
    return row[key];
}

Value recordIn(const Value& row, Key key) {
    if (row[key].isPresent() && !row[key].isRecord()) fail("{} must be a record", key);
    return row[key];
}

void expectRecord(const Value& row) {
    if (!row.isRecord()) fail("expected a record");
}

// Absent fields leave things as they are, with scales of 1 and the rest 0, so a row without any of
// them gives the identity matrix. Bones and regions share these fields.
BonePose poseIn(const Value& row) {
    return {numberIn(row, "x", 0), numberIn(row, "y", 0), numberIn(row, "angle", 0),
            numberIn(row, "scaleX", 1), numberIn(row, "scaleY", 1)};
}

// Alpha and order keep their defaults, so a caller that wants others must set them after this.
// FF8000 gives a red of 1, a green of about 0.502 and a blue of 0.
SlotLook lookOfColor(const Value& text) {
    const uint32_t color = parseHexColor(text.str());
    return {(color >> 16) / 255.0, (color >> 8 & 0xFF) / 255.0, (color & 0xFF) / 255.0};
}

Transition curveNamed(const std::string& name) {
    // Null is the valid result for "hold", so it is dealt with before the lookup, where null means
    // an unknown name.
    if (name == "hold") return nullptr;
    const Transition curve = findTransition(name);
    if (!curve) fail("there is no curve \"{}\"", name);
    return curve;
}

/// Each key of the list is [time, value] or [time, value, curve].
void checkKeys(const Value& keys) {
    // An empty list is refused because `lastMomentOf` takes the last key of every timeline without
    // looking whether there is one.
    if (!keys.isList() || keys.size() == 0) fail("expected a list of keys");
    double previous = 0;
    for (const Value& key : keys.items()) {
        if (!key.isList() || key.size() < 2) fail("a key must be [time, value]");
        const double time = numberFrom(key[0], "a key's time");
        // Times start from 0 and may repeat: 0, 1, 1 passes, while 0, 2, 1 fails at 1 and a first
        // key at -1 fails too.
        if (time < previous) fail("the key at {} is out of order", time);
        previous = time;
    }
}

// Expects keys that `checkKeys` has passed, and so reads the times without testing them again. The
// values are still unchecked, which is up to `readValue`.
template <class ReadValue>
Timeline timelineOf(PoseProperty property, const Value& keys, std::string_view usualCurve,
                    ReadValue readValue) {
    Timeline timeline{property, {}};
    for (const Value& key : keys.items()) {
        timeline.keys.push_back(
            {key[0].toNumber(), readValue(key[1]), curveNamed(key[2].textOr(usualCurve))});
    }
    return timeline;
}

double keyNumber(const Value& value) {
    return numberFrom(value, "a key's value");
}

// Ties a property's name in the file to the member it drives, so that one function can read them
// all.
struct BoneField {
    std::string_view name;
    double BonePose::*field;
    /// Keys multiply the setup value instead of adding to it.
    bool multiplies;
};

constexpr BoneField kBoneFields[] = {
    {"x", &BonePose::x, false},          {"y", &BonePose::y, false},
    {"angle", &BonePose::angle, false},  {"scaleX", &BonePose::scaleX, true},
    {"scaleY", &BonePose::scaleY, true},
};

// The last entry of each list is its latest, because keys and cues are refused when out of order.
// An animation with neither gives 0.
double lastMomentOf(const Animation& animation) {
    double last = animation.cues.empty() ? 0 : animation.cues.back().time;
    for (const auto& timeline : animation.timelines) last = std::max(last, timeline.keys.back().time);
    for (const auto& timeline : animation.attachmentTimelines)
        last = std::max(last, timeline.keys.back().time);
    return last;
}

}  // namespace

/// Fills a `SkeletonData` from the records of its file, checking every name and number on the way.
class SkeletonReader {
public:
    // Keeps references to both, so the data and the atlas must outlive the reader.
    SkeletonReader(SkeletonData& data, const SkeletonAtlas& atlas) : data_(data), atlas_(atlas) {}

    void read(const Value& file) {
        expectRecord(file);
        // Checked before any item is read, since each new bone or slot is compared with all
        // earlier ones: 2000 of them already take about two million comparisons.
        for (const Key key : {Key("bones"), Key("slots"), Key("skins")}) {
            if (file[key].size() > kMostNamedItems) fail("more than {} {}", kMostNamedItems, key);
        }

        for (const Value& row : listIn(file, "bones").items()) {
            within("bone", row.opt("name").str(), [&] { readBone(row); });
        }
        for (const Value& row : listIn(file, "slots").items()) {
            within("slot", row.opt("name").str(), [&] { readSlot(row); });
        }
        for (const Entry& skin : recordIn(file, "skins").entries()) {
            within("skin", skin.key, [&] { readSkin(skin); });
        }
        // Slots are read before skins, so the names they show can be checked only now.
        for (int slot = 0; slot < std::ssize(data_.slots_); ++slot) {
            checkAttachmentName(slot, data_.slots_[slot].attachmentName);
        }
        for (const Entry& animation : recordIn(file, "animations").entries()) {
            within("animation", animation.key, [&] { readAnimation(animation); });
        }
    }

private:
    // Lookups by name stop at the first match, so a second item of the same name could never be
    // reached.
    template <class Item>
    static std::string newNameIn(const Value& row, const std::vector<Item>& earlier) {
        expectRecord(row);
        const std::string name = row["name"].str();
        const auto isTaken = [&](const Item& item) { return item.name == name; };
        if (name.empty() || std::any_of(earlier.begin(), earlier.end(), isTaken))
            fail("needs a name of its own");
        return name;
    }

    void readBone(const Value& row) {
        SkeletonData::Bone bone{newNameIn(row, data_.bones_), SkeletonData::kNoParent, poseIn(row)};
        Matrix world = bone.setup.matrix();
        if (row["parent"].isPresent()) {
            // The bone is not in the list yet, so this finds earlier bones only. That rules out
            // loops, and gives the order that `Skeleton::updateWorldTransform` relies on.
            bone.parent = data_.boneIndex(row["parent"].str());
            world = world.then(setupWorld_[bone.parent]);
        }
        data_.bones_.push_back(std::move(bone));
        // Grows in step with the bones, so that one index serves both lists. A child at x 10 under
        // an unturned, unscaled root at x 5 stands at 15 here.
        setupWorld_.push_back(world);
    }

    void readSlot(const Value& row) {
        SkeletonData::Slot slot;
        slot.name = newNameIn(row, data_.slots_);
        slot.bone = data_.boneIndex(row["bone"].str());
        slot.attachmentName = row["shows"].str();
        // Must come before alpha and order, because it replaces the whole look.
        if (row["color"].isPresent()) slot.setup = lookOfColor(row["color"]);
        slot.setup.alpha = numberIn(row, "alpha", 1);
        // The count before this slot is added is its own index, so slots are drawn in the order of
        // the file until something changes that: the third gets 2.
        slot.setup.order = static_cast<double>(data_.slots_.size());
        if (row["blend"].isPresent()) slot.blendMode = BlendMode::named(row["blend"].str());
        data_.slots_.push_back(std::move(slot));
    }

    // The slots must have been read, both to turn names into indices and to hand each attachment
    // its slot's bone. The skin joins the data once all its attachments are read.
    void readSkin(const Entry& entry) {
        expectRecord(entry.value);
        SkeletonData::Skin skin{entry.key.str(), {}};
        for (const Entry& ofSlot : entry.value.entries()) {
            const int slot = data_.slotIndex(ofSlot.key);
            expectRecord(ofSlot.value);
            for (const Entry& attachment : ofSlot.value.entries()) {
                within("attachment", attachment.key, [&] {
                    skin.attachments[slot][attachment.key.str()] =
                        readAttachment(attachment, data_.slots_[slot].bone);
                });
            }
        }
        data_.skins_.push_back(std::move(skin));
    }

    Attachment readAttachment(const Entry& entry, int bone) const {
        const Value& row = entry.value;
        expectRecord(row);
        // An entry without a picture name uses its own key, so "head" shows the atlas's "head".
        const std::string pictureName = row["picture"].textOr(entry.key);

        Attachment attachment;
        attachment.texture = atlas_.picture(pictureName);
        if (!attachment.texture) fail("the atlas has no picture \"{}\"", pictureName);
        // The mere presence of points makes it a mesh, even if the list is empty; `readMesh` then
        // fails for want of triangles.
        if (row.has("points")) {
            readMesh(attachment, row, bone);
        } else {
            readRegion(attachment, row, bone);
        }
        return attachment;
    }

    // The size falls back to the texture's, so the texture must be set before this is called.
    static void readRegion(Attachment& region, const Value& row, int bone) {
        const double width = numberIn(row, "width", region.texture->width());
        const double height = numberIn(row, "height", region.texture->height());
        const Matrix placement = poseIn(row).matrix();
        for (const Point uv : Rect{0, 0, 1, 1}.corners()) {
            // Measured from the middle, so that the placement turns and scales the picture about
            // its centre. A picture of 40 by 20 has its top left corner at (-20, -10) and its
            // bottom right at (20, 10) before it is placed.
            const Point fromMiddle{(uv.x - 0.5) * width, (uv.y - 0.5) * height};
            region.corners.push_back({uv, {{bone, placement.transformPoint(fromMiddle)}}});
        }
        // Two triangles that share the diagonal from corner 0 to corner 2, which depends on the
        // corners going round in order.
        region.triangles = {0, 1, 2, 0, 2, 3};
    }

    void readMesh(Attachment& mesh, const Value& row, int bone) const {
        mesh.shape = Attachment::Shape::Mesh;
        // All points are read before the triangles, whose corners are checked against the number
        // of points.
        for (const Value& point : listIn(row, "points").items()) {
            expectRecord(point);
            mesh.corners.push_back({pointIn(point, "uv"), tiesOf(point, bone)});
        }
        for (const Value& triangle : listIn(row, "triangles").items()) {
            if (!triangle.isList() || triangle.size() != 3) fail("a triangle must list three points");
            for (const Value& corner : triangle.items()) {
                const double index = numberFrom(corner, "a triangle's corner");
                // Tested as a double, before the conversion could hide a sign or a fraction. With
                // four points, 3 passes, while -1, 1.5 and 4 fail.
                if (index < 0 || index >= mesh.corners.size() || index != std::floor(index)) {
                    fail("there is no point {}", corner);
                }
                mesh.triangles.push_back(toUint(index));
            }
        }
        if (mesh.triangles.empty()) fail("a mesh needs triangles");
    }

    /// The point is given in the space of the slot's bone, and is tied to other bones where the setup pose
    /// has it.
    std::vector<Attachment::Tie> tiesOf(const Value& point, int slotBone) const {
        const Point at = pointIn(point, "at");
        const Value weights = recordIn(point, "bones");
        // Without weights the point follows the slot's bone alone, with the default weight of 1.
        if (weights.isAbsent()) return {{slotBone, at}};

        // The point goes out to the skeleton's space and back into the space of each bone. In the
        // setup pose all ties therefore lead to the same spot, and their weighted mean is the
        // point as it was given.
        const Point world = setupWorld_[slotBone].transformPoint(at);
        std::vector<Attachment::Tie> ties;
        double total = 0;
        for (const auto& [name, given] : weights.entries()) {
            const int bone = data_.boneIndex(name);
            const double weight = numberFrom(given, "a weight");
            if (weight < 0) fail("a weight cannot be negative");
            ties.push_back({bone, setupWorld_[bone].inverted().transformPoint(world), weight});
            total += weight;
        }
        // An empty record ends here as well as one with nothing but zeros; either would leave
        // nothing to divide by.
        if (total == 0) fail("a point's bones need some weight");
        // The file may use any scale, but `Skeleton::worldPosition` needs shares of 1: weights of
        // 1 and 3 become 0.25 and 0.75.
        for (Attachment::Tie& tie : ties) tie.weight /= total;
        return ties;
    }

    // One skin that has the name is enough. A slot can thus be left empty at run time, when
    // neither the chosen skin nor the base skin has it. An empty name means that nothing is shown,
    // and passes.
    void checkAttachmentName(int slot, const std::string& name) const {
        const auto hasIt = [&](const SkeletonData::Skin& skin) { return skin.find(slot, name) != nullptr; };
        if (!name.empty() && std::none_of(data_.skins_.begin(), data_.skins_.end(), hasIt)) {
            fail("no skin has \"{}\" for the slot \"{}\"", name, data_.slots_[slot].name);
        }
    }

    void readAnimation(const Entry& entry) {
        const Value& row = entry.value;
        expectRecord(row);
        Animation animation;
        animation.name = entry.key.str();

        for (const Entry& bone : recordIn(row, "bones").entries()) {
            const int index = data_.boneIndex(bone.key);
            forEachTimeline("bone", bone,
                            [&](const Entry& keys) { readBoneTimeline(animation, index, keys); });
        }
        for (const Entry& slot : recordIn(row, "slots").entries()) {
            const int index = data_.slotIndex(slot.key);
            forEachTimeline("slot", slot,
                            [&](const Entry& keys) { readSlotTimeline(animation, index, keys); });
        }
        for (const Value& cue : listIn(row, "cues").items()) {
            const double time = numberFrom(cue.opt("time"), "a cue's time");
            // Cues follow the same rule as keys: none before 0, none earlier than the one before
            // it, and equal times allowed.
            const double previous = animation.cues.empty() ? 0 : animation.cues.back().time;
            if (time < previous) fail("the cue at {} is out of order", time);
            // The whole record is kept with the cue, not just its time.
            animation.cues.push_back({time, cue});
        }

        const double lastMoment = lastMomentOf(animation);
        // A stated duration may go past the last key or cue but not cut it off: with a last key at
        // 1.5, a duration of 2 passes and 1 fails.
        animation.duration = numberIn(row, "duration", lastMoment);
        if (animation.duration < lastMoment) fail("a key or cue lies after its end");
        data_.animations_.push_back(std::move(animation));
    }

    template <class Read>
    static void forEachTimeline(std::string_view kind, const Entry& target, Read read) {
        within(kind, target.key, [&] {
            expectRecord(target.value);
            for (const Entry& keys : target.value.entries()) {
                within("property", keys.key, [&] {
                    // Must come before `read`, which takes the list's shape and order as checked.
                    checkKeys(keys.value);
                    read(keys);
                });
            }
        });
    }

    // Keys in the file are relative to the setup pose, but the timeline holds finished values.
    // With a setup angle of 30, a key of 15 is stored as 45; with a setup scale of 2, a key of 0.5
    // is stored as 1.
    void readBoneTimeline(Animation& animation, int bone, const Entry& keys) const {
        for (const BoneField& known : kBoneFields) {
            if (keys.key != known.name) continue;

            const double setup = data_.bones_[bone].setup.*known.field;
            animation.timelines.push_back(
                timelineOf({bone, known.field}, keys.value, "linear", [&](const Value& value) {
                    return known.multiplies ? setup * keyNumber(value) : setup + keyNumber(value);
                }));
            // A match ends the search, so the failure below is reached by unknown names alone.
            return;
        }
        fail("a bone has no such property");
    }

    // Unlike a bone's keys, a slot's keys replace the setup value, so an alpha key of 0.5 means
    // 0.5 whatever the slot began with.
    void readSlotTimeline(Animation& animation, int slot, const Entry& keys) const {
        const std::string_view property = keys.key;
        if (property == "alpha") {
            animation.timelines.push_back(
                timelineOf({slot, &SlotLook::alpha}, keys.value, "linear", keyNumber));
        } else if (property == "order") {
            // Order uses "hold" where a key names no curve, unlike alpha and colour, which use
            // "linear".
            animation.timelines.push_back(
                timelineOf({slot, &SlotLook::order}, keys.value, "hold", keyNumber));
        } else if (property == "color") {
            // A colour becomes three timelines with the same times and curves, one for each level,
            // because a `PoseProperty` points at a single number.
            for (const auto level : {&SlotLook::red, &SlotLook::green, &SlotLook::blue}) {
                const auto readLevel = [&](const Value& value) { return lookOfColor(value).*level; };
                animation.timelines.push_back(timelineOf({slot, level}, keys.value, "linear", readLevel));
            }
        } else if (property == "shows") {
            AttachmentTimeline timeline{slot, {}};
            for (const Value& key : keys.value.items()) {
                // Checked against the skins now, so that a misspelt name fails on reading and does
                // not leave the slot empty during play. A third entry in such a key is not read.
                checkAttachmentName(slot, key[1].str());
                timeline.keys.push_back({key[0].toNumber(), key[1].str()});
            }
            animation.attachmentTimelines.push_back(std::move(timeline));
        } else {
            fail("a slot has no such property");
        }
    }

    SkeletonData& data_;
    // Used for looking up pictures while reading; the attachments then hold their own references
    // to the textures.
    const SkeletonAtlas& atlas_;
    /// From each bone's space to the skeleton's, in the setup pose.
    std::vector<Matrix> setupWorld_;
};

// A failure leaves through `fail`, so half-filled data is let go and is not returned. The prefix
// added here comes before the places that `within` has put in front.
Ref<SkeletonData> SkeletonData::parse(std::string_view text, const SkeletonAtlas& atlas) {
    const auto data = make<SkeletonData>();
    try {
        SkeletonReader(*data, atlas).read(json::parse(text));
    } catch (const Error& error) {
        fail("skeleton: {}", error.what());
    }
    return data;
}

}  // namespace quorin
