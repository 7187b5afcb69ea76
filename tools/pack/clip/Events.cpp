/*
 * Spreads the events of a clip or label over the frames of the clip record. add looks up each key
 * of a source in kKinds, whose rows give the method that writes the event, the frames it reaches
 * and, for the plainer kinds, the record key it goes under. Scripts are gathered in scripts_ frame
 * by frame, and finish writes them out as runs, so it must be called after the last add. The other
 * methods write to the record at once, through reach, which makes the maps and lists on the way.
 */
#include "clip/Events.h"

#include <algorithm>

#include "clip/Library.h"
#include "runtime/Strings.h"

namespace quorin::pack {

struct Events::Kind {
    /// Which frames of its span an event is written on.
    enum Reach { Every, First, EveryWhenFramesAreNamed };

    std::string_view key;
    void (Events::*add)(const Kind&, const Node&, Span);
    Reach reach;
    /// The key of the clip record.
    std::string_view target;
};

// A row here is what makes a key an event: keys() lists it for the check of a clip's keys, and
// addEvent finds its method by it. Rows without a target belong to methods that name their record
// key themselves.
const Events::Kind Events::kKinds[] = {
    {"areas", &Events::addAreas, Kind::Every},
    {"attack", &Events::addBoxes, Kind::Every},
    {"body", &Events::addBoxes, Kind::Every},
    {"border", &Events::addBoxes, Kind::Every},
    {"move", &Events::addMove, Kind::Every},
    {"effect", &Events::addEffects, Kind::EveryWhenFramesAreNamed},
    {"sound", &Events::addSounds, Kind::First},
    {"script", &Events::addScript, Kind::Every},
    {"code", &Events::addCode, Kind::First},
    {"points", &Events::addPoints, Kind::Every},
    {"info", &Events::addNamed, Kind::Every, "frameInfo"},
    {"bind", &Events::addNamed, Kind::Every, "effectMoveInfo"},
    {"areaRotation", &Events::addNamed, Kind::Every, "areaRotation"},
    {"maskObj", &Events::addNamed, Kind::Every, "maskObj"},
    {"pathObject", &Events::addListed, Kind::Every, "pathObject"},
    {"lightShadow", &Events::addListed, Kind::Every, "lightShadow"},
    {"aroundSound", &Events::addListed, Kind::First, "aroundSound"},
    {"meo", &Events::addToFrameInfo, Kind::EveryWhenFramesAreNamed, "meo"},
    {"peo", &Events::addToFrameInfo, Kind::EveryWhenFramesAreNamed, "peo"},
    {"peo2", &Events::addToFrameInfo, Kind::EveryWhenFramesAreNamed, "peo2"},
};

namespace {

constexpr int kBodyType = 1;
constexpr int kBorderAreaType = 3;

/// The member of a record, which becomes `fresh` when it is missing.
Value reach(const Value& record, const Value& key, const Value& fresh = Value::record()) {
    // The returned value is the stored member, so what a caller sets or pushes on it ends up in
    // the record.
    if (record.get(key).isAbsent()) record.put(key, fresh);
    return record.get(key);
}

void appendOnFrame(const Value& byFrame, int frame, const Value& item) {
    reach(byFrame, frame, Value::list()).push(item);
}

/// [x, y, w, h], or a map with that as `rect`.
Value areaOf(const Node& source) {
    const Rect box = (source.isMap() ? source.required("rect") : source).rect();
    const Value area = Value::record({{"x", box.x}, {"y", box.y}, {"w", box.width}, {"h", box.height}});
    if (source.isMap()) addRaw(area, source.without({"rect"}));
    return area;
}

/// "library/name" or "name", alone or as `play` of a map.
struct Reference {
    explicit Reference(const Node& source)
        : node(source.isMap() ? source.required("play") : source), name(text::after(node.text(), "/")) {
        // Without a "/" the name is the whole text and library stays empty. "fx/spark" gives the
        // library "fx" and the name "spark".
        if (name != node.text()) library = text::before(node.text(), "/");
    }

    Node node;
    std::string name;
    std::string library;
};

Value placementOf(const Node& effect) {
    const Point at = effect["at"].pointOr({});
    const Value p = Value::record({{"x", at.x}, {"y", at.y}});
    if (effect["scale"]) p.set("s", effect["scale"].number());
    if (effect["turn"]) p.set("r", toRadians(effect["turn"].number()));
    if (effect.isMap()) addRaw(p, effect.without({"play", "at", "scale", "turn"}));
    return p;
}

}  // namespace

void addRaw(const Value& record, const Node& raw) {
    for (const Node::Entry& entry : raw.entries()) {
        if (entry.value) record.set(entry.name(), entry.value.toValue());
    }
}

std::string Events::keys() {
    std::string words;
    for (const Kind& kind : kKinds) words += fmt::format("{}{}", words.empty() ? "" : " ", kind.key);
    return words;
}

bool Events::isEvent(std::string_view key) {
    return std::ranges::find(kKinds, key, &Kind::key) != std::end(kKinds);
}

void Events::add(const Node& source, Span span) {
    // addEvent passes over keys that are no events, such as layers, so a whole clip can be given
    // here. Under events, allowOnly refuses such keys.
    for (const Node::Entry& event : source.entries()) addEvent(event, span, false);

    for (const auto& [frames, events] : source["events"].entries()) {
        events.allowOnly(keys());
        for (const Node::Entry& event : events.entries())
            addEvent(event, timeline_.spanAt(frames, span), true);
    }
}

void Events::addEvent(const Node::Entry& event, Span span, bool isExplicit) {
    const auto kind = std::ranges::find(kKinds, event.name(), &Kind::key);
    if (kind == std::end(kKinds) || !event.value) return;

    // An effect that stands directly in a clip or label goes on the first frame only; under events
    // it goes on each of the named frames. A sound goes on the first frame in both cases.
    const bool isOnEvery = kind->reach == Kind::Every || (kind->reach != Kind::First && isExplicit);
    (this->*kind->add)(*kind, event.value, isOnEvery ? span : span.first());
}

void Events::setOnFrame(Key map, int frame, Key name, const Value& value) {
    reach(reach(record_, map), frame).set(name, value);
}

void Events::addPoint(int frame, Key name, Point point) {
    reach(reach(reach(record_, "frameInfo"), frame), "position").set(name, point);
}

void Events::addArea(const Value& area, Span span) {
    // Counts the frames after the first: 5 frames give 4, and a single frame gets no fNum. It is
    // set on the area itself, so each call needs a record of its own.
    if (span.count() > 1) area.set("fNum", span.count() - 1);
    appendOnFrame(reach(record_, "areaObject"), span.begin, area);
}

void Events::addAreas(const Kind&, const Node& areas, Span span) {
    if (areas.isList()) {
        for (const Node& area : areas.items()) addArea(areaOf(area), span);
        return;
    }
    for (const Node::Entry& entry : areas.entries()) {
        if (!entry.value) continue;
        const Value area = areaOf(entry.value);
        area.set("id", entry.name());
        addArea(area, span);
    }
}

void Events::addBoxes(const Kind& kind, const Node& boxes, Span span) {
    // The first item tells one rectangle from a list of them: [0, 0, 10, 20] is a single box, and
    // [[0, 0, 10, 20]] is a list with one.
    const bool isOneRect = boxes.isList() && !boxes.items().empty() && boxes.items()[0].isScalar();
    for (const Node& box : isOneRect ? std::vector{boxes} : boxes.oneOrMany()) {
        const Value area = areaOf(box);
        if (kind.key != "attack" && !area.has("type")) area.set("type", kBodyType);
        if (kind.key == "border") area.set("areaType", kBorderAreaType);
        addArea(area, span);
    }
}

void Events::addMove(const Kind&, const Node& move, Span span) {
    // A lone number moves along x, so 5 means (5, 0). A map starts from (0, 0), and its keys are
    // set on top.
    const Point step = move.isList() ? move.point() : move.isScalar() ? Point{move.number(), 0} : Point{};
    for (int frame = span.begin; frame < span.end; ++frame) {
        // A record for each frame: the actor tells frames apart by it.
        const Value record = step;
        if (move.isMap()) addRaw(record, move);
        reach(record_, "frameMoveObj").put(frame, record);
    }
}

void Events::addEffects(const Kind&, const Node& effects, Span span) {
    for (const Node& effect : effects.oneOrMany()) {
        const Reference clip(effect);
        const Value entry = Value::record({{"mcName", clip.name}, {"p", placementOf(effect)}});
        // A bare name has to be a clip that library_ knows; only a reference with a library writes
        // libName.
        if (clip.library.empty()) {
            library_.requireClip(clip.node);
        } else {
            entry.set("libName", clip.library);
            library_.needEffect(clip.library, clip.name, clip.node);
        }
        // One record on all frames, which is how the engine knows the effect again.
        for (int frame = span.begin; frame < span.end; ++frame)
            appendOnFrame(reach(record_, "effects"), frame, entry);
    }
}

void Events::addSounds(const Kind&, const Node& sounds, Span span) {
    for (const Node& source : sounds.oneOrMany()) {
        const Reference sound(source);
        const Value entry = Value::record({{"libName", sound.name}});
        if (const auto holder = library_.findSound(sound.library, sound.name, sound.node))
            entry.set("fileName", holder);
        if (source.isMap()) addRaw(entry, source.without({"play"}));
        appendOnFrame(reach(record_, "soundObj"), span.begin, entry);
    }
}

void Events::addScript(const Kind&, const Node& script, Span span) {
    // Frames that had one record between them go on sharing one.
    std::map<const Counted*, std::pair<Value, Value>> successors;
    for (int frame = span.begin; frame < span.end; ++frame) {
        Value& record = scripts_[frame];
        // Keyed by the record a frame had, so frames that shared one get one copy. The script goes
        // on a copy because frames outside the span may still hold the old record: with A on
        // frames 0 to 9 and then B on 3 to 5, only 3 to 5 get both.
        auto& [earlier, successor] = successors[record.identity()];
        if (successor.isAbsent()) {
            // Keeps the old record alive through the loop; otherwise a new one could take its
            // address and be mistaken for it.
            earlier = record;
            successor = record.isPresent() ? record.shallowCopy() : Value::record();
            addRaw(successor, script);
        }
        record = successor;
    }
}

void Events::addCode(const Kind&, const Node& code, Span span) {
    const Value byFrame = reach(record_, "scriptObj2");
    const Value earlier = byFrame[span.begin];
    // Code for a frame that already has some is added on a new line and does not replace it.
    byFrame.put(span.begin, earlier.isPresent() ? earlier.str() + "\n" + code.text() : code.text());
}

void Events::addPoints(const Kind&, const Node& points, Span span) {
    for (int frame = span.begin; frame < span.end; ++frame) {
        for (const Node::Entry& point : points.entries()) addPoint(frame, point.name(), point.value.point());
    }
}

void Events::addNamed(const Kind& kind, const Node& values, Span span) {
    for (int frame = span.begin; frame < span.end; ++frame) {
        for (const Node::Entry& one : values.entries())
            setOnFrame(kind.target, frame, one.name(), one.value.toValue());
    }
}

void Events::addListed(const Kind& kind, const Node& items, Span span) {
    for (const Node& item : items.oneOrMany()) {
        const Value shared = item.toValue();
        for (int frame = span.begin; frame < span.end; ++frame)
            appendOnFrame(reach(record_, kind.target), frame, shared);
    }
}

void Events::addToFrameInfo(const Kind& kind, const Node& items, Span span) {
    // A passing Events with frameInfo as its record puts the list under the target first and the
    // frame second, as in frameInfo.meo[frame], whereas addPoint writes under frameInfo[frame].
    Events(library_, timeline_, reach(record_, "frameInfo")).addListed(kind, items, span);
}

void Events::finish() {
    for (auto run = scripts_.begin(); run != scripts_.end();) {
        const auto& [first, record] = *run;
        int further = 0;
        // A run goes on while the frames are consecutive and hold the very same record; separate
        // records do not join, even with equal contents.
        while (++run != scripts_.end() && run->first == first + further + 1 && run->second.same(record))
            ++further;

        // The count is set on a copy because one record can serve several runs. In the example of
        // addScript, A is written at frame 0 with 2 and at frame 6 with 3.
        const Value written = record.shallowCopy();
        written.set("frameNum", further);
        reach(record_, "scriptObj").put(first, written);
    }
}

}  // namespace quorin::pack
