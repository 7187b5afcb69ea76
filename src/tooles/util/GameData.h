#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace quorin {
class ZClip;
}

/// Names, colours and figures that are derived from designer data.
namespace quorin::Util {

/// The sizes of the coins and orbs in which a gain is shown.
inline constexpr std::array checkNumArr{10, 30, 50, 80, 100, 300, 500, 800, 1000, 10000, 100000};
/// The blood colour that stands for "do not tint".
inline constexpr uint32_t kNoBloodTint = 0xFFFFFF;

/// For these two, 0 means the difficulty of the current fight.
std::string getdifficultName(int d = 0);
double getDifficultScale(int level = 0);

/// The stars, 0 to 5, that this many soul pieces earn.
int getStarByNum(int num);
/// The soul stones that recruit a partner: the first star's cost.
double recruitStones();
/// The one-character name of a damage element.
std::string formatDamTypeName(std::string_view damType);
/// Job "1" or "1_…" to its name, and a name to its number. Anything else is given back as it is.
std::string getJobName(std::string_view job);
std::string getNameByJobID(std::string_view name);
/// Six hexadecimal digits, without a prefix.
std::string getQualityColor(std::string_view quality);

uint32_t getBloodColor(const Ref<ZClip>& zm);
/// The stature, in centimetres, of the figure in a clip record; 0 when it cannot be told.
double getPersonHeight(const Value& mcObj);

/// Numbers above 100000 are shown in ten-thousands.
std::string formatShowNum(int num);
/// Splits an amount into `num2` shares, and each share into portions of the sizes in `checkNumArr`.
std::vector<int> numberToArr(int num, int num2 = 3);

}  // namespace quorin::Util
