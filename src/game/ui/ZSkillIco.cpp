#include "game/ui/ZSkillIco.h"

#include "runtime/Guard.h"

namespace quorin {

void ZSkillIco::clearSkillUICatch() {
    notBuilt("ZSkillIco::clearSkillUICatch");
}

}  // namespace quorin
