#include "logic/debug/DebugCheckLen.h"

#include "runtime/Guard.h"

namespace quorin {

void DebugCheckLen::construct() {
    name = "测距工具";
    notBuilt("DebugCheckLen::construct");
}

double DebugCheckLen::width() const {
    notBuilt("DebugCheckLen::width");
    return 0;
}

void DebugCheckLen::setWidth(double) {
    notBuilt("DebugCheckLen::setWidth");
}

}  // namespace quorin
