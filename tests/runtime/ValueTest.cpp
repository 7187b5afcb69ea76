/*
 * Checks the dynamic value layer: conversion between text and numbers, strings measured in UTF-16
 * units, and how values, records and lists compare, copy and change. The tests share no state and
 * can run in any order; `keysOf` turns the key order of a record into one comparable string.
 * Several of them change a container from inside a walk or a sort over it, which fixes what has to
 * stay alive until that call ends.
 */
#include "runtime/Value.h"

#include <gtest/gtest.h>

#include "runtime/Function.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

std::string keysOf(const Value& record) {
    return text::join(record.as<Record>()->keys(), ",");
}

TEST(Number, ReadsText) {
    // Blank text counts as 0, surrounding blanks are ignored, and a leading zero does not mean
    // octal: "0100" is 100. Hexadecimal needs its prefix, so "0xFf" is 15 * 16 + 15 = 255, and an
    // overflow gives infinity instead of an error.
    const std::pair<const char*, double> numbers[] = {
        {"", 0},       {" 12\n", 12}, {"-1.5e2", -150},     {"+.5", 0.5},
        {"0100", 100}, {"0xFf", 255}, {"1e999", kInfinity}, {"-Infinity", -kInfinity}};
    for (const auto& [text, number] : numbers) EXPECT_EQ(toNumber(text), number) << text;
    // C's `strtod` would accept "nan" and "inf", so a conversion built on it needs its own check
    // for them. NaN equals nothing, itself included, hence `isNaN` here instead of `EXPECT_EQ`.
    for (const char* text : {"12px", "0x", "-", ".", "1 2", "nan", "inf", "--1", "1e"}) {
        EXPECT_TRUE(isNaN(toNumber(text))) << text;
    }
    // These two stop at the first character that does not fit, where `toNumber` refuses the whole
    // text. Empty text also differs: NaN here, 0 there.
    EXPECT_EQ(parseFloat("1.5px"), 1.5);
    EXPECT_EQ(parseInt(" -12.9"), -12);
    EXPECT_EQ(parseInt("ff00", 16), 0xff00);
    EXPECT_TRUE(isNaN(parseInt("")));
}

TEST(Number, WritesTheShortestText) {
    const std::pair<double, const char*> texts[] = {{3, "3"},
                                                    {-0.0, "0"},
                                                    {0.1, "0.1"},
                                                    {-12.25, "-12.25"},
                                                    {1e20, "100000000000000000000"},
                                                    {1e21, "1e+21"},
                                                    {1e-6, "0.000001"},
                                                    {1.5e-7, "1.5e-7"},
                                                    {kNaN, "NaN"},
                                                    {-kInfinity, "-Infinity"}};
    for (const auto& [number, text] : texts) EXPECT_EQ(toText(number), text);
    // 2.5 is an exact tie and goes up to 3, where `printf` would commonly round to the even 2. The
    // double nearest to 1.005 lies slightly below it, so two digits give "1.00".
    EXPECT_EQ(toFixed(2.5, 0), "3");
    EXPECT_EQ(toFixed(1.005, 2), "1.00");
    EXPECT_EQ(toText(255, 16), "ff");
}

TEST(Number, WrapsToThirtyTwoBits) {
    // The fraction is cut towards zero first, then the rest is taken modulo 2^32: 4294967301 is
    // 2^32 + 5 and gives 5, and 2^31 wraps to INT32_MIN. 1e300 as a double is a multiple of 2^32,
    // so it gives 0.
    const std::pair<double, int> ints[] = {
        {-1.9, -1}, {2147483648.0, INT32_MIN}, {4294967301.0, 5}, {kNaN, 0}, {kInfinity, 0}, {1e300, 0}};
    for (const auto& [number, wrapped] : ints) EXPECT_EQ(toInt(number), wrapped) << number;
}

TEST(Strings, CountUtf16Units) {
    const std::string mixed = "a汉😀z";
    EXPECT_EQ(text::length(mixed), 5);
    EXPECT_EQ(text::indexOf(mixed, "z"), 4);
    EXPECT_EQ(text::charCodeAt(mixed, 2), 0xD83D);
    // A negative end counts as 0 and the two bounds then swap, so this takes units 0 to 2.
    // `substr` instead counts a negative start from the end: 5 - 3 = 2, and two units from there
    // are the whole emoji.
    EXPECT_EQ(text::substring(mixed, 2, -3), "a汉");
    EXPECT_EQ(text::substr(mixed, -3, 2), "😀");
    EXPECT_EQ(text::join(text::split(mixed, ""), ""), mixed) << "the halves of a pair join again";
    EXPECT_EQ(text::length("\xE6\xB1"), 2) << "a cut character is not read past its end";
    // The two surrogates stand in the wrong order, so they form no pair, and each must survive the
    // trip through UTF-8 alone.
    const std::u16string awkward{u'\0', 0xDC00, 0xD800, u'x'};
    EXPECT_EQ(text::toUtf16(text::fromUtf16(awkward)), awkward);
}

TEST(Value, EqualityIsLoose) {
    EXPECT_TRUE(Value("2") == 2);
    EXPECT_TRUE(Value(2) == "2.0");
    EXPECT_TRUE(Value(true) == "1");
    EXPECT_TRUE(Value() == nullptr);
    EXPECT_FALSE(Value(nullptr) == 0);
    EXPECT_FALSE(Value() == "undefined");
    // Two texts are compared as text; a number has to be on one side before "2" and "2.0" can be
    // equal.
    EXPECT_FALSE(Value("2") == "2.0");
    EXPECT_FALSE(Value(kNaN) == kNaN);
    EXPECT_FALSE(Value::record() == Value::record());
    EXPECT_FALSE(Value("2").same(2));
}

TEST(Value, MembersOfAnAbsentValueThrow) {
    const Value row = Value::record({{"empty", {}}, {"drops", Value::list({"金币", 3})}});
    EXPECT_TRUE(row.has("empty"));
    EXPECT_FALSE(row.has("missing"));
    EXPECT_EQ(row["drops"][1].toInt(), 3);
    EXPECT_EQ(fmt::format("{}", row["drops"]), "金币,3");
    // `opt` on an absent value gives another absent value, while `[]` and `set` on it throw.
    EXPECT_TRUE(row["missing"].opt("deeper").isUndefined());
    EXPECT_THROW(row["missing"]["deeper"], Error);
    EXPECT_THROW(row["missing"].set("deeper", 1), Error);
    EXPECT_THROW(row["drops"].put(2e9, 1), Error);
}

TEST(Record, KeepsOrderThroughGrowthAndRemoval) {
    const Value record = Value::record();
    for (int i = 0; i < 1000; ++i) record.put(i, i);
    for (int i = 0; i < 997; ++i) EXPECT_TRUE(record.remove(toText(i)));
    // Key 5 was removed before, so it returns at the end, while 998 is still there and keeps its
    // place when overwritten.
    record.put(5, "again");
    record.put(998, "kept in place");
    EXPECT_EQ(keysOf(record), "997,998,999,5");
    EXPECT_EQ(record[999].toInt(), 999);
    EXPECT_FALSE(record.has("6"));
}

TEST(Record, FindsEachKeyAmongNeighboursAndHoles) {
    // Every length that the comparison treats apart; the last two differ in their last byte only, and
    // "glbvs" and "yacxa" share a hash.
    constexpr Key kKeys[] = {"",
                             "a",
                             "ab",
                             "abc",
                             "abcd",
                             "abcdefgh",
                             "abcdefghi",
                             "攻击距离",
                             "glbvs",
                             "yacxa",
                             "abcdefghijklmnopq",
                             "abcdefghijklmnopr"};
    // Few enough keys to be scanned, and so many that an index is built.
    for (const int padding : {0, 40}) {
        SCOPED_TRACE(padding);
        // Without padding the record holds the first 6 keys; with it, 40 + 12 = 52.
        const size_t used = padding == 0 ? 6 : std::size(kKeys);
        const Value record = Value::record();
        for (int i = 0; i < padding; ++i) record.put(i, -1);
        for (size_t i = 0; i < used; ++i) record.set(kKeys[i], static_cast<int>(i));

        for (size_t i = 0; i < used; ++i) {
            EXPECT_EQ(record[kKeys[i]].toInt(), static_cast<int>(i)) << kKeys[i].view();
            EXPECT_EQ(record.get(Value(kKeys[i].str())).toInt(), static_cast<int>(i)) << kKeys[i].view();
        }
        EXPECT_FALSE(record.has("abcdefghijklmnops"));
        EXPECT_FALSE(record.has("abce"));
        EXPECT_TRUE(record["zz"].isUndefined());

        // Removes one key at the end and one in the middle. The neighbours must still be found:
        // "abc" past the hole that "ab" leaves, and the key before the last.
        EXPECT_TRUE(record.remove(kKeys[used - 1]));
        EXPECT_TRUE(record.remove("ab"));
        EXPECT_FALSE(record.has(kKeys[used - 1]));
        EXPECT_FALSE(record.has("ab"));
        EXPECT_EQ(record["abc"].toInt(), 3);
        EXPECT_EQ(record[kKeys[used - 2]].toInt(), static_cast<int>(used - 2));
    }
}

TEST(Record, CanChangeDuringAWalk) {
    Value record = Value::record({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    std::string seen;
    // At "a" the walk loses "a", "b" and "c" and gains 50 keys, yet it goes on to "d" and visits
    // none of the new ones. At "d" the variable lets go of the record, so the walk itself must
    // keep it alive.
    for (const auto& [key, value] : record.entries()) {
        seen += key.view();
        if (key == "d") record = nullptr;
        if (key != "a") continue;
        for (const char* gone : {"a", "b", "c"}) record.remove(gone);
        for (int i = 0; i < 50; ++i) record.put(i, i);
    }
    EXPECT_EQ(seen, "ad");
}

TEST(Record, KeepsItsDigestUntilWrittenTo) {
    struct Speed : Digest {
        explicit Speed(const Record& record) : speed(record.get("speed").toNumber()) {}
        double speed;
    };
    const auto record = Value::record({{"speed", "4"}}).as<Record>();
    // The digest is built from the record on first request and handed out again until a write. The
    // old one is shared, so `first` still reads 4 after the record has moved on to 9.
    const auto first = record->digest<Speed>();
    EXPECT_TRUE(record->digest<Speed>() == first);
    record->set("speed", 9);
    EXPECT_EQ(record->digest<Speed>()->speed, 9);
    EXPECT_EQ(first->speed, 4);
}

TEST(Value, DeepCopyKeepsSharingAndAnyDepthFits) {
    const Value shared = Value::record({{"n", 1}});
    const Value copy = Value::list({shared, shared}).deepCopy();
    copy[0].set("n", 2);
    EXPECT_EQ(copy[1]["n"].toInt(), 2);
    EXPECT_EQ(shared["n"].toInt(), 1);

    Value chain;
    // With 100,000 levels, recursion that spends a stack frame on each could overflow the stack,
    // in the copy, in the text or when the chain is freed.
    for (int i = 0; i < 100'000; ++i) chain = Value::list({chain});
    EXPECT_EQ(chain.deepCopy().toText(), "");
}

TEST(Sort, IsStableAndSurvivesAnyComparison) {
    std::vector<int> numbers{31, 12, 35, 11, 20};
    stableSort(numbers, [](int a, int b) { return a / 10 < b / 10; });
    EXPECT_EQ(numbers, (std::vector{12, 11, 20, 31, 35}));

    const auto list = Value::list({3, 1, 2}).as<List>();
    // The comparison empties the list in the middle of the sort and calls everything smaller than
    // everything else, which would be undefined behaviour for `std::sort`. All three elements must
    // still be there afterwards.
    list->sort([&](const Value&, const Value&) {
        list->clear();
        return true;
    });
    EXPECT_EQ(list->size(), 3);
}

}  // namespace
}  // namespace quorin
