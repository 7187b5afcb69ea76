#include "logic/guide/GetSkillBookLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void GetSkillBookLogic::construct() {
    notBuilt("GetSkillBookLogic::construct");
}

}  // namespace quorin
