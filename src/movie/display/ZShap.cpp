#include "movie/display/ZShap.h"

#include "runtime/Guard.h"

namespace quorin {

void ZShap::construct() {
    notBuilt("ZShap::construct");
}

}  // namespace quorin
