#pragma once

#include <vector>

#include "game/ui/ZUI.h"

namespace quorin {

class TouchEvent;
class Tween;
class ZGameSprite;
class ZQuadSection;

/// A free-standing skill icon, drawn from the skill's own screen clip, that pops up while the fighter's
/// action offers the skill. A touch on any of them clears them all and starts its skill.
class ZSkillIco : public ZUI {
public:
    /// The pop-up icons on the screen.
    static inline std::vector<Ref<ZSkillIco>> skillUICatch;

    static void clearSkillUICatch();

    /// An icon for the record's icon clip; the clip needs a child "ico_btn_弹动_mc".
    void construct(const Value& record, const Ref<ZGameSprite>& fighter);
    void dispose() override;

    bool isCooling() const { return static_cast<bool>(sweepTween_); }

private:
    void touchHandle(const TouchEvent& event);
    void sweepEnd();
    void playReadyEffect();

    Ref<ZGameSprite> bp_;
    Ref<DisplayObject> zm_;
    Ref<ZQuadSection> sweep_;
    Ref<Tween> sweepTween_;
};

}  // namespace quorin
