#pragma once

namespace quorin {

/// The round skill buttons of the fight HUD, and the switch that shows or hides all skill buttons.
class RoundSkillIco {
public:
    /// Whether skill buttons show.
    static bool isShow() { return isShow_; }
    /// Set by a forced hide until a forced show or a scene change.
    static inline bool forceHidden = false;

    /// Refused while a forced hide holds, unless `isForceShow`.
    static void show(bool isForceShow = false);
    static void hidden(bool isForceHidden = false);
    /// Disposes every round skill button.
    static void dispose();

private:
    static inline bool isShow_ = true;
};

}  // namespace quorin
