/*
 * Builds clip records and libraries through chained calls. ClipRecord gathers layers, labels and
 * maps by frame, and ClipLibrary files such records under "mcObjs" and their pictures under "ts".
 * Copies of a Value share one record, so a converted value still sees later changes made through
 * its builder.
 */
#include "support/engine/Clips.h"

#include "platform/gpu/Texture.h"

namespace quorin::test {
namespace {

// Writes through to the shared record, so callers may ignore the result. A key that is already
// there is overwritten.
Value with(const Value& record, Fields more) {
    for (const Field& field : more) record.set(field.key, field.value);
    return record;
}

// Creates the map on first use. The returned Value refers to the map inside `owner`, so setting a
// key on it changes the owner.
Value mapOf(const Value& owner, Key key) {
    if (owner[key].isAbsent()) owner.set(key, Value::record());
    return owner[key];
}

}  // namespace

Value keyframe(std::string_view libName, int frames, Fields more) {
    // Counts the frames after the first: a keyframe of 4 frames stores 3.
    const Value item = Value::record({{"frameNum", frames - 1}});
    if (!libName.empty()) with(item, {{"libName", libName}, {"x", 0}, {"y", 0}});
    // An item without a link name holds only if it spells out that nothing changes.
    with(item, {{"ma", 0}, {"mb", 0}, {"mc", 0}, {"md", 0}, {"mx", 0}, {"my", 0}, {"mal", 0}});
    // The caller's fields go in last, so that {"x", 10} or {"mx", -2} replaces the zero set above.
    return with(item, more);
}

ClipRecord::ClipRecord(int totalFrame, double frameTime)
    : record_(
          Value::record({{"totalFrame", totalFrame}, {"frameTime", frameTime}, {"layers", Value::list()}})) {}

ClipRecord& ClipRecord::layer(std::initializer_list<Value> keyframes) {
    // Each call adds one list of keyframes at the end, and that order decides which layer is on
    // top.
    record_["layers"].push(Value::list(keyframes));
    return *this;
}

ClipRecord& ClipRecord::label(Key name, int begin, int end, Fields more) {
    mapOf(record_, "frameLabels").set(name, with(Value::record({{"begin", begin}, {"end", end}}), more));
    return *this;
}

ClipRecord& ClipRecord::at(Key map, int frame, const Value& entry) {
    mapOf(record_, map).put(frame, entry);
    return *this;
}

ClipRecord& ClipRecord::set(Key key, const Value& value) {
    record_.set(key, value);
    return *this;
}

ClipLibrary::ClipLibrary(std::string_view fileName)
    : library_(Value::record(
          {{"fileName", fileName}, {"scale", 1}, {"mcObjs", Value::record()}, {"ts", Value::record()}})) {}

ClipLibrary& ClipLibrary::picture(Key name, double width, double height, uint32_t color) {
    const auto texture = Texture::fromColor(width, height, color);
    // Both texture keys hold the same texture, and the rectangle covers all of it.
    library_["ts"].set(
        name, Value::record({{"t", texture}, {"src_t", texture}, {"rect", Rect{0, 0, width, height}}}));
    return *this;
}

ClipLibrary& ClipLibrary::clip(Key name, const Value& record) {
    library_["mcObjs"].set(name, record);
    return *this;
}

ClipLibrary& ClipLibrary::set(Key key, const Value& value) {
    library_.set(key, value);
    return *this;
}

}  // namespace quorin::test
