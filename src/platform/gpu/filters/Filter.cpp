#include "platform/gpu/filters/Filter.h"

#include "runtime/ClassInfo.h"

#include <string>

namespace quorin {
namespace {

const auto kClass = defineClass<Filter>("platform.filters.Filter")
                        .field("resolution", &Filter::resolution)
                        .method("dispose", &Filter::dispose);

}  // namespace

Ref<Filter> Filter::create(std::string_view className) {
    const std::string_view shortName = className.substr(className.find_last_of(".:") + 1);
    const auto kind = ClassInfo::find(std::string("platform.filters.").append(shortName));
    return kind && kind->canCreate() ? kind->create().as<Filter>() : nullptr;
}

}  // namespace quorin
