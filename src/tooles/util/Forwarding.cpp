/*
 * Passes each call by name to callPlugin and catches what it throws, so that a failed notice or
 * query doesn't break the caller. The two functions that answer start from a default, an absent
 * value or false, which stands when the call fails.
 */
#include "tooles/util/Forwarding.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

// A function pointer carries no default arguments, so the header's constants for the duration and
// the buttons are named again here.
const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("showTip", showTip, {{}, kTipMs})
                          .staticFunction("zalert", zalert, {{}, kDefaultAlertButtons})
                          .staticFunction("showLoadingLabel", showLoadingLabel)
                          .staticFunction("addFightInfo", addFightInfo)
                          .staticFunction("checkIsHold", checkIsHold);

}  // namespace

void showTip(std::string_view text, double ms, int position) {
    guardQuietly([&] { callPlugin("uiTip", text, ms, position); });
}

void zalert(const Value& content, int type, const Function& clickFun, const Value& cs, const MaybeText& title,
            const Value& parObj) {
    guard("zalertErr:", [&] { callPlugin("zalert", content, type, clickFun, cs, title, parObj); });
}

void showLoadingLabel(std::string_view text) {
    guardQuietly([&] { callPlugin("showLoadingLabel", text); });
}

Value addFightInfo(std::string_view key, const Value& value) {
    Value answer;
    guard("addFightInfoErr:", [&] { answer = callPlugin("addFightInfo", key, value); });
    return answer.isPresent() ? answer : nullptr;
}

bool checkIsHold() {
    bool isHeld = false;
    guardQuietly([&] { isHeld = callPlugin("checkIsHold").truthy(); });
    return isHeld;
}

}  // namespace quorin::Util
