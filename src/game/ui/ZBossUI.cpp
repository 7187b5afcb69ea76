#include "game/ui/ZBossUI.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ZBossUI> ZBossUI::instance;

Ref<ZBossUI> ZBossUI::getInstance() {
    if (!instance) instance = make<ZBossUI>();
    return instance;
}

void ZBossUI::show(const Value&) {
    notBuilt("ZBossUI::show");
}

}  // namespace quorin
