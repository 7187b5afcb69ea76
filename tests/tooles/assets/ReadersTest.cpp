#include "AssetsTest.h"
#include "tooles/assets/BytearrayToDisplay.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/ModuleLoader.h"
#include "tooles/util/Hooks.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ReadersTest : public AssetsTest {
protected:
    Function listener(std::string name) {
        return [this, name](int result, const Value& content, std::string cs) {
            const auto bytes = content.as<Bytes>();
            calls.push_back(
                fmt::format("{} {} {} {}", name, result, bytes ? bytes->data : content.toText(), cs));
        };
    }

    const Ref<LoadFile> reader = make<LoadFile>();
    std::vector<std::string> calls;
};

TEST_F(ReadersTest, ReadsAreMergedWithOrWithoutTheHook) {
    const std::string path = writeCacheFile("/a", "A");
    for (int round = 0; round < 2; ++round) {
        calls.clear();
        const Function first = listener("first");
        reader->load(path, first, "old");
        reader->load(path, listener("second"), "x");
        reader->load(path, first, "new");
        reader->load(path + "missing", listener("third"), "y");
        settle();
        EXPECT_THAT(calls, ElementsAre("second 1 A x", "first 1 A new", "third 2 null y"));
        Util::getFileByteArraySync = nullptr;
    }
}

TEST_F(ReadersTest, EleventhReadWaits) {
    for (char name = 'a'; name <= 'k'; ++name) reader->load(writeCacheFile({&name, 1}, "."), listener(""));
    advance(19);
    EXPECT_EQ(calls.size(), 10u);
    advance(2);
    EXPECT_EQ(calls.size(), 11u);
}

TEST_F(ReadersTest, NothingArrivesAfterCancelling) {
    const std::string path = writeCacheFile("/a.png", png(kRed));
    reader->load(path, listener("decoded"), nullptr, false);
    settle();
    reader->load(path, listener("reading"));
    reader->load(path + "missing", listener("missing"));
    BytearrayToDisplay::loadBinaryData(make<Bytes>(png(kRed)), [] { ADD_FAILURE(); });
    reader->cancelLoad();
    advance(100);
    EXPECT_THAT(calls, IsEmpty());

    reader->load(path, listener("later"), nullptr, false);
    advance(20);
    EXPECT_THAT(calls, ElementsAre(testing::StartsWith("later 1")));
}

TEST_F(ReadersTest, LargeAndSmallPicturesAreHandedOverAndDamagedOnesAsNull) {
    // This one has enough pixels to be decoded on the worker, and noise, so that each must be right.
    const auto noise = make<Picture>(160, 120);
    uint32_t seed = 1;
    for (uint32_t& pixel : noise->pixels()) pixel = (seed = seed * 1664525 + 1013904223) | 0xFF000000;
    const std::string large = encodePng(*noise);
    std::string damaged = large;
    damaged.resize(damaged.size() / 2);
    const Function note = [&](const Ref<DisplayLoader>& loader, std::string name) {
        const auto picture = loader ? loader->picture() : nullptr;
        calls.push_back(picture ? fmt::format("{} {}x{} {:x}", name, picture->width(), picture->height(),
                                              picture->pixel(picture->width() - 1, picture->height() - 1))
                                : name + " null");
    };
    BytearrayToDisplay::loadBinaryData(make<Bytes>(large), note, "large");
    BytearrayToDisplay::loadBinaryData(make<Bytes>(png(kRed, 30, 20)), note, "small");
    BytearrayToDisplay::loadBinaryData(make<Bytes>(damaged), note, "damaged");
    BytearrayToDisplay::loadBinaryData(make<Bytes>("GIF89a"), note, "other");
    advance(20);

    const std::string lastNoise = fmt::format("large 160x120 {:x}", noise->pixel(159, 119));
    EXPECT_THAT(calls, testing::UnorderedElementsAre(lastNoise, "small 30x20 ffff0000", "damaged null",
                                                     "other null"));
    EXPECT_EQ(logged("BytearrayToDisplayErr:"), 2);
}

TEST_F(ReadersTest, ModulesThatCannotBeHadGiveNull) {
    const Function note = [&](const Value& content, std::string cs) {
        calls.push_back(content.toText() + cs);
    };
    ModuleLoader::load(writeAppFile("/forged.qmod", "\177ELF"), note, " forged");
    ModuleLoader::load("missing.qmod", note, " missing");
    ModuleLoader::load(buildDir() + "/tests/samples/SampleCore.qmod", note, " signed");
    BytearrayToDisplay::loadBinaryData(nullptr, note, " empty", BytearrayToDisplay::kModule);
    advance(3005);
    EXPECT_THAT(calls, ElementsAre("null forged", "null missing", "visit 1 signed"));
    advance(10);
    EXPECT_EQ(calls.back(), "null empty");
    for (const auto line : {"forged.qmod", "missing.qmod", "转换二进制文件为显示对象超时"})
        EXPECT_TRUE(takeError(line));
}

}  // namespace
}  // namespace quorin::test
