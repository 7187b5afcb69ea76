#include "game/text/ZTextField.h"

#include "runtime/Guard.h"

namespace quorin {

void ZTextField::construct(const Value&, double, double, double, bool, std::string_view, RasterFilters,
                           double, double, bool, const Value&) {
    notBuilt("ZTextField::construct");
}

const std::string& ZTextField::text() const {
    notBuilt("ZTextField::text");
    return name;
}

void ZTextField::setText(const Value&) {
    notBuilt("ZTextField::setText");
}

}  // namespace quorin
