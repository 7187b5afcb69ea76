/*
 * Checks the AMF3 codec against fixed bytes, through round trips and with damaged input. JSON text
 * serves as the readable side: a sample is parsed and encoded, or decoded and written back as
 * JSON, then compared with bytes spelled in hex. Values that JSON cannot express, such as shared
 * objects, cycles and dates, are built by hand and compared by identity. Faults are matched by a
 * part of their message through `faultOf`.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "Faults.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/ByteStream.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/DateValue.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Xml.h"

namespace quorin::test {
namespace {

using testing::HasSubstr;

// Turns pairs of hex digits, parted by single blanks, into raw bytes: "04 7F" becomes the two
// bytes 4 and 127.
std::string bytesOf(std::string_view hex) {
    std::string bytes;
    for (const auto& digits : text::split(hex, " ")) bytes += static_cast<char>(toInt(parseInt(digits, 16)));
    return bytes;
}

struct Sample {
    const char* json;
    const char* hex;
};

TEST(Amf3, WritesAndReadsTheStandardBytes) {
    // Integers take 7 bits a byte, with the top bit set while more follow, and a fourth byte gives
    // all 8: 128 is 81 00. That makes 29 bits, so 268435456 no longer fits and becomes a double.
    // Repeated texts are sent as numbers, but the empty one is never numbered, so "a" is number 0.
    // An empty key would end an object's members, hence the dictionary (11) for it.
    const Sample samples[] = {
        {"[null,false,true]", "09 07 01 01 02 03"},
        {"127", "04 7F"},
        {"128", "04 81 00"},
        {"16384", "04 81 80 00"},
        {"2097151", "04 FF FF 7F"},
        {"2097152", "04 80 C0 80 00"},
        {"268435455", "04 BF FF FF FF"},
        {"-1", "04 FF FF FF FF"},
        {"-268435456", "04 C0 80 80 00"},
        {"268435456", "05 41 B0 00 00 00 00 00 00"},
        {"0.5", "05 3F E0 00 00 00 00 00 00"},
        {R"(["","a","","a"])", "09 09 01 06 01 06 03 61 06 01 06 00"},
        {R"({"a":{"a":"a"}})", "0A 0B 01 03 61 0A 01 00 06 00 01 01"},
        {R"({"":1})", "11 03 00 06 01 04 01"},
    };
    for (const auto& [text, hex] : samples) {
        EXPECT_EQ(amf3::encode(json::parse(text)), bytesOf(hex)) << text;
        EXPECT_EQ(json::stringify(amf3::decode(bytesOf(hex))), text);
    }
}

TEST(Amf3, ReadsTheFormsThatOnlyOtherWritersUse) {
    // A sealed class names its members once; the second object then refers to class number 0 and
    // sends only its value. The same four FF bytes mean -1 in a vector of ints and 4294967295 in
    // one of unsigned ints.
    const Sample samples[] = {
        {R"([{"x":1},{"x":2}])", "09 05 01 0A 13 03 50 03 78 04 01 0A 01 04 02"},  // A sealed class, twice.
        {R"({"x":1,"y":2})", "0A 1B 01 03 78 04 01 03 79 04 02 01"},               // Sealed and dynamic.
        {R"({"k":true,"0":7})", "09 03 03 6B 03 01 04 07"},  // An array with a named member.
        {"[-1]", "0D 03 00 FF FF FF FF"},
        {"[4294967295]", "0E 03 01 FF FF FF FF"},
        {"[0.5]", "0F 03 00 3F E0 00 00 00 00 00 00"},
        {R"(["*"])", "10 03 00 03 2A 06 00"},
        {R"({"5":false})", "11 03 01 04 05 02"},
        {R"("<a/>")", "07 09 3C 61 2F 3E"},
    };
    for (const auto& [text, hex] : samples) EXPECT_EQ(json::stringify(amf3::decode(bytesOf(hex))), text);
}

TEST(Amf3, KeepsSharingCyclesAndTheSpecialKinds) {
    const Value date = make<DateValue>(1.7e12);
    const Value bytes = make<Bytes>(std::string("\0\xFF", 2));
    const Value shared = Value::list({date, bytes, Xml::parse("<a b='1'>c</a>"), -0.0});
    const Value original = Value::record(
        {{"a", shared}, {"b", shared}, {"date", date}, {"bytes", bytes}, {"unset", {}}, {"f", Function([] {
                                                                                         })}});
    original.set("self", original);

    const Value copy = amf3::decode(amf3::encode(original));
    EXPECT_TRUE(copy["a"].same(copy["b"]));
    EXPECT_TRUE(copy["self"].same(copy));
    EXPECT_TRUE(copy["date"].same(copy["a"][0]));
    EXPECT_TRUE(copy["bytes"].same(copy["a"][1]));
    EXPECT_EQ(copy["date"].as<DateValue>()->time, 1.7e12);
    EXPECT_EQ(copy["bytes"].toText(), bytes.toText());
    EXPECT_EQ(copy["a"][2].as<Xml>()->toMarkup(), "<a b=\"1\">c</a>");
    // -0.0 equals 0, so only the sign bit shows that it was not turned into an integer on the way.
    EXPECT_TRUE(std::signbit(copy["a"][3].toNumber()));
    EXPECT_TRUE(copy.has("unset"));
    EXPECT_FALSE(copy.has("f"));
    // Values are counted by reference, so a record that holds itself would never be freed; both
    // cycles are cut by hand.
    original.remove("self");
    copy.remove("self");
}

TEST(Amf3, FreesWhatAKeyGivenTwiceDropped) {
    // {a: {s: itself, x: bytes}, a: 1, b: the same bytes}: the first "a" holds itself once the second
    // replaces it.
    const std::string twice =
        "0A 0B 01 03 61 0A 01 03 73 0A 02 03 78 0C 05 00 FF 01 03 61 04 01 03 62 0C 04 01";
    const Value copy = amf3::decode(bytesOf(twice));
    EXPECT_EQ(copy["a"], 1);
    const Value bytes = copy["b"];
    copy.remove("b");
    // Only the local `bytes` may still hold them. A leaked first "a" would keep a second reference
    // through its "x".
    EXPECT_EQ(bytes.peek<Bytes>()->refCount(), 1);
}

TEST(Amf3, ValuesFollowEachOtherInAStream) {
    ByteWriter writer;
    amf3::write(writer, "a");
    amf3::write(writer, Value::list({"b", "b"}));
    // `read` stops right behind one value and leaves the rest to the next call, whereas `decode`
    // treats leftover bytes as a fault.
    ByteReader reader(writer.view());
    EXPECT_EQ(amf3::read(reader).view(), "a");
    EXPECT_EQ(amf3::read(reader).toText(), "b,b");
    EXPECT_TRUE(reader.atEnd());
}

TEST(Amf3, RejectsTheOtherFormsOfATable) {
    const std::string table = R"({"Sheet1":[{"key":"等级上限","val":60}]})";
    // The leading blanks are themselves AMF3 markers: 0A starts an object, 0D a vector of ints and
    // 09 an array. Such text passes as a known kind at first and has to fail further on.
    for (const std::string& other : {table, "\n" + table, "\r\n" + table, "\t" + table, compress(table)}) {
        EXPECT_THAT(faultOf([&] { amf3::decode(other); }), HasSubstr("bad AMF3")) << other;
    }
}

TEST(Amf3, SaysWhatIsWrongWithHostileBytes) {
    // The lengths FF FF FF FF claim 2^28 - 1 = 268435455 items in a handful of bytes, and must end
    // as "cut short". References must point at something already read: in the fifth case only the
    // array, object number 0, exists when number 1 is asked for.
    const std::pair<std::string, const char*> cases[] = {
        {bytesOf("01 01"), "follow the value"},
        {bytesOf("09 FF FF FF FF 01"), "cut short"},
        {bytesOf("0C FF FF FF FF"), "cut short"},
        {bytesOf("0A FF FF FF F3 01"), "cut short"},
        {bytesOf("09 03 01 0A 02"), "object number 1"},
        {bytesOf("06 00"), "text number 0"},
        {bytesOf("0A 01"), "class number 0"},
        {bytesOf("0A 07 03 50"), "format of its own"},
        {bytesOf("11 03 00 11 00 01"), "object for a key"},
        {repeated(bytesOf("09 03 01"), 100000), "nested too deeply"},
    };
    for (const auto& hostile : cases)
        EXPECT_THAT(faultOf([&] { amf3::decode(hostile.first); }), HasSubstr(hostile.second));

    const std::string whole = amf3::encode(json::parse(R"({"a":[1,300,0.5,"text",{"a":"text"}]})"));
    // Cuts the data at every length short of the whole, so the end falls inside each kind of field
    // once, and each cut must throw.
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_THROW(amf3::decode(whole.substr(0, size)), Error);
}

}  // namespace
}  // namespace quorin::test
