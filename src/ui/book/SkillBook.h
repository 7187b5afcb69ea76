#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The book in which skills are learned.
class SkillBook : public EventDispatcher {
public:
    static Ref<SkillBook> instance;
    static Ref<SkillBook> getInstance();

    Value show();
};

}  // namespace quorin
