#pragma once

#include "runtime/Text.h"

/// The status codes of the store SDK.
namespace quorin::launcher::NativeKey {

inline constexpr Key ENTER_GAME = "ENTER_GAME";
inline constexpr Key INIT_END = "INIT_END";
inline constexpr Key LOG = "LOG";
inline constexpr Key LOGOUT = "LOGOUT";
inline constexpr Key SWITCH_LOGIN = "SWITCH_LOGIN";
inline constexpr Key LOGIN_CLOSE = "LOGIN_CLOSE";
inline constexpr Key UPDATE_ACCOUNT = "UPDATE_ACCOUNT";
inline constexpr Key CODE_EXCHANGE_TOKEN = "CODE_EXCHANGE_TOKEN";
inline constexpr Key PAY_RESULT = "PAY_RESULT";
inline constexpr Key CHECK_PAY_RET = "CHECK_PAY_RET";
inline constexpr Key PAY_ORDERID_FROM_SDK = "PAY_ORDERID_FROM_SDK";

}  // namespace quorin::launcher::NativeKey
