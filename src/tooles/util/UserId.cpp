/*
 * Settles the id by which the player is known and tests it against the designers' list of
 * prefixes. The store's key comes first, then the device id saved earlier; if both are blank, a
 * new id is made and saved, so later calls find the same one.
 */
#include "tooles/util/UserId.h"

#include <algorithm>

#include "platform/time/Clock.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

constexpr Key kDeviceIdKey = "userID";
constexpr int kDeviceIdChances = 1000;

/// Read when the designers' entry is first there, and kept for the run.
std::optional<std::vector<std::string>> superPrefixes;

bool isBlank(std::string_view id) {
    return text::trimmedView(id).empty();
}

}  // namespace

std::string getUserID() {
    const auto store = SaveLogic::getInstance();
    if (!isBlank(store->getKey())) return store->getKey();

    std::string id = store->getObject(kDeviceIdKey).str();
    if (isBlank(id)) {
        // Gives, for example, "a_427_1700000000000". The random part, 0 to 999, makes it unlikely
        // that two devices starting in the same millisecond share an id.
        id = fmt::format("a_{}_{}", Random::below(kDeviceIdChances), toInt64(Clock::date()));
        store->saveObject(kDeviceIdKey, id);
    }
    return id;
}

bool isSuperID() {
    const std::string id = getUserID();
    // Until the entry is present, each call looks again and answers false; afterwards the list is
    // not read anew. "a_1|b" matches ids that begin with "a_1", including "a_12_…", or with "b".
    if (const Value listed = staticObj["超级用户"]; !superPrefixes && listed.isPresent()) {
        superPrefixes = text::split(listed.toText(), "|");
        // An empty prefix would match every player.
        std::erase(*superPrefixes, "");
    }
    const auto matches = [&](const std::string& prefix) { return id.starts_with(prefix); };
    return superPrefixes && std::ranges::any_of(*superPrefixes, matches);
}

}  // namespace quorin::Util
