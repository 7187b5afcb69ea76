/*
 * Answers questions about the frame a clip is showing: its areas, paths and named positions, and
 * whether anything in the clip moves. Most lookups read records of the current frame and turn an
 * absent result into null. Area and movement queries can also descend through nested clips.
 */
#include <algorithm>

#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/codec/Json.h"

namespace quorin {
namespace {

Value orNull(const Value& value) {
    return value.isPresent() ? value : nullptr;
}

void gatherArea(const Value& gathered, const Value& area, const ZClip* owner) {
    // An area from a nested clip was tagged there already, so it keeps its innermost owner on the
    // way up.
    if (area["zm"].isAbsent()) area.set("zm", owner);
    gathered.push(area);
}

bool isSkeletonClip(const Ref<DisplayObject>& display) {
    return IMovieDisplay::of(display) && !display.as<ZClip>();
}

}  // namespace

// Areas.

Value ZClip::getCurrArea(bool isDG, bool isNoClone) {
    const Value own = currFrameObj.opt("area");
    // This is the frame's own record and not a copy, so writing to it changes the shared data.
    if (!isDG) return orNull(own);

    const Value gathered = Value::list();
    for (const auto& clip : childClips()) {
        for (const Value& area : lastFirst(clip->getCurrArea(true, isNoClone)))
            gatherArea(gathered, area, clip.get());
    }
    // Even without cloning, the tag goes on a copy: the record is shared by every clip of its kind.
    for (const Value& area : lastFirst(own))
        gatherArea(gathered, isNoClone ? area.shallowCopy() : area.deepCopy(), this);
    return gathered.size() > 0 ? gathered : nullptr;
}

Value ZClip::getCurrAreaObj() {
    const Value byId = Value::record();
    // Where ids repeat, the area visited last replaces the earlier ones.
    for (const Value& area : lastFirst(getCurrArea())) byId.put(area["id"], area);
    return byId;
}

Value ZClip::getCurrAreaById(const Value& id) {
    const Text wanted = id.toKey();
    for (const Value& area : getCurrArea().items())
        if (area.isRecord() && area["id"].toKey() == wanted) return area;
    return nullptr;
}

// Compares the id, and gathers all matches in a list, where getCurrAreaById stops at the first.
Value ZClip::getCurrAreaByName(const Value& id) {
    const Value found = Value::list();
    for (const Value& area : lastFirst(getCurrArea()))
        if (area["id"] == id) found.push(area);
    return found.size() > 0 ? found : nullptr;
}

// Paths and points.

Value ZClip::getCurrPaths() const {
    return orNull(ofCurrFrame(mcObj_.opt("pathObject")));
}

Value ZClip::getCurrPathById(const Value& id) const {
    for (const Value& path : lastFirst(getCurrPaths()))
        if (path["id"] == id) return path;
    return nullptr;
}

Value ZClip::getCurrFrameInfo() const {
    return orNull(ofCurrFrame(mcObj_.opt("frameInfo")));
}

Value ZClip::getCurrPositionByName(Key name) const {
    const Value info = getCurrFrameInfo();
    if (const Value position = info.opt("position"); position.isText()) {
        // The parsed position replaces its text in the frame info, so later calls skip the
        // parsing. If parsing fails, the text stays and the answer is null.
        if (!guardQuietly([&] { info.set("position", json::parse(position.view())); })) return nullptr;
    }
    return orNull(info.opt("position").opt(name));
}

// Whether anything moves.

bool ZClip::isMovie() const {
    return totalFrame_ > 1 ||
           std::ranges::any_of(childClips(), [](const auto& clip) { return clip->isMovie(); }) ||
           std::ranges::any_of(children(), isSkeletonClip);
}

bool ZClip::flattenIsMovie() {
    bool moves = totalFrame_ > 1 || std::ranges::any_of(children(), isSkeletonClip);
    // Calls every child even once moves is true, unlike isMovie, because each still subtree must
    // be stopped by its own flatten call.
    for (const auto& clip : childClips()) moves |= clip->flattenIsMovie();
    if (!moves) flatten();
    return moves;
}

}  // namespace quorin
