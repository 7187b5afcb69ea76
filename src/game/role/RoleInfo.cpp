#include "game/role/RoleInfo.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<RoleInfo> RoleInfo::instance;

Ref<RoleInfo> RoleInfo::getInstance() {
    if (!instance) instance = make<RoleInfo>();
    return instance;
}

double RoleInfo::startTime() const {
    notBuilt("RoleInfo::startTime");
    return 0;
}

}  // namespace quorin
