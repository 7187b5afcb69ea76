#pragma once

#include <vector>

#include "runtime/Object.h"

namespace quorin::Util {

/// The singletons that a restart disposes, oldest first.
extern std::vector<Ref<Object>> instanceManage;

void removeInstanceManage(const Object* instance);

/// The body of such a singleton's `getInstance`: makes it on first use and puts it on the restart list.
/// `instance` is set before `construct` runs, so whatever that calls finds it.
template <class T>
Ref<T> managedInstance(Ref<T>& instance) {
    if (instance) return instance;

    const auto made = instance = Ref<T>::adopt(new T());
    if constexpr (requires { made->construct(); }) made->construct();
    instanceManage.emplace_back(made);
    return made;
}

/// Its counterpart, for the singleton's `dispose`.
template <class T>
void releaseInstance(Ref<T>& instance, const T* self) {
    removeInstanceManage(self);
    if (instance == self) instance = nullptr;
}

}  // namespace quorin::Util
