#pragma once

#include <map>
#include <string>

#include "runtime/Event.h"

namespace quorin {

class ZClip;
class ZSkeletonClip;

/// Places the effect items of one skeleton clip's frames, and remembers those that are not to be made again.
class SkeletonEffects : public Object {
public:
    /// `items` is one frame's list of {libName, mcName, p}. Nothing is placed while the clip has no parent.
    void show(ZSkeletonClip& clip, const Value& items);

private:
    /// What is known of one placement record.
    struct History {
        /// Keeps the key from being given to another record.
        Value p;
        bool isLasting = false;
        double createTime = kNaN;
    };

    bool showItem(ZSkeletonClip& clip, const Value& item);
    bool isDue(const Value& p) const;
    Ref<ZClip> makeEffect(const Value& libObj, const Value& item);
    void completeHandle(const Event& event);

    std::map<const Counted*, History> histories_;
    /// By `cName`.
    std::map<std::string, Weak<ZClip>> named_;
};

}  // namespace quorin
