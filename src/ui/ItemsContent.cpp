#include "ui/ItemsContent.h"

#include "runtime/Guard.h"

namespace quorin {

void ItemsContent::construct(const Value&, const Value&, int, int, bool, const Value&) {
    ZScrollPanel::construct();
    notBuilt("ItemsContent::construct");
}

}  // namespace quorin
