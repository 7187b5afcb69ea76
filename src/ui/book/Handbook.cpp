#include "ui/book/Handbook.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<Handbook> Handbook::instance;

Ref<Handbook> Handbook::getInstance() {
    if (!instance) instance = make<Handbook>();
    return instance;
}

void Handbook::show(const MaybeText&, int) {
    notBuilt("Handbook::show");
}

double Handbook::getExpendFromLV(int) {
    notBuilt("Handbook::getExpendFromLV");
    return kNaN;
}

int Handbook::getLvFromExp(double) {
    notBuilt("Handbook::getLvFromExp");
    return 1;
}

}  // namespace quorin
