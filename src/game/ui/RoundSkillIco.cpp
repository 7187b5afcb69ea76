#include "game/ui/RoundSkillIco.h"

#include "runtime/Guard.h"

namespace quorin {

void RoundSkillIco::dispose() {
    notBuilt("RoundSkillIco::dispose");
}

}  // namespace quorin
