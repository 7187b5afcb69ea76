#pragma once

#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class Event;

/// Readies a monster that is placed outside the waves, as the developer arena does: fight data when it has
/// none, an AI table by its library, clip and fighting style, and a damage rule that stands in for the
/// combat numbers when that plugin is absent.
class MosterLogic {
public:
    static void init(const Ref<BasicPerson>& bp, int lv = 1, bool autoAI = true);

private:
    static void underAttack(const Event& event);
};

}  // namespace quorin
