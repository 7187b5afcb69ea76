#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The core library: it publishes the engine's own functions in the shared function table, where plugins and
/// designer data find them by name, and installs the hooks through which the lower layers reach the rules.
class CoreGameLib : public Object {
public:
    static Ref<CoreGameLib> instance;
    static Ref<CoreGameLib> getInstance();

    /// A few keys always go into `Util::pluginObj`, whatever `table` is.
    void init(const Value& lang, const Value& table);

    /// It serves for the whole run.
    void dispose() override {}

    /// Installs a file, and gives the path at which it was written.
    static MaybeText updateExcel(const Ref<Bytes>& bytes, std::string_view fileName,
                                 const MaybeText& key = {});

    /// The table of the last `init`.
    Value pluginObj;

private:
    void bindEngine() const;
    void bindStages() const;
    void bindFeatures() const;
    void bindOwnFunctions() const;
    static void bindShared();
};

}  // namespace quorin
