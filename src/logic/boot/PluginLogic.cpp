/*
 * Finds plugin modules in two folders, initialises them against `Util::pluginObj`, and only then
 * lets the boot go on through `pluginFin`. `start` does the loading half once: entries already in
 * `fileObject` come first, then the folder of updates, then the application's own folder, and a
 * name that is already present is not loaded again, so the earlier source wins. A module that
 * fails to load lands in `downloads_`. A queue that is not empty turns `start` into a chain of
 * downloads that ends with a message and the exit of the game, not with the callback.
 */
#include "logic/boot/PluginLogic.h"

#include <algorithm>

#include "logic/boot/MainLogic.h"
#include "logic/update/Download.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/module/Module.h"
#include "platform/storage/Folders.h"
#include "plugins/InterfacePlugin.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr std::string_view kUpdatedPlugins = "res/plugins/";

void tellAndQuit(const std::string& text) {
    ZAlert::show(text, ZAlert::OK, [] { Util::exit(); });
}

}  // namespace

Ref<PluginLogic> PluginLogic::getInstance() {
    static const auto instance = make<PluginLogic>();
    return instance;
}

void PluginLogic::start(const Function& pluginFin, const Value& cs) {
    // The option is tested first, so a run with `noLoadPlugin` leaves `isLoaded_` false and goes
    // straight to the callback. The exchange raises the flag before any loading begins.
    if (!MainLogic::option("noLoadPlugin") && !std::exchange(isLoaded_, true)) {
        for (const auto& [name, linked] : fileObject.entries()) initPlugin(name, linked);
        readPluginList();
        startLoadPlugins(File(Util::tmpDirectoryPath).child(kUpdatedPlugins));
        startLoadPlugins(File(Folders::application()).child("res/gameplugins"));
        // The game does not go on without one of its plugins.
        if (!downloads_.empty()) return downloadObj();

        // `pluginInit` waits for this second pass because by now `init` has run for the plugins
        // that loaded, so what they published in `Util::pluginObj` is there to use.
        for (const Value& plugin : fileObject.items()) {
            if (plugin.has("pluginInit")) guard("pluginInitErr:", plugin["pluginInit"]);
        }
    }
    guard("pluginFinErr:", [&] { pluginFin(cs); });
}

void PluginLogic::readPluginList() {
    const std::string path = Util::tablePath(PinYinUtil::toPinyin("插件加载配置") + ".jobj");
    const Value rows = ZAssetManager::getInstance()->readJson(path).opt("Sheet1");
    if (!rows) return;

    // Filling the optional, even before a row is read, switches on the filter in
    // `startLoadPlugins`. A missing sheet has returned above and leaves every name admitted.
    pluginList_.emplace();
    for (const Value& row : rows.items()) pluginList_->push_back(text::toLower(row.opt("name").str()));
}

void PluginLogic::startLoadPlugins(const File& folder) {
    const std::vector<File> files = folder.list();
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        const std::string name = file->name();
        const bool isListed = !pluginList_ || std::ranges::count(*pluginList_, text::toLower(name)) > 0;
        if (!fileObject.has(name) && name.ends_with(Module::kExtension) && isListed) load(*file);
    }
}

void PluginLogic::load(const File& file) {
    const std::string name = file.name();
    Log::debug("正在加载插件:" + file.nativePath());
    // Even a file that is refused hides the application's own.
    fileObject.set(name, 1);

    Ref<Object> root;
    // Only a module that fails to load is queued for download. One that loads but yields no root
    // is neither queued nor initialised, and its entry keeps the placeholder 1.
    if (!guard(fmt::format("加载插件:{}失败:", name), [&] { root = Module::loadFile(file).createRoot(); })) {
        downloads_.push_back(name);
    } else if (root) {
        fileObject.set(name, root);
        initPlugin(name, root);
    }
}

void PluginLogic::initPlugin(Key name, const Value& plugin) {
    if (!guard(fmt::format("插件{}初始化失败:", name), [&] { plugin["init"](nullptr, Util::pluginObj); })) {
        // Taking the entry out frees the name, so a file of that name in a folder scanned later
        // can still load. The failure is not queued for download.
        fileObject.remove(name);
    }
}

bool PluginLogic::loginFin() const {
    bool isAnyTrue = false;
    // The `|=` does not short-circuit, so the plugins after the first true answer are asked as
    // well.
    for (const Value& plugin : fileObject.items()) {
        if (auto* const asked = plugin.peek<InterfacePlugin>())
            guard("loginFinErr:", [&] { isAnyTrue |= asked->loginFin(); });
    }
    return isAnyTrue;
}

void PluginLogic::downloadObj() {
    const std::string& name = downloads_.front();
    Download::start(Download::addressOf(std::string(kUpdatedPlugins) + name), name,
                    [self = Ref(this)](HttpResponse& response) { self->downloadRet(response); });
}

void PluginLogic::downloadRet(HttpResponse& response) {
    // A copy, because `pop_front` below destroys the queued string while the closing message still
    // needs it.
    const std::string name = downloads_.front();
    const std::string path = std::string(kUpdatedPlugins) + name;
    const bool isInstalled =
        response.ok() && guardQuietly([&] {
            UpdateVersionLogic::getInstance()->saveFileFun(make<Bytes>(std::move(response.body)), path,
                                                           UpdateVersionLogic::kNoRecord);
        });
    if (!isInstalled) {
        // Were the refused copy kept, the game could never start again without the server's help.
        UpdateVersionLogic::getInstance()->forgetFile(path);
        tellAndQuit(fmt::format("下载插件:“{}”异常，请重启游戏重试", name));
        return;
    }

    downloads_.pop_front();
    // One file is fetched at a time. With two names queued, the first reply removes its own and
    // starts the second, and the message after that names the second.
    if (!downloads_.empty()) return downloadObj();
    tellAndQuit(fmt::format("插件:“{}”加载异常，已重新下载，请重启游戏尝试", name));
}

}  // namespace quorin
