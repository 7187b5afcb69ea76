#pragma once

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

/// A swarm of bats that drains health.
class VampireEffect : public Object {
public:
    static Ref<VampireEffect> instance;
    static Ref<VampireEffect> getInstance();

    void start(const Value& bp, const MaybeText& endLabel, int type, double moveScale, double delay, int num,
               double numScale, double underAttackNumScale, const std::string& libStr,
               const MaybeText& mcName);
};

}  // namespace quorin
