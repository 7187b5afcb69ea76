#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A timeline clip, played from a record of a clip library.
class ZClip : public Sprite {
public:
    static inline bool isAutoSkip = true;
    static std::vector<Ref<ZClip>> memoryDebugCatch();

    Value mcObj() const;
    void pause(bool paused);
    bool isPause() const;
};

}  // namespace quorin
