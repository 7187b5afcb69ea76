/*
 * Reports once when it is loaded; after that, each `toText` of the root object raises the shared
 * counter.
 */
#include "SampleCore.h"

#include "platform/module/Module.h"
#include "runtime/Guard.h"

namespace quorin::sample {

// The comma expression makes the call part of initialisation.
[[maybe_unused]] static const bool announced = (report("the sample core runs", Severity::Plain), true);

int visitCore() {
    return ++visits();
}

class CoreRoot : public Object {
public:
    std::string toText() const override { return fmt::format("visit {}", visitCore()); }
};

}  // namespace quorin::sample

QUORIN_MODULE_ROOT(quorin::sample::CoreRoot)
