/*
 * Draws random numbers, decides chances and picks from lists, with `Random` as the one source. The
 * chance functions come down to `randomProbability`, which works in whole hundredths, and the
 * picking functions to `getRandomObj`.
 */
#include "tooles/util/Chance.h"

#include "runtime/ClassInfo.h"
#include "runtime/Random.h"

namespace quorin::Util {
namespace {

constexpr int kCertain = 100;

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("getRandom", getRandom)
                          .staticFunction("randomProbability", randomProbability)
                          .staticFunction("getChance", getChance)
                          .staticFunction("randomizeArray", randomizeArray)
                          .staticFunction("getRandomObj", getRandomObj)
                          .staticFunction("getRandomStr", getRandomStr);

}  // namespace

double getRandom() {
    return Random::next();
}

bool randomProbability(int num) {
    // The draw is 0 to 99, so 30 wins for 0 to 29. At 0 or below, and at 100 or above, the outcome
    // is fixed and nothing is drawn.
    return num >= kCertain || (num > 0 && Random::below(kCertain) < num);
}

bool getChance(std::string_view chance) {
    if (const size_t sign = chance.find('%'); sign != std::string_view::npos && sign > 0) {
        return randomProbability(toInt(toNumber(chance.substr(0, sign))));
    }
    const double number = toNumber(chance);
    // Up to 1 the number is a fraction, above it a percentage: "0.5" gives 50, "1" gives 100, but
    // "2" gives 2.
    return randomProbability(toInt(number <= 1 ? number * kCertain : number));
}

Value randomizeArray(const Value& myArray) {
    if (const auto list = myArray.as<List>()) {
        auto items = list->snapshot();
        Random::shuffle(items);
        // Written back into the same list, so others who hold it see the new order.
        list->assign(std::move(items));
    }
    return myArray;
}

Value getRandomObj(const Value& arr) {
    return arr.size() > 0 ? arr[Random::below(arr.size())] : Value(nullptr);
}

MaybeText getRandomStr(const Value& arr) {
    const Value item = getRandomObj(arr);
    return item.isText() ? item.maybeText() : std::nullopt;
}

void checkTalkRand(const Value& talkArr) {
    const auto isInGroup = [](const Value& row) { return row.opt("rand") == 1; };
    const Value group = Value::list();
    for (const Value& row : talkArr.items()) {
        if (isInGroup(row)) group.push(row);
    }
    if (group.size() == 0) return;

    // The row is shared with `talkArr`, so the mark set here is what the filter below finds.
    getRandomObj(group).set("randShow", 1);
    const auto rows = talkArr.as<List>();
    auto kept = rows->snapshot();
    std::erase_if(kept, [&](const Value& row) { return isInGroup(row) && row["randShow"] != 1; });
    rows->assign(std::move(kept));
}

}  // namespace quorin::Util
