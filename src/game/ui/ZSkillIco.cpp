#include "game/ui/ZSkillIco.h"

#include "runtime/Guard.h"

namespace quorin {

void ZSkillIco::clearSkillUICatch() {
    notBuilt("ZSkillIco::clearSkillUICatch");
}

void ZSkillIco::construct(const Value& record, const Ref<ZGameSprite>& /*fighter*/) {
    notBuilt("ZSkillIco::construct");
    obj = record;
}

}  // namespace quorin
