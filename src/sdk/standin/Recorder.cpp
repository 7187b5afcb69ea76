#include "sdk/standin/Recorder.h"

#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"

namespace quorin::launcher {
namespace {

constexpr size_t kMostCallsKept = 1000;

std::vector<std::string> noted;

bool listComponents() {
    for (const std::string_view component :
         {Recorder::kAnalytics, Recorder::kAccount, Recorder::kMission, Recorder::kItem,
          Recorder::kVirtualCurrency, Recorder::kVibration}) {
        defineStatics(component).factory([component] { return make<Recorder>(component); });
    }
    return true;
}

[[maybe_unused]] const bool kAreListed = listComponents();

}  // namespace

const std::vector<std::string>& Recorder::calls() {
    return noted;
}

void Recorder::note(std::string_view component, Key operation, Args arguments) {
    if (noted.size() == kMostCallsKept) noted.erase(noted.begin());
    const Value list = std::vector<Value>(arguments.begin(), arguments.end());
    noted.push_back(fmt::format("{}.{}{}", component, operation, json::stringify(list)));
}

Value Recorder::getMember(Key name) {
    return Function([self = Ref(this), operation = Text::of(name)](Args arguments) {
        note(self->component_, operation, arguments);
        return self;
    });
}

}  // namespace quorin::launcher
