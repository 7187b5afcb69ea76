/*
 * Converts between doubles and text, and from doubles to integers, without undefined casts. The
 * parsers trim the text, take a sign, then let the `take` functions eat digits from the front;
 * they differ in whether leftover text spoils the result. Formatting starts from the shortest
 * digits that read back the same and places the decimal point itself.
 */
#include "runtime/Number.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/Strings.h"

namespace quorin {
namespace {

constexpr int kLargestRadix = 36;
constexpr std::string_view kInfinityText = "Infinity";

/// Each `take` function reads from the front of the text and removes what it has read.
double takeSign(std::string_view& text) {
    if (!text.starts_with('-') && !text.starts_with('+')) return 1;
    const double sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
    return sign;
}

bool takeHexPrefix(std::string_view& text) {
    if (!text.starts_with("0x") && !text.starts_with("0X")) return false;
    text.remove_prefix(2);
    return true;
}

// What is no digit gives 36, which is below no accepted radix and so ends every digit loop.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return kLargestRadix;
}

double takeDigits(std::string_view& text, int radix) {
    // Stays NaN until a digit is read, which tells "no digits" from 0. In radix 16, "ff" goes 15,
    // then 15 * 16 + 15 = 255.
    double number = kNaN;
    for (; !text.empty() && digitValue(text[0]) < radix; text.remove_prefix(1)) {
        number = givenOr(number, 0) * radix + digitValue(text[0]);
    }
    return number;
}

double takeDecimal(std::string_view& text) {
    if (text.starts_with(kInfinityText)) {
        text.remove_prefix(kInfinityText.size());
        return kInfinity;
    }
    // `from_chars` would also accept "inf", "nan" and a minus sign of its own, so "--5" would pass
    // once `takeSign` had removed the first one.
    if (text.empty() || (digitValue(text[0]) > 9 && text[0] != '.')) return kNaN;

    double number = kNaN;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::string_view digits(text.data(), end);
    // `from_chars` leaves the number alone when it is out of range; `strtod` gives infinity for
    // "1e999" and zero or a tiny number at the other end.
    if (error == std::errc::result_out_of_range) number = std::strtod(std::string(digits).c_str(), nullptr);
    text.remove_prefix(digits.size());
    return number;
}

}  // namespace

int32_t wrapToInt(double number) {
    if (!std::isfinite(number)) return 0;
    // The remainder lies strictly between -2^32 and 2^32, so it fits 64 bits, and the last cast
    // wraps: 4294967295 gives -1.
    return static_cast<int32_t>(static_cast<int64_t>(std::fmod(number, 0x1p32)));
}

int64_t toInt64(double number) {
    // 2^63 itself does not fit and casting it would be undefined, whereas -2^63 fits exactly.
    if (number >= 0x1p63) return std::numeric_limits<int64_t>::max();
    return isNaN(number) ? 0 : static_cast<int64_t>(std::max(number, -0x1p63));
}

double roundHalfUp(double number) {
    const double below = std::floor(number);
    // Comparing the fraction avoids adding 0.5 first, which would round 0.49999999999999994 up to
    // 1.
    return number - below >= 0.5 ? below + 1 : below;
}

double toNumber(std::string_view text) {
    text = text::trimmedView(text);
    if (text.empty()) return 0;

    const double sign = takeSign(text);
    const double number = takeHexPrefix(text) ? takeDigits(text, 16) : takeDecimal(text);
    // Leftover text makes the whole NaN: "12px" fails here, though `parseFloat` gives 12 for it.
    return text.empty() ? sign * number : kNaN;
}

double parseFloat(std::string_view text) {
    text = text::trimmedView(text);
    const double sign = takeSign(text);
    return sign * takeDecimal(text);
}

double parseInt(std::string_view text, int radix) {
    text = text::trimmedView(text);
    const double sign = takeSign(text);
    // The prefix is skipped for radix 16 too. Without one, `max` turns 0 into 10 and keeps 16.
    if (radix == 0 || radix == 16) radix = takeHexPrefix(text) ? 16 : std::max(radix, 10);
    return radix < 2 || radix > kLargestRadix ? kNaN : sign * takeDigits(text, radix);
}

std::string toText(double number) {
    if (isNaN(number)) return "NaN";
    // Whole numbers this small are exact in 64 bits and need no exponent; -0 comes out as "0".
    if (std::abs(number) < 1e15 && number == std::trunc(number))
        return fmt::format_int(toInt64(number)).str();
    if (number < 0) return "-" + toText(-number);
    if (number == kInfinity) return std::string(kInfinityText);

    char buffer[32];
    const std::string_view scientific(
        buffer,
        std::to_chars(std::begin(buffer), std::end(buffer), number, std::chars_format::scientific).ptr);
    const size_t mark = scientific.find('e');
    const int exponent = toInt(parseInt(scientific.substr(mark + 1)));
    // 1e20 is still written out in full, 1e21 is not; 0.000001 is, and 1e-7 is not.
    if (exponent < -6 || exponent >= 21) return fmt::format("{}e{:+}", scientific.substr(0, mark), exponent);

    std::string digits = text::replaceFirst(scientific.substr(0, mark), ".", "");
    // 0.05 arrives as "5e-02": one zero and then "5" follow the point. 1234.5 has exponent 3, so
    // the point goes after four of the digits "12345".
    if (exponent < 0) return "0." + std::string(-exponent - 1, '0') + digits;
    const size_t wholeDigits = exponent + 1;
    if (digits.size() <= wholeDigits) return digits.append(wholeDigits - digits.size(), '0');
    return digits.insert(wholeDigits, ".");
}

std::string toText(double number, int radix) {
    if (radix == 10 || radix < 2 || radix > kLargestRadix || !std::isfinite(number)) return toText(number);
    // Room for a sign and the 64 digits that radix 2 can need.
    char buffer[72];
    return {buffer, std::to_chars(std::begin(buffer), std::end(buffer), toInt64(number), radix).ptr};
}

std::string toFixed(double number, int decimals) {
    // Written as a negation so that NaN takes this way too.
    if (!(std::abs(number) < 1e21)) return toText(number);
    decimals = std::clamp(decimals, 0, 20);
    // An exact half goes away from zero, where the formatter would go to the even digit.
    const bool isExactHalf = std::fmod(std::abs(std::ldexp(number, decimals + 1)), 2) == 1;
    // A half at d decimals is an odd multiple of 1 / (2^(d+1) * 5^d), which a double holds exactly
    // only as an odd multiple of 1 / 2^(d+1). So 0.125 at 2 decimals gives 0.125 * 8 = 1, is
    // nudged away from zero and becomes "0.13".
    if (isExactHalf) number = std::nextafter(number, number * 2);
    // Adding 0.0 turns -0 into 0, which would otherwise print a minus sign.
    return fmt::format("{:.{}f}", number + 0.0, decimals);
}

}  // namespace quorin
