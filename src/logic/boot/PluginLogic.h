#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/File.h"
#include "runtime/Object.h"

namespace quorin {

struct HttpResponse;

/// Loads the plugin modules, once in a run, and has each publish its functions in `Util::pluginObj`.
///
/// A plugin is the root object of a signed module. It has `init(lang, pluginObj)`, and may have
/// `pluginInit()`, which is called when all are in. One that is refused is fetched again, and the player
/// asked to restart.
class PluginLogic : public Object {
public:
    static Ref<PluginLogic> getInstance();

    /// Calls `pluginFin(cs)` when the plugins are in; at once, if that was asked before.
    void start(const Function& pluginFin, const Value& cs = nullptr);
    /// Asks every `InterfacePlugin`; true when any of them says so.
    bool loginFin() const;
    /// Plugins stay for the whole run.
    void disposePlugin(std::string_view /*pluginName*/) {}

    /// File name to plugin object.
    const Value fileObject = Value::record();

private:
    void readPluginList();
    void startLoadPlugins(const File& folder);
    void load(const File& file);
    void initPlugin(Key name, const Value& plugin);

    void downloadObj();
    void downloadRet(HttpResponse& response);

    bool isLoaded_ = false;
    /// The names that may load, in lower case; without the table, any.
    std::optional<std::vector<std::string>> pluginList_;
    /// The names of the refused files; the first is being downloaded.
    std::deque<std::string> downloads_;
};

}  // namespace quorin
