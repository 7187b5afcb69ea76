#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The stage builder, which places the hero and the NPCs.
class ShowStageLogic : public Object {
public:
    static Ref<ShowStageLogic> instance;
    static Ref<ShowStageLogic> getInstance();

    Value getNPCByName(std::string_view name);
    Value getNPCObject(std::string_view name);

    void addFollower(const Value& fo);
    /// Saves a fight stage's record, and enters the current battlefield again.
    void flush();

    /// The current stage record.
    Value stageObj;
};

}  // namespace quorin
