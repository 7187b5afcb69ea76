#include "main/ZHitNumLogic.h"

#include "platform/module/Module.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

const auto kClass = definePlugin<ZHitNumLogic>(
    "main.ZHitNumLogic",
    {.id = "ZHitNumPlugin", .version = "0.0.23", .name = "灰谷之誓打击数值逻辑", .needsRestart = true});

}  // namespace

void ZHitNumLogic::init(const Value&, const Value& table) {
    pluginObj = table;
    notBuilt("ZHitNumLogic::init");
}

}  // namespace quorin

QUORIN_MODULE_ROOT(quorin::ZHitNumLogic)
