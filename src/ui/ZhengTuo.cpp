#include "ui/ZhengTuo.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<ZhengTuo> ZhengTuo::getInstance() {
    return Util::managedInstance(instance);
}

void ZhengTuo::show(const Ref<ZGameSprite>& /*fighter*/, int /*clickFinNum*/) {
    notBuilt("ZhengTuo::show");
}

void ZhengTuo::hidden() {
    notBuilt("ZhengTuo::hidden");
}

void ZhengTuo::dispose() {
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
