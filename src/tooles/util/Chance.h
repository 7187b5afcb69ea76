#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin::Util {

/// Uniform in [0, 1).
double getRandom();
/// True in `num` cases of 100.
bool randomProbability(int num);
/// A designer's chance: "30%", "30" and "0.3" all mean 30 in 100, and "1" means always.
bool getChance(std::string_view chance);

/// Shuffles the list in place and gives it back.
Value randomizeArray(const Value& myArray);
/// Any item of the list; null for an empty or missing one.
Value getRandomObj(const Value& arr);
/// Any item of the list, when it is a text.
MaybeText getRandomStr(const Value& arr);

/// Of the dialogue rows with `rand` 1, marks one with `randShow` and removes those that are not marked.
void checkTalkRand(const Value& talkArr);

}  // namespace quorin::Util
