#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace quorin {
class DisplayObject;
}

/// The rules of dispatch (paiqian): partners sent on a timed errand to a scene the player has cleared, and
/// what they bring back. The dispatch screen, its rows and the team picker share them. The state of every
/// dispatch lies in one synchronised record, scene id to {timeout, startTime, bl, arr, num, numTimeout}.
namespace quorin::PaiqianLogic {

inline constexpr std::string_view kRecordKey = "paiqianObj";
/// The local key of the moment the dispatch screen was last opened.
inline constexpr Key kOpenedKey = "派遣打开时间";
inline constexpr int kMaxPartners = 3;
/// The boxes open at these shares of the required power.
inline constexpr double kBoxShares[] = {0.2, 0.5, 1};

/// Dispatches allowed per scene and day; 2 when the designers give none above 0.
int maxPerDay();
/// Diamonds per hour left of a speed-up.
double speedUpPerHour();
/// The longest and the shortest errand, in ms.
double longestMs();
double shortestMs();

/// The scene's row of the map table; absent when there is none.
Value sceneRow(const Value& sceneID);
/// The whole record, an empty one when there is none.
Value readAll();

/// A running dispatch has a `timeout` still ahead; a done one has one that has passed. Neither is idle.
bool hasTimeout(const Value& record);
bool isRunning(const Value& record, double now);
bool isDone(const Value& record, double now);
/// Dispatches counted for the scene today.
int countedToday(const Value& record, double now);

/// Three times the power of a hard enemy of the scene's level.
int requiredPower(const Value& row);

/// The estimate of a row: the whole part of the base times the star, then the share, rounded up.
int64_t rowGold(const Value& row, int star, double share);
int64_t rowExp(const Value& row, int star, double share);
/// The estimate of the picker and the pay of a claim: the base times the star and the share, rounded up.
int64_t gold(const Value& row, int star, double share);
int64_t exp(const Value& row, int star, double share);

/// How long a squad of `ratio` times the required power is away, and the share it brings home.
struct Errand {
    double ms = 0;
    double bl = 0;
};
Errand errandOf(double ratio);

/// The diamonds that finish a dispatch with `leftMs` to go.
int64_t speedUpCost(double leftMs);

/// The rows of the scene's dispatch drop tables whose condition holds at the star, each (pid, type) once,
/// without currencies, in the order the slots take them from the end.
Value previewDrops(const Value& row, int star);
/// Empties the five drop slots of `holder` and fills them from the end of the preview list. A slot with an
/// item keeps its definition as its `obj`.
void fillDropSlots(const Ref<DisplayObject>& holder, const Value& drops);
/// The drop slot "外部库_UIBag_道具框_i" + n of `holder`; null when there is none.
Ref<DisplayObject> dropSlot(const Ref<DisplayObject>& holder, int n);

/// What a claim pays: gold, experience for every partner, diamonds as drawn (before the share), and the
/// granted entries.
struct Rewards {
    int64_t gold = 0;
    int64_t exp = 0;
    int64_t diamonds = 0;
    Value items;
};
/// Draws the scene's drops and the boxes that `share` opens, thins them by the share, and sorts out the
/// currencies. It grants nothing.
Rewards drawRewards(const Value& row, int star, double share);
/// Grants drawn rewards to the player and the partners `ids`; gives the diamonds granted.
int64_t grant(const Rewards& rewards, double share, const Value& ids);

/// The time text of a duration.
std::string durationText(double ms);

}  // namespace quorin::PaiqianLogic
