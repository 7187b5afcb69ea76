#pragma once

#include <string>

#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class ZClip;

/// Fills the mission book's target box "目标" for a mission row: a line for each counted target of its
/// `autoFin` with the progress and a tick once reached, the condition "随从不能死亡", and where to go and
/// whom to find.
class CheckTarget {
public:
    static void check(const Ref<ZClip>& zm, const Value& dmo);

private:
    static void addTarget(const Ref<ZClip>& zm, const std::string& id, int num, const std::string& type,
                          const Value& dmo);
    static void addItemLabel(const std::string& str, const Ref<ZClip>& zm);
    static void addGoLine(const Ref<ZClip>& zm, const Value& dmo, const std::string& stage,
                          const std::string& npc);

    /// The last line placed in the fill under way.
    static inline Ref<ZClip> pItem;
};

/// Fills the mission book's reward box "任务奖励": up to five item or equipment icons with their counts and
/// up to two currency lines.
class CheckReward {
public:
    static void check(const Ref<ZClip>& zm, const Value& dmo);
    /// Puts the icon of an item or equipment row with its count into the first free frame.
    static void setIco(const Ref<ZClip>& zm, const Value& obj, int num);

private:
    static void setLabelText(const Ref<ZClip>& zm, const std::string& str);
};

}  // namespace quorin
