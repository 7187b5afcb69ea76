#include "logic/debug/QRCodeSearch.h"

#include "runtime/Guard.h"

namespace quorin {

void QRCodeSearch::show(const Function&) {
    notBuilt("QRCodeSearch::show");
}

}  // namespace quorin
