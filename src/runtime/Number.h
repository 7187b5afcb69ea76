#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quorin {

/// "Not given", all through the engine.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
inline constexpr double kPi = 3.141592653589793;

constexpr bool isNaN(double number) {
    return number != number;
}
/// Neither 0 nor NaN.
constexpr bool truthy(double number) {
    return number != 0 && !isNaN(number);
}
/// `number`, or `fallback` when it is not given.
constexpr double givenOr(double number, double fallback) {
    return isNaN(number) ? fallback : number;
}
constexpr double toRadians(double degrees) {
    return degrees * kPi / 180;
}
constexpr double toDegrees(double radians) {
    return radians * 180 / kPi;
}

int32_t wrapToInt(double number);

/// Drops the fraction and wraps to 32 bits; NaN and infinity give 0.
inline int32_t toInt(double number) {
    return number > -2147483648.0 && number < 2147483648.0 ? static_cast<int32_t>(number) : wrapToInt(number);
}
inline uint32_t toUint(double number) {
    return static_cast<uint32_t>(toInt(number));
}
/// Drops the fraction and clamps to 64 bits; NaN gives 0.
int64_t toInt64(double number);
/// The nearest whole number, halves going up: -2.5 gives -2.
double roundHalfUp(double number);

/// The whole text as a number: decimal with optional sign, fraction and exponent, or hexadecimal after "0x".
/// Blanks around it are ignored, the empty text is 0 and anything else is NaN.
double toNumber(std::string_view text);
/// The decimal number that the text starts with, or NaN.
double parseFloat(std::string_view text);
/// The whole number that the text starts with, or NaN. Radix 0 means 10, or 16 after "0x".
double parseInt(std::string_view text, int radix = 0);

/// The shortest text that reads back as the same number: "3", "0.1", "1e+21", "NaN".
std::string toText(double number);
/// The whole part of the number in another radix, in lower case.
std::string toText(double number, int radix);
std::string toFixed(double number, int decimals);

}  // namespace quorin
