/*
 * Converts a `TextFormat` to and from a record of named values. The two member tables drive both
 * directions, so a length or flag added there is read and written alike. Reading is a merge:
 * `apply` changes only what the record gives in usable form, and `from` applies the record to a
 * default format.
 */
#include "platform/font/TextFormat.h"

#include <cmath>

namespace quorin {
namespace {

// Indexed by the value of `TextAlign`, so the order must follow that enum.
constexpr std::string_view kAlignNames[] = {"left", "center", "right"};

constexpr std::pair<Key, double TextFormat::*> kLengths[] = {
    {Key("size"), &TextFormat::size},
    {Key("letterSpacing"), &TextFormat::letterSpacing},
    {Key("leading"), &TextFormat::leading},
    {Key("indent"), &TextFormat::indent},
    {Key("leftMargin"), &TextFormat::leftMargin},
    {Key("rightMargin"), &TextFormat::rightMargin},
};

constexpr std::pair<Key, bool TextFormat::*> kFlags[] = {
    {Key("bold"), &TextFormat::bold},
    {Key("italic"), &TextFormat::italic},
    {Key("underline"), &TextFormat::underline},
};

// Lets `apply` keep the old value when an entry is missing, NaN or infinite.
bool readsAsNumber(const Value& value) {
    return value.isPresent() && std::isfinite(value.toNumber());
}

}  // namespace

// Case matters, and an unknown name gives `Left`. The markup reader lowers the name first.
TextAlign textAlignNamed(std::string_view name) {
    return name == "center" ? TextAlign::Center : name == "right" ? TextAlign::Right : TextAlign::Left;
}

void TextFormat::apply(const Value& record) {
    if (record.isAbsent()) return;
    font = record["font"].textOr(font);
    if (readsAsNumber(record["color"])) color = record["color"].toUint();
    if (record["align"].isPresent()) align = textAlignNamed(record["align"].view());
    for (const auto& [name, member] : kLengths) {
        if (readsAsNumber(record[name])) this->*member = record[name].toNumber();
    }
    for (const auto& [name, member] : kFlags) {
        // Designer data may hold a flag as the text "0" or "false".
        const Value flag = record[name];
        // A flag that is present can also switch the member off; an absent one leaves it alone.
        if (flag.isPresent()) this->*member = flag.truthy() && flag != 0 && flag.view() != "false";
    }
}

Value ValueTraits<TextFormat>::to(const TextFormat& format) {
    const Value record = Value::record(
        {{"font", format.font}, {"color", format.color}, {"align", kAlignNames[size_t(format.align)]}});
    for (const auto& [name, member] : kLengths) record.set(name, format.*member);
    for (const auto& [name, member] : kFlags) record.set(name, format.*member);
    return record;
}

TextFormat ValueTraits<TextFormat>::from(const Value& record) {
    TextFormat format;
    format.apply(record);
    return format;
}

}  // namespace quorin
