/*
 * Turns keys and figures from designer data into what the game shows. Element, job and quality
 * keys are looked up in small fixed tables through shownFor, each with its own fallback. Star
 * costs are read from staticObj on each call, and a difficulty of 0 is replaced by the shared one.
 * getPersonHeight keeps its result in the clip record it was given, and numberToArr has
 * appendPortions cut each share into the sizes of checkNumArr.
 */
#include "tooles/util/GameData.h"

#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

struct Pair {
    std::string_view id;
    std::string_view shown;
};

constexpr Pair kElements[] = {{"fir", "炎"}, {"col", "冰"}, {"poi", "毒"}, {"lig", "雷"}, {"bld", "血"}};
constexpr Pair kJobs[] = {{"1", "战士"}, {"2", "刺客"}, {"3", "法师"}};
constexpr Pair kQualityColors[] = {{"2", "9AF083"}, {"3", "6CD3D3"}, {"4", "DA6DD5"}, {"5", "E3CD48"}};
// The position is the star level: getStarByNum counts along this order, and recruitStones takes
// the first entry.
constexpr Key kStarCosts[] = {"星级1", "星级2", "星级3", "星级4", "星级5"};
/// The kinds of area that tell a figure's height, the better one first.
constexpr int kStatureAreaTypes[] = {3, 1};
constexpr uint32_t kRedBlood = 0xFF0000;

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("getdifficultName", getdifficultName)
                          .staticFunction("getDifficultScale", getDifficultScale)
                          .staticFunction("getStarByNum", getStarByNum)
                          .staticFunction("formatDamTypeName", formatDamTypeName)
                          .staticFunction("getJobName", getJobName)
                          .staticFunction("getNameByJobID", getNameByJobID)
                          .staticFunction("getQualityColor", getQualityColor)
                          .staticFunction("getBloodColor", getBloodColor)
                          .staticFunction("getPersonHeight", getPersonHeight)
                          .staticFunction("formatShowNum", formatShowNum);

std::string shownFor(std::span<const Pair> table, std::string_view id, std::string_view otherwise) {
    const auto found = std::ranges::find(table, id, &Pair::id);
    return std::string(found == table.end() ? otherwise : found->shown);
}

// Type 3 is sought through the whole list before type 1, from the end each time, so areas of types
// 1, 3, 3, 1 give index 2.
Value statureArea(const Value& areas) {
    for (const int areaType : kStatureAreaTypes) {
        for (int i = areas.size() - 1; i >= 0; --i) {
            if (areas[i]["areaType"] == areaType) return areas[i];
        }
    }
    return {};
}

void appendPortions(std::vector<int>& portions, int amount) {
    for (auto step = checkNumArr.rbegin(); step != checkNumArr.rend(); ++step) {
        // Only a size strictly below what is left is used, so 100 becomes 80, 10, 10, while an
        // amount of 10 is left whole for the last line.
        if (*step >= amount) continue;
        portions.insert(portions.end(), amount / *step, *step);
        amount %= *step;
    }
    if (amount != 0) portions.push_back(amount);
}

}  // namespace

std::string getdifficultName(int d) {
    const double level = getDifficultScale(d);
    return level == 2 ? "困难" : level == 3 ? "传奇" : "普通";
}

double getDifficultScale(int level) {
    return level == 0 ? difficult : level;
}

double recruitStones() {
    return staticObj.opt(kStarCosts[0]).toNumber();
}

int getStarByNum(int num) {
    int stars = 0;
    int level = 0;
    double needed = 0;
    for (const Key cost : kStarCosts) {
        ++level;
        // The costs add up: with costs of 10, 20 and 30 the thresholds are 10, 30 and 60, so 35
        // pieces earn two stars.
        needed += staticObj[cost].toInt();
        if (num >= needed) stars = level;
    }
    return stars;
}

std::string formatDamTypeName(std::string_view damType) {
    return shownFor(kElements, damType, "金");
}

std::string getJobName(std::string_view job) {
    return shownFor(kJobs, text::before(job, "_"), job);
}

std::string getNameByJobID(std::string_view name) {
    const auto found = std::ranges::find(kJobs, name, &Pair::shown);
    return std::string(found == std::end(kJobs) ? name : found->id);
}

std::string getQualityColor(std::string_view quality) {
    return shownFor(kQualityColors, quality, "ffffff");
}

uint32_t getBloodColor(const Ref<ZClip>& zm) {
    if (isHexie() || !zm.as<ZGameSprite>()) return kNoBloodTint;

    const Value property = zm->mcObj().opt("property");
    if (property.opt("ab")) return kNoBloodTint;
    return property.opt("bc_col").isPresent() ? property["bc_col"].toUint() : kRedBlood;
}

double getPersonHeight(const Value& mcObj) {
    // A stature already in the record wins, whether it came with the data or from an earlier call.
    if (const Value known = mcObj.opt("property").opt("personCM"); known.isPresent()) return known.toNumber();

    double stature = 0;
    guardQuietly([&] {
        const Value area = statureArea(mcObj["areaObject"][0]);
        // The 0 for a missing area is not stored, so the next call searches again.
        if (!area) return;
        stature = area["h"].toNumber() / mcObj["screenH"].toNumber() * ZWorld::DEFAULT_HEIGHT_CM;
        if (!mcObj["property"]) mcObj.set("property", Value::record());
        mcObj["property"].set("personCM", stature);
    });
    return stature;
}

std::string formatShowNum(int num) {
    constexpr int kLargestInFull = 100000;
    constexpr int kWan = 10000;
    // 100000 itself is still written in full; above it the division drops the remainder, so 125000
    // gives "12万".
    return num > kLargestInFull ? fmt::format("{}万", num / kWan) : std::to_string(num);
}

std::vector<int> numberToArr(int num, int num2) {
    const int share = num2 > 0 ? num / num2 : 0;
    // Too small an amount, or no shares to make, gives one portion with the whole amount: 2 in
    // three shares is {2}.
    if (share == 0) return {num};

    std::vector<int> portions;
    // 100 in three shares is 33 each, cut into 30 and 3, and the rest of 1 follows as a portion of
    // its own, so the sum stays 100.
    for (int i = 0; i < num2; ++i) appendPortions(portions, share);
    if (const int rest = num % num2; rest != 0) portions.push_back(rest);
    return portions;
}

}  // namespace quorin::Util
