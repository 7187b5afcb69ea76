#pragma once

#include <string_view>

#include "runtime/Value.h"

/// The kinds of stage by UI type, which the stage switcher, builder and fight logic all tell apart.
namespace quorin::StageKinds {

inline constexpr std::string_view kTown = "1";
inline constexpr std::string_view kWorldMap = "3";
/// A stage record without a UI type is a fight.
inline constexpr std::string_view kDefault = "5";

inline bool isFight(std::string_view uiType) {
    return uiType == "4" || uiType == "5";
}
/// "2_" and a house id.
inline bool isHouse(std::string_view uiType) {
    return uiType.starts_with("2_");
}

/// Designer rows spell the ids both ways; the capitalised key counts, and takes the other's value when it
/// is missing.
inline void capitaliseIds(const Value& row) {
    struct Spellings {
        Key lower;
        Key upper;
    };
    static constexpr Spellings kIds[] = {{"warid", "warID"}, {"sceneid", "sceneID"}};
    for (const Spellings& id : kIds) {
        if (!row.has(id.upper) && row.has(id.lower)) {
            row.set(id.upper, row[id.lower]);
            row.remove(id.lower);
        }
    }
}

}  // namespace quorin::StageKinds
