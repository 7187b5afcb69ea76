/*
 * Finds, creates and copies filters through the class registry, so that a new kind needs no code
 * here. A clone starts with its class's defaults and then takes over the listed values.
 */
#include "platform/gpu/filters/Filter.h"

#include "runtime/ClassInfo.h"

#include <string>

namespace quorin {
namespace {

const auto kClass = defineClass<Filter>("platform.filters.Filter")
                        .field("resolution", &Filter::resolution)
                        .method("dispose", &Filter::dispose);

}  // namespace

std::string Filter::qualifiedName(std::string_view className) {
    // With no separator the search gives npos, and adding 1 wraps it to 0, which keeps the whole
    // name.
    return std::string("platform.filters.").append(className.substr(className.find_last_of(".:") + 1));
}

Ref<Filter> Filter::create(std::string_view className) {
    const auto kind = ClassInfo::find(qualifiedName(className));
    return kind && kind->canCreate() ? kind->create().as<Filter>() : nullptr;
}

Ref<Filter> Filter::clone() {
    const auto copy = classInfo()->createAs<Filter>();
    copy->copyValuesFrom(*this);
    return copy;
}

void Filter::copyValuesFrom(Filter& other) {
    for (const Member* theirs : ClassInfo::membersOf(other)) {
        const Member* ours = findMember(theirs->name);
        // Members without a setter, such as a chain's numFilters, are passed over.
        if (ours && ours->set) ours->write(*this, theirs->read(other));
    }
}

}  // namespace quorin
