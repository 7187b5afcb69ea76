#include "logic/service/MagicRenascence.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<MagicRenascence> MagicRenascence::instance;

Ref<MagicRenascence> MagicRenascence::getInstance() {
    if (!instance) instance = make<MagicRenascence>();
    return instance;
}

void MagicRenascence::construct() {
    notBuilt("MagicRenascence::construct");
}

}  // namespace quorin
