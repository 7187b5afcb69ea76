/*
 * Checks the small codecs, each on its own: byte streams, MD5, Base64, URI escapes and GBK codes.
 * Expected results are written out as literals, so a mistake shared by both directions would show.
 * Bad input must throw, except in the lenient Base64 decoder and in `gbkCode`, which answers 0.
 */
#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "runtime/codec/Base64.h"
#include "runtime/codec/ByteStream.h"
#include "runtime/codec/Gbk.h"
#include "runtime/codec/Md5.h"
#include "runtime/codec/Uri.h"

namespace quorin {
namespace {

TEST(ByteStream, IsBigEndianAndStopsAtTheEnd) {
    ByteWriter writer;
    writer.writeInt16(-2);
    writer.writeUint32(0x01020304);
    writer.writeFloat(1.1f);
    EXPECT_EQ(writer.view(), "\xFF\xFE\1\2\3\4\x3F\x8C\xCC\xCD");

    ByteReader reader(writer.view());
    EXPECT_EQ(reader.readInt16(), -2);
    EXPECT_EQ(reader.readUint32(), 0x01020304u);
    // 6 of the 10 bytes are read, so 8 more are not there, and SIZE_MAX would overflow if added to
    // the position. None of the failed calls may move the position, or the float would not be read
    // correctly afterwards.
    EXPECT_THROW(reader.readDouble(), Error);
    EXPECT_THROW(reader.readBytes(SIZE_MAX), Error);
    EXPECT_THROW(reader.setPosition(11), Error);
    EXPECT_EQ(reader.readFloat(), 1.1f);
}

TEST(Md5, GivesTheStandardDigests) {
    EXPECT_EQ(md5Hex({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("a"), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(Base64, CodesBothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xFE", "+//+"}};
    for (const auto& [bytes, symbols] : cases) {
        EXPECT_EQ(base64::encode(bytes), symbols);
        EXPECT_EQ(base64::decode(symbols), bytes);
    }
    EXPECT_EQ(base64::encode("foobar", 4), "Zm9v\nYmFy\n");
    EXPECT_EQ(base64::decode("Zm9v\r\nYg"), "foob");
    for (const char* bad : {"Zm9vY", "Zm*v", "Zg==Zg=="}) EXPECT_THROW(base64::decode(bad), Error) << bad;
    // Foreign characters are skipped, which leaves "Zm9vY". The last symbol carries only 6 bits,
    // too few for a byte, and is dropped.
    EXPECT_EQ(base64::decodeLeniently("Z*m=9 vY"), "foo");
}

TEST(Uri, EscapesComponentsMoreThanWholeAddresses) {
    const std::string plain = "a-_.!~*'() /?#%中";
    EXPECT_EQ(uri::encodeComponent(plain), "a-_.!~*'()%20%2F%3F%23%25%E4%B8%AD");
    EXPECT_EQ(uri::encode(plain), "a-_.!~*'()%20/?#%25%E4%B8%AD");
    EXPECT_EQ(uri::decodeComponent(uri::encodeComponent(plain)), plain);
    // `decode` leaves %2f escaped, because a slash would change how the address is divided, and a
    // plus is not a blank.
    EXPECT_EQ(uri::decode("%2f%20+%e4%b8%ad"), "%2f +中");
    for (const char* bad : {"%", "%4", "%4G", "%-1", "%E4%B8", "%FF"})
        EXPECT_THROW(uri::decode(bad), Error) << bad;
}

TEST(Gbk, GivesCodesOrZero) {
    EXPECT_EQ(gbkCode(U'啊'), 0xB0A1);
    EXPECT_EQ(gbkCode(U'A'), 0x41);
    for (const char32_t outside : {U'한', U'😀', char32_t{0xD800}}) EXPECT_EQ(gbkCode(outside), 0);
}

}  // namespace
}  // namespace quorin
