#include "game/hero/persons/RMBasicPerson.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {

namespace {

const auto kClass =
    defineClass<RMBasicPerson, BasicPerson>("com.velkor.quorin.game.hero.persons.RMBasicPerson")
        .factory([](const Value& libObj, std::string_view mcName, const Value& initObj) {
            return make<RMBasicPerson>(libObj, mcName, 1, false, false, initObj);
        });

}  // namespace

void RMBasicPerson::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                              bool isInSkeleton, const Value& initObj) {
    notBuilt("RMBasicPerson::construct");
    BasicPerson::construct(libObj, mcName, scale, delayInit, isInSkeleton, initObj);
}

}  // namespace quorin
