#include "tooles/debug/DebugWindow.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<DebugWindow> DebugWindow::instance;

Ref<DebugWindow> DebugWindow::getInstance() {
    if (!instance) instance = make<DebugWindow>();
    return instance;
}

void DebugWindow::show() {
    notBuilt("DebugWindow::show");
}

void DebugWindow::flush(double) {
    notBuilt("DebugWindow::flush");
}

}  // namespace quorin
