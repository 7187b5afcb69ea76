#pragma once

namespace quorin {

/// The round skill buttons of the fight HUD.
class RoundSkillIco {
public:
    /// Disposes every round skill button.
    static void dispose();
};

}  // namespace quorin
