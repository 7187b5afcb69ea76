#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A skill button that pops up while its skill can be used.
class ZSkillIco : public Sprite {
public:
    static void clearSkillUICatch();
};

}  // namespace quorin
