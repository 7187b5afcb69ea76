/*
 * Checks reading and writing of JSON, mostly by parsing a text, writing it back and comparing. The
 * remaining tests fix what happens to values that JSON cannot carry, to lone surrogates, to cycles
 * and to deep nesting. Faults are caught with `faultOf` and matched by a part of their message.
 */
#include <gmock/gmock.h>

#include "Faults.h"
#include "runtime/Strings.h"
#include "runtime/codec/DateValue.h"
#include "runtime/codec/Json.h"

namespace quorin::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

TEST(Json, ReadsEveryKindAndKeepsTheOrderOfKeys) {
    // The leading byte order mark is skipped. "a" comes twice: the later value 2 wins, but it
    // stays in the place of the first, ahead of the empty key.
    const Value table = json::parse(
        "\xEF\xBB\xBF"
        R"( {"z": [1, -2.5, "金\u5e01\n", true, null, {}], "a": 1, "": [], "a": 2} )");
    EXPECT_EQ(table["z"][2].view(), "金币\n");
    EXPECT_EQ(json::stringify(table), R"({"z":[1,-2.5,"金币\n",true,null,{}],"a":2,"":[]})");
}

TEST(Json, NumbersComeBackExactly) {
    for (const double number :
         {0.0, 0.1, 1 / 3.0, -7.0, 2147483648.0, 1712345678901.0, 1e21, 5e-324, 1.7976931348623157e308}) {
        EXPECT_EQ(json::parse(json::stringify(number)).toNumber(), number);
    }
    // A number too small for a double becomes 0, while one too large, such as 1e999, is refused as
    // bad JSON.
    EXPECT_EQ(json::parse("1e-999").toNumber(), 0);
}

TEST(Json, ManyDifferentTextsAreNotConfused) {
    const Value rows = Value::record();
    for (int i = 0; i < 9000; ++i) rows.put(i, std::to_string(i * 7));
    const std::string text = json::stringify(rows);
    EXPECT_EQ(json::stringify(json::parse(text)), text);
}

TEST(Json, NulAndLoneSurrogatesSurvive) {
    const std::string odd =
        text::fromUtf16(std::u16string{0, 0xDC00, 0xD800, 'x', 0xD83D, 0xDE00, 0xDBFF}) + "\\ud800";
    const std::string written = json::stringify(odd);
    // Only surrogates without a partner are escaped; the proper pair stays an emoji. The backslash
    // that was already in the text is doubled, so it is not read back as an escape.
    EXPECT_EQ(written, R"("\u0000\udc00\ud800x😀\udbff\\ud800")");
    EXPECT_EQ(json::parse(written).view(), odd);
    EXPECT_EQ(json::parse(R"("\ud83d\ude00")").view(), "😀");
}

TEST(Json, EscapesTheUnitsThatAShiftWouldBreak) {
    const Value row = Value::record({{"\uD6D4", "\uD6D3🎉\uE000"}});
    const std::string written = json::stringify(row, {0xD800 - 300, 0xDFFF});
    EXPECT_EQ(written, "{\"\\ud6d4\":\"\uD6D3\\ud83c\\udf89\uE000\"}");
    EXPECT_EQ(json::stringify(json::parse(written)), json::stringify(row));
}

TEST(Json, WritesWhatItCannotCarryAsNothingOrNull) {
    const Function function = [] {};
    // A member without a JSON form is left out, but in a list it becomes null, so that later
    // elements keep their positions.
    const Value row = Value::record({{"u", {}},
                                     {"f", function},
                                     {"list", Value::list({{}, function, kNaN, kInfinity})},
                                     {"d", make<DateValue>(5.0)}});
    EXPECT_EQ(json::stringify(row), R"({"list":[null,null,null,null],"d":5})");
}

TEST(Json, SharingIsFineButACycleIsAnError) {
    const Value inner = Value::list();
    const Value outer = Value::list({inner, inner});
    EXPECT_EQ(json::stringify(outer), "[[],[]]");
    inner.push(outer);
    EXPECT_THAT(faultOf([&] { json::stringify(outer); }), HasSubstr("holds itself"));
    // Breaks the cycle, which reference counting alone could not free.
    inner.peek<List>()->clear();

    Value deep;
    for (int i = 0; i < 10000; ++i) deep = Value::list({deep});
    EXPECT_THAT(faultOf([&] { json::stringify(deep); }), HasSubstr("nested too deeply"));
}

TEST(Json, RejectsWhatIsNotJson) {
    // The `s` suffix keeps the zero byte in "[1]\0x"; as a C string it would end there and look
    // valid.
    for (const std::string& bad :
         {""s, "{\"a\":"s, "[1,]"s, "[1] 2"s, "[1]\0x"s, "\"\\ud8"s, "\"\\ud800\\"s, "<html>"s, "1e999"s}) {
        EXPECT_THAT(faultOf([&] { json::parse(bad); }), HasSubstr("bad JSON near byte")) << bad;
    }
    EXPECT_THAT(faultOf([] { json::parse(repeated("[{\"a\":", 100000)); }), HasSubstr("nested too deeply"));
}

}  // namespace
}  // namespace quorin::test
