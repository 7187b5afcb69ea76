/*
 * Passes each change straight to one LocalStore and flushes it before returning, with no batch or
 * timer between; the callers of getInstance share a single object and so a single open store.
 */
#include "tooles/store/SaveGlobalLogic.h"

#include "platform/storage/LocalStore.h"
#include "runtime/Guard.h"

namespace quorin {

Ref<SaveGlobalLogic> SaveGlobalLogic::getInstance() {
    static const auto instance = make<SaveGlobalLogic>();
    return instance;
}

SaveGlobalLogic::SaveGlobalLogic() : store_(LocalStore::open("gameSave")) {}

void SaveGlobalLogic::saveObject(Key key, const Value& value) {
    if (value.isAbsent()) {
        trace(fmt::format("本地删除(key):{}", key));
        store_->remove(key);
    } else {
        trace(fmt::format("本地保存(key):{}", key));
        store_->set(key, value);
    }
    store_->flush();
}

Value SaveGlobalLogic::getObject(Key key) const {
    // A missing key is caught here, before `get` is asked.
    return store_->data().has(key) ? store_->get(key) : nullptr;
}

void SaveGlobalLogic::logout() {
    store_->clear();
    store_->flush();
}

}  // namespace quorin
