#include "update/SaveLogic.h"

#include "platform/storage/LocalStore.h"
#include "runtime/Guard.h"

namespace quorin::launcher {
namespace {

/// A store that cannot be read or written must not keep the game from starting.
template <class Work>
void withStore(Work work) {
    guard("gameSaveErr:", [&] { work(*LocalStore::open("gameSave")); });
}

}  // namespace

void SaveLogic::saveObject(Key key, const Value& value) {
    trace(fmt::format("{}{}", value.isAbsent() ? "本地删除(key):" : "本地保存(key):", key));
    withStore([&](LocalStore& store) {
        if (value.isAbsent()) {
            store.remove(key);
        } else {
            store.set(key, value);
        }
        store.flush();
    });
}

Value SaveLogic::getObject(Key key) {
    Value value;
    withStore([&](LocalStore& store) { value = store.get(key); });
    return value;
}

void SaveLogic::logout() {
    withStore([](LocalStore& store) {
        store.clear();
        store.flush();
    });
}

}  // namespace quorin::launcher
