#pragma once

#include <map>

#include "clip/Timeline.h"

namespace quorin::pack {

class Library;

/// Writes what happens on a clip's frames into its record: boxes, motion, effects, sounds and scripts.
class Events {
public:
    Events(Library& library, const Timeline& timeline, Value record)
        : library_(library), timeline_(timeline), record_(std::move(record)) {}

    /// The keys that `add` takes, separated by blanks.
    static std::string keys();
    static bool isEvent(std::string_view key);

    /// Takes the event keys of a clip or a label, which covers `span`, and those under its `events`.
    void add(const Node& source, Span span);
    /// Sets a name in the entry for `frame` of one of the record's maps by frame.
    void setOnFrame(Key map, int frame, Key name, const Value& value);
    void addPoint(int frame, Key name, Point point);
    /// Call it last.
    void finish();

private:
    struct Kind;
    static const Kind kKinds[];

    void addEvent(const Node::Entry& event, Span span, bool isExplicit);
    void addAreas(const Kind& kind, const Node& areas, Span span);
    void addBoxes(const Kind& kind, const Node& boxes, Span span);
    void addArea(const Value& area, Span span);
    void addMove(const Kind& kind, const Node& move, Span span);
    void addEffects(const Kind& kind, const Node& effects, Span span);
    void addSounds(const Kind& kind, const Node& sounds, Span span);
    void addScript(const Kind& kind, const Node& script, Span span);
    void addCode(const Kind& kind, const Node& code, Span span);
    void addPoints(const Kind& kind, const Node& points, Span span);
    void addNamed(const Kind& kind, const Node& values, Span span);
    void addListed(const Kind& kind, const Node& items, Span span);
    void addToFrameInfo(const Kind& kind, const Node& items, Span span);

    Library& library_;
    const Timeline& timeline_;
    Value record_;
    std::map<int, Value> scripts_;
};

/// Copies every entry of `raw` into a record, as it stands.
void addRaw(const Value& record, const Node& raw);

}  // namespace quorin::pack
