#pragma once

#include "platform/storage/File.h"
#include "runtime/Object.h"

namespace quorin {

/// The bookkeeping file "tmpConfig" of the cache folder: which resource version is installed, and which files
/// came from where. It is read once, and rewritten whole.
class SaveLogicToTmp : public Object {
public:
    static Ref<SaveLogicToTmp> instance;
    static Ref<SaveLogicToTmp> getInstance();

    /// Also sets the hooks `Util::saveTmpLogic` and `Util::readTmpLogic`.
    void construct();

    /// The value itself, not a copy; null when there is none.
    Value getObject(Key key) const;
    /// The file is written shortly after the last of a burst of saves.
    void save(Key key, const Value& value);
    /// Writes it now.
    void saveToFile();
    /// Writes it now if a save is still waiting.
    void flush();

private:
    File file_;
    Value table_ = Value::record();
    int writeTimer_ = 0;
};

}  // namespace quorin
