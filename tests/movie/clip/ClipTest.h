#pragma once

#include <gmock/gmock.h>

#include "movie/clip/ZClip.h"
#include "platform/time/Clock.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {

/// A library with the pictures "a", "b" and "c", and a record of the events that clips raise.
class ClipTest : public EngineTest {
public:
    ClipTest() {
        library.picture("a", 10, 10, 0xFF0000).picture("b", 20, 20, 0x00FF00).picture("c", 30, 30, 0x0000FF);
    }

    /// Files the record as "root" and makes a clip of it.
    Ref<ZClip> clipOf(const Value& record, const ClipOptions& options = {}) {
        return make<ZClip>(library.clip("root", record), "", options);
    }

    /// Adds those events to `heard`, as "type" or, where the datum is a text, "type:text".
    void listen(const Ref<ZClip>& clip, std::initializer_list<Key> types) {
        for (const Key type : types) {
            clip->addEventListener(type, [this](const Event& event) {
                heard.push_back(event.type.str() + (event.data.isText() ? ":" + event.data.str() : ""));
            });
        }
    }

    /// Lets time pass until the clip has finished `count` more frames, and gives those frames.
    static std::vector<int> nextFrames(const Ref<ZClip>& clip, size_t count) {
        std::vector<int> frames;
        const Function note = [&] { frames.push_back(clip->currentFrame()); };
        clip->addEventListener(ZClip::EVENT_ENTER_FRAME, note);
        (void)advanceUntil([&] { return frames.size() >= count; }, 2000);
        clip->removeEventListener(ZClip::EVENT_ENTER_FRAME, note);
        return frames;
    }

    ClipLibrary library;
    std::vector<std::string> heard;
};

}  // namespace quorin::test
