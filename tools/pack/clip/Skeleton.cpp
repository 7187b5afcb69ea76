/*
 * Builds the record for one skeletal figure, whose bones, slots, skins and animations go in as
 * JSON text and whose pictures go in as packed atlas pages. A single writer reads the source into
 * a timeline and a rig, then fills the record step by step. Looking up a picture also notes it for
 * the atlas, so the skeleton data and all explicit picture lists must be worked through before the
 * atlas is packed. Each label adds its own record, its hit areas, effects and root motion under
 * its name, and its scripts to a table shared by the whole entry.
 */
#include "clip/Skeleton.h"

#include "clip/Clip.h"
#include "platform/skeleton/SkeletonData.h"
#include "runtime/codec/Json.h"

namespace quorin::pack {
namespace {

/// Turns a figure's parts into bones and its labels into animations.
class SkeletonWriter {
public:
    // The frame time is written in milliseconds and kept in seconds, so 40 becomes 0.04. Every
    // time in the animations is a frame number multiplied by this.
    SkeletonWriter(Library& library, const Node& source)
        : library_(library),
          source_(source),
          timeline_(source),
          rig_(source),
          secondsPerFrame_(source["frameTime"].numberOr(Clip::kUsualFrameTime) / 1000) {}

    Value entry() {
        // This key holds the length of one frame in seconds, such as 0.04, and not a number of
        // frames.
        entry_.set("fps", secondsPerFrame_);
        entry_.set("totalFrame", timeline_.whole().end);
        // Skeleton data that is written out never passes through data(), so this list is then what
        // brings its pictures into the atlas.
        for (const Node& name : source_["pictures"].oneOrMany()) requirePicture(name);
        entry_.set("j", json::stringify(source_["data"] ? source_["data"].toValue() : data()));
        for (const Label& label : timeline_.labels()) addLabel(label);
        // Must follow the "j" step, because data() is still adding to pictures_ while it runs.
        addAtlas();
        for (const Key key : {Key("screenH"), Key("direction"), Key("property")}) {
            if (source_[key.view()]) entry_.set(key, source_[key.view()].toValue());
        }
        addRaw(entry_, source_["raw"]);
        return entry_;
    }

private:
    struct BoneProperty {
        Key name;
        double (*of)(const Rig::Bend&);
    };

    // These are differences from rest, as a bend holds them. The rest itself goes into the bones,
    // so a part that stays at rest gets angle 0 and scale 1 here whatever its own turn and scale
    // are.
    static constexpr BoneProperty kBoneProperties[] = {
        {"angle", [](const Rig::Bend& bend) { return bend.turn; }},
        {"x", [](const Rig::Bend& bend) { return bend.shift.x; }},
        {"y", [](const Rig::Bend& bend) { return bend.shift.y; }},
        {"scaleX", [](const Rig::Bend& bend) { return bend.scale.x; }},
        {"scaleY", [](const Rig::Bend& bend) { return bend.scale.y; }},
    };

    // Draws a picture the first time it is asked for and keeps it, which also puts it into the
    // atlas. Gives null if the library has none of that name. The pointer stays good while more
    // pictures come in, since a std::map does not move its elements.
    const Art* findPicture(const std::string& name) {
        if (!pictures_.contains(name)) {
            const auto art = library_.drawApart(name);
            if (!art) return nullptr;
            pictures_[name] = *art;
        }
        return &pictures_[name];
    }

    const std::string& requirePicture(const Node& name) {
        if (!findPicture(name.text())) name.refuse("there is no picture \"{}\"", name.text());
        return name.text();
    }

    /// "" for a bare joint.
    std::string pictureOf(const Rig::Part& part) {
        // A picture named by "show" has to exist. The part's own name is only tried, and a part
        // without such a picture is a joint that shows nothing.
        if (part.source["show"]) return requirePicture(part.source["show"]);
        return findPicture(part.name) ? part.name : "";
    }

    // Records where the picture lies around the joint, by part and then by picture. The picture
    // must already have been found, as its result is used without a check, and data() must have
    // given the part its record in skin_. Attaching the same pair again writes the same values.
    void attach(const Rig::Part& part, const std::string& picture) {
        const Rect box = findPicture(picture)->box;
        skin_[part.name].set(picture, Value::record({{"x", box.center().x},
                                                     {"y", box.center().y},
                                                     {"width", box.width},
                                                     {"height", box.height}}));
    }

    /// Parents come first.
    void addBones(const Value& bones, int parent) const {
        // The parts are listed from back to front, so a child may stand before its parent. Each
        // call therefore scans the whole list for the children of one part, and writes a bone
        // before going down to its children. If part 0 hangs on 2, 2 on 1 and 1 on nothing, the
        // order becomes 1, 2, 0.
        for (int index = 0; index < std::ssize(rig_.parts()); ++index) {
            const Rig::Part& part = rig_.parts()[index];
            if (part.parent != parent) continue;

            const Value bone = Value::record({{"name", part.name},
                                              {"x", part.at.x},
                                              {"y", part.at.y},
                                              {"angle", part.turn},
                                              {"scaleX", part.scale.x},
                                              {"scaleY", part.scale.y}});
            if (parent != Rig::kNoParent) bone.set("parent", rig_.parts()[parent].name);
            bones.push(bone);
            addBones(bones, index);
        }
    }

    Value data() {
        const Value bones = Value::list();
        addBones(bones, Rig::kNoParent);

        const Value slots = Value::list();
        // The slots keep the order of the parts, from back to front, unlike the bones.
        for (const Rig::Part& part : rig_.parts()) {
            const std::string picture = pictureOf(part);
            slots.push(Value::record({{"name", part.name}, {"bone", part.name}, {"shows", picture}}));
            skin_.set(part.name, Value::record());
            if (!picture.empty()) attach(part, picture);
        }

        const Value animations = Value::record();
        // The poses may show pictures that no part shows at rest, and these are attached to skin_
        // here. That needs the part records from the loop above, and has to be over before the
        // atlas is packed.
        for (const Label& label : timeline_.labels()) animations.set(label.name, animationOf(label));
        const Value skins = Value::record({{SkeletonData::kBaseSkin, skin_}});
        return Value::record(
            {{"bones", bones}, {"slots", slots}, {"skins", skins}, {"animations", animations}});
    }

    /// A skeleton's key names the curve by which it is left.
    template <class Read>
    Value keysOf(const std::vector<Rig::KeyPose>& keys, Read read) const {
        const Value list = Value::list();
        for (size_t i = 0; i < keys.size(); ++i) {
            // A key pose names the curve by which it is reached, so each key takes the curve of
            // the one after it. With keys at frames 0, 10 and 20, the first gets the curve of 10,
            // the second that of 20, and the last keeps its own.
            const Node ease = keys[std::min(i + 1, keys.size() - 1)].ease;
            // Called only for its check: a name without a curve is refused here, and the curve
            // itself is not needed.
            curveOf(ease, Rig::kUsualEase);
            list.push(Value::list(
                {keys[i].frame * secondsPerFrame_, read(keys[i].pose), ease.textOr(Rig::kUsualEase)}));
        }
        return list;
    }

    // Writes every part at every key pose, even where nothing changes, so all tracks of a label
    // have the same times. These count from the start of the label: a key on frame 10 lies at 0.4
    // with frames of 0.04 seconds.
    Value animationOf(const Label& label) {
        const auto keys = rig_.keyPoses(timeline_, label);
        const Value bones = Value::record();
        const Value slots = Value::record();
        for (int index = 0; index < std::ssize(rig_.parts()); ++index) {
            const Rig::Part& part = rig_.parts()[index];
            const Value bone = Value::record();
            for (const BoneProperty& property : kBoneProperties) {
                bone.set(property.name,
                         keysOf(keys, [&](const Rig::Pose& pose) { return property.of(pose[index]); }));
            }
            bones.set(part.name, bone);

            // A bone's values are relative to its parent, but a slot's alpha has to take in
            // everything that the part hangs on.
            const auto alpha = [&](const Rig::Pose& pose) { return rig_.worldAlpha(pose, index); };
            // The picture of the pose goes before the part's own. Reading a key also attaches its
            // picture, so that one seen only in the middle of an animation still reaches the skin
            // and the atlas.
            const auto shows = [&](const Rig::Pose& pose) {
                const std::string picture =
                    pose[index].show ? requirePicture(pose[index].show) : pictureOf(part);
                if (!picture.empty()) attach(part, picture);
                return picture;
            };
            slots.set(part.name,
                      Value::record({{"alpha", keysOf(keys, alpha)}, {"shows", keysOf(keys, shows)}}));
        }
        return Value::record(
            {{"bones", bones}, {"slots", slots}, {"duration", label.span.count() * secondsPerFrame_}});
    }

    void addLabel(const Label& label) {
        const Value record = timeline_.recordOf(label);
        // A label may bring its own "label" key through its source, and that one is kept.
        if (!record.has("label")) record.set("label", label.name);
        entry_["labels"].push(record);

        // Boxes, effects and root motion count their frames from the label, scripts from the start of the
        // entry.
        const Value happenings = Value::record();
        Events(library_, timeline_, happenings).add(withClipBoxes(source_, label), {0, label.span.count()});
        const Value areas = Value::record();
        // The areas are listed by their first frame, and each is copied out to all the frames that
        // it covers.
        for (const auto& [first, list] : happenings["areaObject"].entries()) {
            for (const Value& area : list.items()) spread(areas, Value(first).toInt(), area);
        }
        entry_["areaObject"].set(label.name, areas);
        if (happenings.has("effects")) entry_["effects"].set(label.name, happenings["effects"]);
        if (happenings.has("frameMoveObj"))
            entry_["frameMoveObj"].set(label.name, happenings["frameMoveObj"]);
        for (const auto& [frame, code] : happenings["scriptObj2"].entries()) {
            // Moves a script from the label's count to that of the entry: frame 3 of a label that
            // begins at 12 becomes 15.
            entry_["scriptObj"].put(label.span.begin + Value(frame).toInt(), code);
        }
    }

    /// The engine does this for frame clips only.
    static void spread(const Value& areas, int first, const Value& area) {
        // "fNum" counts the further frames, so the last one is included: 2 from frame 4 covers 4,
        // 5 and 6. Without it the area covers its first frame alone. It has to be read before it
        // is removed.
        const int last = first + area["fNum"].intOr(0);
        area.remove("fNum");
        for (int frame = first; frame <= last; ++frame) {
            if (areas[frame].isAbsent()) areas.put(frame, Value::list());
            areas[frame].push(area);
        }
    }

    void addAtlas() {
        std::vector<NamedArt> pictures;
        for (const auto& [name, art] : pictures_) {
            // The longer side decides, and the check comes before packing so that the refusal can
            // name the picture.
            if (std::max(art.pixels->width(), art.pixels->height()) > AtlasPage::kLargestPicture) {
                source_.refuse("the picture \"{}\" is too large for a skeleton", name);
            }
            pictures.push_back({name, art});
        }

        const Value atlas = Value::record();
        const Value pages = Value::record();
        // Regions are measured in pixels and the atlas in points: at a density of 2, a region 100
        // pixels wide is written as 50.
        const Matrix toPoints = Matrix::scaling(1 / library_.density(), 1 / library_.density());
        for (AtlasPage& page : packPages(pictures)) {
            // The name is taken before the page is added, so the count starts at "page0".
            const std::string pageName = fmt::format("page{}", pages.size());
            for (const AtlasPage::Region& region : page.regions) {
                const Value row = toPoints.transformRect(region.area);
                row.set("page", pageName);
                atlas.set(region.name, row);
            }
            pages.set(pageName, make<Bytes>(std::move(page.png)));
        }
        entry_.set("a", json::stringify(atlas));
        entry_.set("p", pages);
    }

    Library& library_;
    Node source_;
    Timeline timeline_;
    Rig rig_;
    double secondsPerFrame_;
    // All that the atlas will hold, by name. The sorted order gives the packer the same sequence
    // whatever order the pictures were found in.
    std::map<std::string, Art> pictures_;
    Value skin_ = Value::record();
    // The tables are there from the start, so that addLabel can add to them directly. They stay in
    // the entry even when empty.
    Value entry_ = Value::record({{"labels", Value::list()},
                                  {"areaObject", Value::record()},
                                  {"effects", Value::record()},
                                  {"frameMoveObj", Value::record()},
                                  {"scriptObj", Value::record()}});
};

}  // namespace

// Keys outside the list are refused before anything is read. The writer gathers state as it goes
// and so serves for one entry only.
Value skeletonEntry(Library& library, const Node& source) {
    source.allowOnly(
        "parts poses labels only body border data pictures frameTime screenH direction property pivotX floor "
        "raw");
    return SkeletonWriter(library, source).entry();
}

}  // namespace quorin::pack
