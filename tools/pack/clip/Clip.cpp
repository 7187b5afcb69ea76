/*
 * Builds the record of a clip in the constructor, in three passes over its source: layers and
 * figure, then labels and events, then settings. Data for single frames goes through events_,
 * which writes into the same record that the layers are pushed to. Each layer and each part of the
 * figure becomes one track over the whole clip, even when it is hidden. What is drawn on the first
 * frame also widens bounds_ and advances childCount_, which stands in for the name of an unnamed
 * layer.
 */
#include "clip/Clip.h"

#include <algorithm>
#include <cmath>

namespace quorin::pack {
namespace {

constexpr std::string_view kClipKeys =
    "layers frames labels only events parts poses showOnly screen nine raw";
/// Keys of the record that a source gives as they are.
constexpr std::string_view kRecordKeys =
    "frameTime property screenW screenH screenX screenY stageY stageHeight floor floorHeight floorWidth "
    "cameraObj "
    "dps direction pivotX groupArea init";

Node asMap(const Node& source) {
    return source.isMap() ? source : Node::list(source.place(), source.oneOrMany()).under("layers");
}

}  // namespace

Node withClipBoxes(const Node& clip, const Label& label) {
    Node source = label.source;
    for (const std::string_view key : {"body", "border"}) {
        if (clip[key]) source = clip[key].under(key).merged(source);
    }
    return source;
}

Clip::Clip(Library& library, const Node& source)
    : library_(library),
      source_(asMap(source)),
      timeline_(source_),
      record_(Value::record({{"layers", Value::list()},
                             {"totalFrame", timeline_.whole().end},
                             {"frameTime", kUsualFrameTime}})),
      events_(library, timeline_, record_) {
    // Events::keys() keeps this list in step with the kinds of events. A key in kRecordKeys is
    // both allowed here and copied by addSettings.
    source_.allowOnly(fmt::format("{} {} {}", kClipKeys, Events::keys(), kRecordKeys));
    addLayers();
    addLabelsAndEvents();
    // Last, so that a frameTime in the source replaces the usual 33 and raw has the final word.
    addSettings();
}

void Clip::cover(const Rect& area) {
    bounds_ = bounds_ ? bounds_->united(area) : area;
}

void Clip::addTrack(const Track& track) {
    record_["layers"].push(itemsOf(track));
    // Only a layer with something on frame 0 counts. addLayout uses the count as the index of the
    // layer about to be added, so it has to run before addTrack.
    if (!track.front().libName.empty() || track.front().extras.isPresent()) ++childCount_;
}

void Clip::addLayers() {
    const auto layers = source_["layers"].items();
    const auto isFigure = [](const Node& layer) { return layer.isScalar() && layer.text() == "parts"; };
    // A layer that reads "parts" marks the place of the figure among the layers; without one the
    // figure goes first.
    if (std::ranges::none_of(layers, isFigure)) addFigure();
    for (const Node& layer : layers) {
        if (isFigure(layer)) {
            addFigure();
        } else {
            addLayer(layer, timeline_.whole());
        }
    }
    for (const Label& label : timeline_.labels()) {
        for (const Node& layer : label.source["layers"].items()) addLayer(layer, label.span);
    }
}

void Clip::addLayer(const Node& source, Span within) {
    // It still takes its place, so that a weapon library's layers match the fighter's.
    if (source_["showOnly"]) return addTrack(Track(timeline_.whole().end));

    const Layer layer(library_, timeline_, source, within);
    if (const auto area = layer.boundsAt(0)) cover(*area);
    addLayout(layer.sourceAt(0), layer.nameAt(0));

    const Track track = layer.track(timeline_.whole().end);
    for (int frame = within.begin; frame < within.end; ++frame) {
        const Node keys = layer.sourceAt(frame);
        if (!keys["motion"] && !keys["override"]) continue;

        const std::string name = layer.nameAt(frame);
        // An unnamed layer is known by its library name on that frame: "arm" gives "_arm".
        const std::string key = name.empty() ? "_" + track[frame].libName : name;
        if (keys["motion"]) events_.setOnFrame("displayScript", frame, key, keys["motion"].toValue());
        if (keys["override"])
            events_.setOnFrame("dObj", frame, keys.required("name").text(), keys["override"].toValue());
    }
    addTrack(track);
}

void Clip::addLayout(const Node& source, const std::string& name) {
    const Value item = Value::record();
    if (const Node anchor = source["anchor"]) {
        // The engine centres nothing for an anchor that begins with "C".
        item.set("p", anchor.text().starts_with('C') ? "L" + anchor.text() : anchor.text());
    }
    if (const Node stretch = source["stretch"]) {
        if (!isAmong(stretch.text(), "W H WH")) stretch.refuse("expected W, H or WH");
        item.set("type", "stretch" + stretch.text());
    }
    if (source["follow"]) item.set("follow", source["follow"].text());
    // An unnamed layer goes by its index among the children: with two counted before it, "2".
    if (item.size() > 0)
        events_.setOnFrame("uiObj", 0, name.empty() ? std::to_string(childCount_) : name, item);
}

void Clip::addFigure() {
    if (!source_["parts"]) return;

    const Rig rig(source_);
    // Frames outside every label keep the rest pose. Poses count from the start of their label, so
    // frame 0 of a label that begins at 10 fills poses[10].
    std::vector<Rig::Pose> poses(timeline_.whole().end, rig.rest());
    for (const Label& label : timeline_.labels()) {
        const auto keys = rig.keyPoses(timeline_, label);
        for (int frame = 0; frame < label.span.count(); ++frame)
            poses[label.span.begin + frame] = Rig::poseAt(keys, frame);
    }
    for (int part = 0; part < std::ssize(rig.parts()); ++part) addPart(rig, part, poses);
}

void Clip::addPart(const Rig& rig, int index, const std::vector<Rig::Pose>& poses) {
    const Rig::Part& part = rig.parts()[index];
    const Node only = source_["showOnly"];
    // A part that showOnly leaves out still gets its track, with nothing drawn on it, and still
    // yields its points and binds.
    const bool isShown = !only || std::ranges::count(only.oneOrMany(), part.name, &Node::text) > 0;
    std::optional<Shown> own;
    // A picture given by show must exist, while one that would merely share the name of the part
    // may be missing.
    if (isShown) own = part.source["show"] ? library_.require(part.source["show"]) : library_.find(part.name);

    Value extras = Value::record();
    if (part.source["name"]) extras.set("mcName", part.source["name"].text());
    if (part.source["tint"]) extras.set("color", part.source["tint"].color());
    // An absent value, unlike an empty record, is what addTrack takes to mean that there are no
    // extras.
    if (extras.size() == 0) extras = Value();

    const Node point = part.source["point"];
    const Node bind = part.source["bind"];
    Track track(poses.size());
    for (int frame = 0; frame < std::ssize(poses); ++frame) {
        const Rig::Pose& pose = poses[frame];
        const Matrix joint = rig.worldMatrix(pose, index);
        if (point) events_.addPoint(frame, point.text(), {joint.tx, joint.ty});
        if (bind) {
            const Value place =
                Value::record({{"x", joint.tx}, {"y", joint.ty}, {"r", std::atan2(joint.b, joint.a)}});
            events_.setOnFrame("effectMoveInfo", frame, bind.text(), place);
        }

        // A picture in the pose replaces the part's own for this frame.
        const auto shown = isShown && pose[index].show ? library_.require(pose[index].show) : own;
        if (!shown) continue;
        // The offset to the picture's corner applies before the joint, so the picture turns about
        // the joint and not about its own corner.
        const Matrix matrix = Matrix::translation(shown->corner().x, shown->corner().y).then(joint);
        track[frame] = {shown->libName, matrix, rig.worldAlpha(pose, index), extras};
        if (frame == 0) cover(joint.transformRect(shown->box));
    }
    addTrack(track);
}

void Clip::addLabelsAndEvents() {
    const bool hasLabels = !timeline_.labels().empty();
    // Each label adds body and border over its own span through withClipBoxes, so leaving them in
    // here would add them twice.
    events_.add(hasLabels ? source_.without({"body", "border"}) : source_, timeline_.whole());
    if (hasLabels) record_.set("frameLabels", Value::record());
    for (const Label& label : timeline_.labels()) {
        record_["frameLabels"].set(label.name, timeline_.recordOf(label));
        events_.add(withClipBoxes(source_, label), label.span);
    }
    // Writes the scripts that the add calls have gathered, so it must follow the last of them.
    events_.finish();
}

void Clip::addSettings() {
    if (const Node screen = source_["screen"]) {
        record_.set("screenW", screen.point().x);
        record_.set("screenH", screen.point().y);
    }
    if (const Node nine = source_["nine"]) {
        nine.allowOnly("x y");
        const auto lines = [&](const Node& given) { return given ? given.toValue() : Value::list(); };
        record_.set("uiObj9", Value::record({{"cutX", lines(nine["x"])}, {"cutY", lines(nine["y"])}}));
    }
    // Runs after screen, so a screenW given by itself replaces the one from there.
    for (const Node::Entry& entry : source_.entries()) {
        if (entry.value && isAmong(entry.name(), kRecordKeys))
            record_.set(entry.name(), entry.value.toValue());
    }
    addRaw(record_, source_["raw"]);
}

}  // namespace quorin::pack
