#include "tooles/util/Drawings.h"

#include "runtime/Guard.h"

namespace quorin::Util {

Ref<ZShap> getDrawCanvas(const Value&, Ref<ZShap> shape) {
    notBuilt("Util::getDrawCanvas");
    return shape;
}

}  // namespace quorin::Util
