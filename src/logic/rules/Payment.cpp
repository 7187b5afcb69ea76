#include "logic/rules/Payment.h"

#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"
#include "ui/ZMaskLoading.h"

namespace quorin::GameUtil {

Value getPidData(std::string_view productId) {
    const std::string path = Util::tablePath("daojubiao/" + PinYinUtil::toPinyin("商城充值") + ".jobj");
    const Value table = ZAssetManager::getInstance()->readJson(path);
    for (const Value& sheet : table.items()) {
        for (const Value& row : lastFirst(sheet)) {
            if (row.opt("productId") == productId) return row;
        }
    }
    return nullptr;
}

Value findProductOrTell(std::string_view productId) {
    const Value row = getPidData(productId);
    if (!row) abortPayment(fmt::format("购买出现异常，没有找到要购买的商品：{}", productId));
    return row;
}

void closePayMask() {
    if (ZMaskLoading::instance) ZMaskLoading::instance->close(kPayMask);
}

void abortPayment(std::string_view tip) {
    closePayMask();
    Util::showTip(tip);
}

void reportChargeRequest(const Value& amount, const Value& orderId, const Value& productName,
                         const Value& productId, int num) {
    Util::saveSDK("onChargeRequest", Value::record({{"amount", amount},
                                                    {"orderId", orderId},
                                                    {"productName", productName},
                                                    {"productId", productId},
                                                    {"num", num}}));
}

void paySuccess(const Value&, std::string_view, const MaybeText&) {
    notBuilt("GameUtil::paySuccess");
}

void removeCheckPay(const MaybeText&) {
    notBuilt("GameUtil::removeCheckPay");
}

}  // namespace quorin::GameUtil
