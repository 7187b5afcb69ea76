#pragma once

#include <gmock/gmock.h>

#include "game/ui/ZUI.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "support/Near.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {

using testing::ElementsAre;
using testing::IsEmpty;

/// A library with the pictures "dot" (10 by 10) and "plate" (100 by 100), and a record of events.
class UITest : public EngineTest {
public:
    explicit UITest(double width = 1024, double height = 768) : EngineTest(width, height) {
        library.picture("dot", 10, 10, 0xFF0000).picture("plate", 100, 100, 0x00FF00);
    }

    /// A keyframe that shows a picture or clip under an instance name, scaled by (a, d).
    static Value placed(std::string_view libName, std::string_view name, double x = 0, double y = 0,
                        double a = 1, double d = 1) {
        return keyframe(libName, 1, {{"mcName", name}, {"x", x}, {"y", y}, {"a", a}, {"d", d}});
    }
    /// A keyframe with an empty text that grows with what it is given.
    static Value textAt(std::string_view name, double x, double y, double width) {
        const Value text = json::parse(R"({"val": "", "h": 30, "ml": true, "tf": {"size": 20}})");
        text.set("w", width);
        return keyframe("", 1, {{"mcName", name}, {"x", x}, {"y", y}, {"text", text}});
    }
    /// A clip of one frame, with a layer for each keyframe.
    static ClipRecord still(std::initializer_list<Value> keyframes) {
        ClipRecord record;
        for (const Value& item : keyframes) record.layer({item});
        return record;
    }
    static Point middleOf(const Ref<DisplayObject>& display) { return display->getBounds(nullptr).center(); }

    /// Adds those events to `heard`, without the "EVENT_" of their types.
    void listen(const Ref<EventDispatcher>& source, std::initializer_list<Key> types) {
        for (const Key type : types) {
            source->addEventListener(
                type, [this](const Event& event) { heard.push_back(event.type.str().substr(6)); });
        }
    }

    ClipLibrary library;
    std::vector<std::string> heard;
};

}  // namespace quorin::test
