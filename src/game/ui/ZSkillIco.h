#pragma once

#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class ZGameSprite;

/// A skill button that pops up while its skill can be used.
class ZSkillIco : public Sprite {
public:
    /// The pop-up buttons on the screen.
    static inline std::vector<Ref<ZSkillIco>> skillUICatch;

    static void clearSkillUICatch();

    /// A button for the record's icon; a tap starts the skill on the fighter.
    void construct(const Value& record, const Ref<ZGameSprite>& fighter);

    /// The skill record.
    Value obj;
};

}  // namespace quorin
