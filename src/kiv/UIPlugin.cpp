#include "kiv/UIPlugin.h"

#include "platform/module/Module.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

const auto kClass =
    definePlugin<UIPlugin>(
        "kiv.UIPlugin",
        {.id = "kivkiv", .version = "0.0.113", .name = "UI插件", .tip = "凯瑟兰战记游戏的UI逻辑"})
        .method("pluginInit", &UIPlugin::pluginInit);

}  // namespace

void UIPlugin::init(const Value&, const Value& table) {
    pluginObj = table;
    notBuilt("UIPlugin::init");
}

void UIPlugin::pluginInit() {
    notBuilt("UIPlugin::pluginInit");
}

}  // namespace quorin

QUORIN_MODULE_ROOT(quorin::UIPlugin)
