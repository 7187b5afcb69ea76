#include "logic/update/UpdateVersionLogic.h"

#include "game/debug/DebugUDP.h"

namespace quorin {

Ref<UpdateVersionLogic> UpdateVersionLogic::instance;

Ref<UpdateVersionLogic> UpdateVersionLogic::getInstance() {
    if (!instance) instance = make<UpdateVersionLogic>();
    return instance;
}

void UpdateVersionLogic::construct() {
    DebugUDP::saveFileFun = [](const Ref<Bytes>& bytes, const std::string& path) {
        getInstance()->saveFileFun(bytes, path);
    };
}

}  // namespace quorin
