#pragma once

#include "platform/storage/File.h"
#include "platform/time/Timer.h"
#include "runtime/Object.h"

namespace quorin::launcher {

/// The launcher's view of the bookkeeping file, which says what is installed in the cache folder.
class UpdateSaveLogic : public Object {
public:
    static constexpr std::string_view kFileName = "tmpConfig";

    static Ref<UpdateSaveLogic> getInstance();
    static File file();

    /// Until the file has been found it is looked for at every call, since the unpacker brings it.
    Value getObject(Key key);
    /// The file follows shortly after the last change.
    void save(Key key, Value value);
    void saveToFile();
    /// Drops what was read, for the file has been replaced.
    void forget();

private:
    void readUnlessFound();

    Value data_ = Value::record();
    bool isFound_ = false;
    Timer::Id writeTimer_ = 0;
};

}  // namespace quorin::launcher
