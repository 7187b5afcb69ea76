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

Ref<Filter> Filter::clone() {
    const auto copy = classInfo()->createAs<Filter>();
    copy->copyValuesFrom(*this);
    return copy;
}

void Filter::copyValuesFrom(Filter& other) {
    for (const Member* theirs : ClassInfo::membersOf(other)) {
        const Member* ours = findMember(theirs->name);
        if (ours && ours->set) ours->write(*this, theirs->read(other));
    }
}

}  // namespace quorin
