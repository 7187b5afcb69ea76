#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The shop-content service: the rows of each shop page, and the purchase of one of them.
class UIShowBuyLogic {
public:
    static void getBuyContent(const Value& buyName, const Function& getRet, const Value& argas = nullptr,
                              bool isFlush = false, const Value& job = nullptr);
    static Value getLabelObj(const Value& label, const Value& obj = nullptr, const Value& cs = nullptr);
    static Value buyRet(const Value& boxID, int num, const Value& labelObj = nullptr);
};

}  // namespace quorin
