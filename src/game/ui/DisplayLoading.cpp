#include "game/ui/DisplayLoading.h"

#include "runtime/Guard.h"

namespace quorin {

void DisplayLoading::showXML(const Ref<Xml>&, const MaybeText&) {
    notBuilt("DisplayLoading::showXML");
}

}  // namespace quorin
