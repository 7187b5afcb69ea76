/*
 * Checks the compression forms and the zip reader and writer, both by round trips and on damaged
 * data. `sampleContent` supplies a large body and `sampleArchive` packs it together with a folder
 * and a short file. The damage tests change chosen bytes of good data, so that each reaches one
 * particular check, and they recognise that check by a part of its message.
 */
#include <gmock/gmock.h>

#include "Faults.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Base64.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/Zip.h"

namespace quorin::test {
namespace {

using testing::HasSubstr;

constexpr Compression kForms[] = {Compression::Zlib, Compression::Deflate, Compression::Lzma};

std::string sampleContent() {
    std::string content;
    // The greatest square, 19999 * 19999 = 399960001, still fits an int. The zero byte after each
    // number shows that content is not treated as a C string.
    for (int i = 0; i < 20000; ++i) content += std::to_string(i * i) + '\0';
    return content;
}

TEST(Compression, ComesBackInEveryForm) {
    for (const Compression form : kForms) {
        for (const std::string& content : {std::string(), sampleContent()}) {
            // Comparing inside `EXPECT_TRUE` keeps a failure from printing the whole content.
            EXPECT_TRUE(uncompress(compress(content, form), form) == content);
        }
    }
}

TEST(Compression, ReadsWhatOtherToolsWrote) {
    // A round trip would also pass if both directions shared a mistake; these fixed streams would
    // not.
    EXPECT_EQ(uncompress(base64::decode("eJzLSM3JyQcABiwCFQ==")), "hello");
    EXPECT_EQ(uncompress(base64::decode("y0jNyckHAA=="), Compression::Deflate), "hello");
    EXPECT_EQ(uncompress(base64::decode("XQAAgAD//////////wA0GUnujmgh////ueAAAA=="), Compression::Lzma),
              "hello");
}

TEST(Compression, RefusesCutPaddedAndSwollenData) {
    for (const Compression form : kForms) {
        const std::string packed = compress(std::string(100000, 'x'), form);
        EXPECT_THAT(faultOf([&] { uncompress(packed.substr(0, packed.size() - 2), form); }),
                    HasSubstr("cut short"));
        EXPECT_THAT(faultOf([&] { uncompress(packed + "x", form); }), HasSubstr("follow"));
        // The limit is inclusive: 100000 bytes pass at 100000 and fail at 99999.
        EXPECT_THAT(faultOf([&] { uncompress(packed, form, 99999); }), HasSubstr("more than 99999"));
        EXPECT_EQ(uncompress(packed, form, 100000).size(), 100000u);
    }
    // Bytes 1 to 4 of an LZMA header state the dictionary size. All ones ask for nearly 4 GiB,
    // which must be refused even though the content is a single byte.
    const std::string greedy = compress("x", Compression::Lzma).replace(1, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_THAT(faultOf([&] { uncompress(greedy, Compression::Lzma); }), HasSubstr("too much memory"));
}

TEST(Compression, TellsPlainBytesFromCompressedOnes) {
    for (const std::string& plain :
         {std::string(), std::string("{\"a\":1}"), std::string(64, '\0'),
          amf3::encode(Value::record({{"fileName", "hero"}, {"imgArr", Value::list()}}))}) {
        EXPECT_FALSE(tryUncompress(plain, Compression::Zlib));
        EXPECT_FALSE(tryUncompress(plain, Compression::Lzma));
    }
}

std::string sampleArchive() {
    ZipWriter writer;
    writer.add("res/表.jobj", sampleContent(), 1'700'000'000'000);
    // The slash at the end is what makes an entry a folder.
    writer.add("res/", "");
    writer.add("tmpConfig", "short");
    return writer.finish();
}

TEST(Zip, KeepsOrderNamesDatesAndContent) {
    const ZipReader reader(sampleArchive());
    ASSERT_EQ(reader.entries().size(), 3u);
    const ZipEntry& table = reader.entries()[0];
    EXPECT_EQ(table.name, "res/表.jobj");
    EXPECT_EQ(table.modified, 1'700'000'000'000);
    EXPECT_TRUE(reader.read(table) == sampleContent());
    EXPECT_TRUE(reader.entries()[1].isFolder());
    EXPECT_EQ(reader.read(reader.entries()[1]), "");
    EXPECT_EQ(reader.read(*reader.find("tmpConfig")), "short");
    EXPECT_EQ(reader.find("other"), nullptr);
    EXPECT_LT(sampleArchive().size(), table.size);
    EXPECT_TRUE(ZipReader(ZipWriter().finish()).entries().empty());
}

TEST(Zip, RefusesDamage) {
    const std::string whole = sampleArchive();
    // Without a comment, the end record of a zip takes 22 bytes, so cutting off 30 removes it
    // whole.
    for (const std::string& bad :
         {std::string(), std::string("<html>"), whole.substr(0, whole.size() - 30)}) {
        EXPECT_THAT(faultOf([&] { ZipReader{bad}; }), HasSubstr("bad zip archive"));
    }

    // The reader is built outside `faultOf`: a changed field must still let the archive open, and
    // the fault may come only when the entry is read.
    const auto faultAfterChange = [&](size_t at, std::string_view bytes) {
        const ZipReader reader(std::string(whole).replace(at, bytes.size(), bytes));
        return faultOf([&] { reader.read(reader.entries()[0]); });
    };
    // Finds the first header of the central directory, which belongs to entry 0. In it the CRC
    // stands at offset 16 and the unpacked size at offset 24, lowest byte first.
    const size_t directory = whole.find("PK\1\2");
    const size_t checksum = directory + 16;
    const size_t statedSize = directory + 24;
    EXPECT_THAT(faultAfterChange(checksum, "oops"), HasSubstr("CRC"));
    // The explicit length is needed, since a view made from the literal alone would end at the
    // first zero byte. The size becomes 1 here, and 0x7F010101, about 2.1 billion, in the next
    // line.
    EXPECT_THAT(faultAfterChange(statedSize, {"\1\0\0\0", 4}), HasSubstr("bad zip entry"));
    EXPECT_THAT(faultAfterChange(statedSize, "\1\1\1\x7F"), HasSubstr("more than"));

    ZipWriter twice;
    twice.add("a", "1");
    twice.add("a", "2");
    // `add` accepts the second "a"; the clash is reported only by `finish`.
    EXPECT_THAT(faultOf([&] { twice.finish(); }), HasSubstr("cannot add \"a\""));
}

}  // namespace
}  // namespace quorin::test
