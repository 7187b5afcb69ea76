#pragma once

#include <initializer_list>
#include <string_view>

#include "runtime/Value.h"

namespace quorin::test {

using Fields = std::initializer_list<Field>;

/// A keyframe that shows a link name for that many frames; with no name, an empty one.
/// `more` are further keys of a stored item, such as {"x", 10}, {"mx", -2} or {"mcName", "close_btn"}.
Value keyframe(std::string_view libName, int frames = 1, Fields more = {});

/// Writes a clip record in its stored form, which the first clip to show it expands.
///
///     const Value lib = ClipLibrary().picture("body").clip("root", ClipRecord(4)
///                           .layer({keyframe("body", 4, {{"mx", -10}})})
///                           .label("走", 0, 4)
///                           .at("areaObject", 2, Value::list({area})));
class ClipRecord {
public:
    explicit ClipRecord(int totalFrame = 1, double frameTime = 40);

    /// Above the layers before it.
    ClipRecord& layer(std::initializer_list<Value> keyframes);
    /// `end` is the frame after its last.
    ClipRecord& label(Key name, int begin, int end, Fields more = {});
    /// An entry of one of the maps by frame, such as "areaObject", "effects", "soundObj" or "scriptObj2".
    ClipRecord& at(Key map, int frame, const Value& entry);
    ClipRecord& set(Key key, const Value& value);

    operator Value() const { return record_; }

private:
    Value record_;
};

/// Writes a library as it is once loaded, with plain pictures. Clips take it as it is, without the asset
/// manager.
class ClipLibrary {
public:
    explicit ClipLibrary(std::string_view fileName = "test");

    ClipLibrary& picture(Key name, double width = 10, double height = 10, uint32_t color = 0xFFFFFF);
    ClipLibrary& clip(Key name, const Value& record);
    ClipLibrary& set(Key key, const Value& value);

    operator Value() const { return library_; }

private:
    Value library_;
};

}  // namespace quorin::test
