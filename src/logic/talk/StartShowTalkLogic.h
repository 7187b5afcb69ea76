#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Plays the lines of one talk entry, one after another, and carries out the jump targets of talks, options
/// and stories.
class StartShowTalkLogic : public Object {
public:
    /// Carries out a jump target. Gives null when it is done, or the target split at ":" (key, value) when
    /// the caller must open an option list itself.
    static Value checkGotoID(const Value& id, const Function& nextFun,
                             const Function& closeContinueSelect = {}, const Value& missionObj = {});
};

}  // namespace quorin
