#include "logic/boot/MainLogic.h"
#include "platform/module/Module.h"
#include "plugins/CoreGameLib.h"
#include "runtime/ClassInfo.h"

namespace quorin {

/// The entry object of the main module, through which the launcher or another host starts it.
class CorePlugin : public Object {
public:
    /// The arguments are those of `MainLogic`.
    Value main(Args arguments) {
        mainLogic_ = ClassInfo::find("com.velkor.quorin.logic.MainLogic")->create(arguments).as<MainLogic>();
        return mainLogic_;
    }
    void filterPlugin(Key name, const Value& plugin) const { mainLogic_->filterPlugin(name, plugin); }
    /// For a host that wants the engine's functions in a table of its own.
    void initPlugin(const Value& pluginObj) const { CoreGameLib::getInstance()->init(nullptr, pluginObj); }
    /// Installs a file, and gives the path at which it was written.
    MaybeText updateVersionLogic(const Ref<Bytes>& bytes, std::string_view fileName) const {
        return CoreGameLib::updateExcel(bytes, fileName);
    }

private:
    Ref<MainLogic> mainLogic_;
};

namespace {

const auto kClass = defineClass<CorePlugin>("CorePlugin")
                        .method("main", &CorePlugin::main)
                        .method("filterPlugin", &CorePlugin::filterPlugin)
                        .method("initPlugin", &CorePlugin::initPlugin)
                        .method("updateVersionLogic", &CorePlugin::updateVersionLogic);

}  // namespace
}  // namespace quorin

QUORIN_MODULE_ROOT(quorin::CorePlugin)
