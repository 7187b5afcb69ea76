#include "game/ui/ZContralView.h"

#include "runtime/Guard.h"

namespace quorin {

void ZContralView::addContralTypeModifyListener(const Function&) {
    notBuilt("ZContralView::addContralTypeModifyListener");
}

void ZContralView::removeContralTypeModifyListener(const Function&) {
    notBuilt("ZContralView::removeContralTypeModifyListener");
}

int ZContralView::contralType() {
    notBuilt("ZContralView::contralType");
    return {};
}

}  // namespace quorin
