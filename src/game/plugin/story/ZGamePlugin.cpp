#include "game/plugin/story/ZGamePlugin.h"

#include "platform/module/Module.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

const auto kClass = definePlugin<ZGamePlugin>("game.ZGamePlugin", {.id = "MorvithKetheranChronicleGamePlugin",
                                                                   .version = "0.0.186",
                                                                   .name = "灰谷之誓剧情插件",
                                                                   .needsRestart = true});

}  // namespace

void ZGamePlugin::init(const Value&, const Value& table) {
    pluginObj = table;
    notBuilt("ZGamePlugin::init");
}

}  // namespace quorin

QUORIN_MODULE_ROOT(quorin::ZGamePlugin)
