#pragma once

#include "runtime/Object.h"

namespace quorin {

class LocalStore;

/// The device store: values that belong to the installation rather than to a player. The launcher opens the
/// same store. Every change is flushed at once, and a flush that fails throws.
class SaveGlobalLogic : public Object {
public:
    static Ref<SaveGlobalLogic> getInstance();

    SaveGlobalLogic();

    /// An absent value deletes the key.
    void saveObject(Key key, const Value& value);
    /// Null when there is none.
    Value getObject(Key key) const;
    /// Deletes every key.
    void logout();

private:
    Ref<LocalStore> store_;
};

}  // namespace quorin
