#pragma once

#include "game/hero/persons/RMBasicPerson.h"

namespace quorin {

class Tween;

/// The spider boss: each time it plays its descent it comes down on a thread, which fades once it lets go.
class BossZhiZhu : public RMBasicPerson {
public:
    static constexpr std::string_view kDescentLabel = "拉丝下落";

    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false, const Value& initObj = {});
    Value gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd = {},
                        bool reverse = false) override;
    void dispose() override;

    /// "Xian", the thread, and its fade.
    Ref<DisplayObject> xian;
    Ref<Tween> xiant;

private:
    void spinThread();
    void letGoOfThread();
    void threadFaded();
};

}  // namespace quorin
