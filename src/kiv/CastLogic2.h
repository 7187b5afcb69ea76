#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The casting screen, where equipment is forged and raised.
class CastLogic2 : public EventDispatcher {
public:
    static Ref<CastLogic2> instance;
    static Ref<CastLogic2> getInstance();

    Value start(const Value& currSelect = nullptr, const Function& showFinRet = nullptr,
                const Value& soulId = nullptr);
};

}  // namespace quorin
