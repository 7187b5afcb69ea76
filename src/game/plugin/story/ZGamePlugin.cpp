#include "game/plugin/story/ZGamePlugin.h"

#include "game/plugin/story/manager/StoryManager.h"
#include "platform/display/Image.h"
#include "platform/module/Module.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"

// The plugin's entry: its identity, the published story functions and the registry of managers.

namespace quorin {
namespace {

const auto kClass =
    definePlugin<ZGamePlugin>(ZGamePlugin::kQualifiedName, {.id = "MorvithKetheranChronicleGamePlugin",
                                                            .version = "0.0.186",
                                                            .name = "灰谷之誓剧情插件",
                                                            .needsRestart = true});

}  // namespace

Ref<ZGamePlugin> ZGamePlugin::instance;

void ZGamePlugin::init(const Value&, const Value& table) {
    pluginObj = table;
    notBuilt("ZGamePlugin::init");
}

Ref<Image> ZGamePlugin::getIco() {
    notBuilt("ZGamePlugin::getIco");
    return ico_;
}

void ZGamePlugin::dispose() {
    notBuilt("ZGamePlugin::dispose");
    Object::dispose();
}

Ref<StoryManager> ZGamePlugin::storyInit(const Value&, const Value&) {
    notBuilt("ZGamePlugin::storyInit");
    return nullptr;
}

void ZGamePlugin::storyStart(const Value&, const Function&, const Value&) {
    notBuilt("ZGamePlugin::storyStart");
}

void ZGamePlugin::storyDispose(const Value&) {
    notBuilt("ZGamePlugin::storyDispose");
}

void ZGamePlugin::skip(const Value&) {
    notBuilt("ZGamePlugin::skip");
}

}  // namespace quorin

QUORIN_MODULE_ROOT(quorin::ZGamePlugin)
