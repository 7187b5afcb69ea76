#include "logic/session/SaveTimeLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<SaveTimeLogic> SaveTimeLogic::instance;

void SaveTimeLogic::advanceTime(double) {
    notBuilt("SaveTimeLogic::advanceTime");
}

void SaveTimeLogic::save() {
    notBuilt("SaveTimeLogic::save");
}

}  // namespace quorin
