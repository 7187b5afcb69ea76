/*
 * Holds the restart list; removing an instance that is not on it, as during disposeManagers, does
 * nothing.
 */
#include "tooles/util/Instances.h"

#include <algorithm>

namespace quorin::Util {

std::vector<Ref<Object>> instanceManage;

void removeInstanceManage(const Object* instance) {
    const auto found = std::find(instanceManage.begin(), instanceManage.end(), instance);
    if (found != instanceManage.end()) instanceManage.erase(found);
}

}  // namespace quorin::Util
