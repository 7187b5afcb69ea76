/*
 * Checks how device settings are read from and written to the "config" store, and how a font file
 * is found, registered and reported to a callback. Settings pass through LocalStore, while the
 * demo flag, the vibration hook and the default font name are shared fields of Util that the cases
 * set directly. Font loading finishes later, so those cases settle before looking at the answer.
 */
#include "tooles/util/Preferences.h"

#include <gmock/gmock.h>

#include "logic/storage/AirLoadFile.h"
#include "platform/font/Fonts.h"
#include "platform/storage/LocalStore.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using PreferencesTest = test::EngineTest;

TEST_F(PreferencesTest, AFreshDeviceHasEverythingOnButTheDeveloperSwitches) {
    // With the demo flag on, the two developer switches are off by their own default and not
    // because the flag holds them back.
    Util::isDemo = true;
    EXPECT_TRUE(Util::isPlaySound() && Util::isShowLight() && Util::isShowParticle() && Util::isVibrate());
    EXPECT_FALSE(Util::isHoldDirLib() || Util::isHoldAllLib());
    EXPECT_EQ(Util::imglevel(), 10);
}

TEST_F(PreferencesTest, ReadsWhatAnEarlierRunStored) {
    // Off has two stored forms: -1 for sound and light, false for particles and vibration. An
    // imglevel of 0 is a real value and must not turn into the default 10.
    const Value earlier = json::parse(
        R"({"playSoundType":-1,"isShowLight":-1,"isShowParticle":false,"isVibrate":false,"imglevel":0})");
    for (const auto& [key, value] : earlier.entries()) LocalStore::open("config")->set(key, value);

    EXPECT_FALSE(Util::isPlaySound() || Util::isShowLight() || Util::isShowParticle() || Util::isVibrate());
    EXPECT_EQ(Util::imglevel(), 0);
}

TEST_F(PreferencesTest, SettersReachTheDiskAndTheDeveloperSwitchesCountOnlyInADemo) {
    Util::setIsPlaySound(false);
    Util::setIsShowLight(true);
    Util::setIsShowParticle(false);
    Util::setImglevel(3);
    // Turning this switch on turns isHoldDirLib on as well, as the stored record below shows.
    Util::setIsHoldAllLib(true);
    // Closing the stores makes the next open fetch the values again, so the comparison does not
    // rest on the instance the setters used.
    LocalStore::closeAll();
    EXPECT_EQ(json::stringify(LocalStore::open("config")->data()),
              R"({"playSoundType":-1,"isShowLight":1,"isShowParticle":false,"imglevel":3,)"
              R"("isHoldDirLib":true,"isHoldAllLib":true})");

    // Both switches are stored as true, but read as false until the demo flag is set.
    EXPECT_FALSE(Util::isHoldDirLib() || Util::isHoldAllLib());
    Util::isDemo = true;
    EXPECT_TRUE(Util::isHoldDirLib() && Util::isHoldAllLib());
}

TEST_F(PreferencesTest, VibratesOnlyWhileAllowed) {
    // The durations 100, 200 and 400 differ so that the total tells which calls got through. Only
    // 200 may count: the first call has no hook and the last is disallowed. The hook's error must
    // not escape from vibrate.
    Util::vibrate(100);
    double total = 0;
    Util::_vibrate = [&](double ms) {
        total += ms;
        fail("no motor");
    };
    Util::vibrate(200);
    Util::setIsVibrate(false);
    Util::vibrate(400);
    EXPECT_EQ(total, 200);
}

class EmbedFontTest : public test::EngineTest {
protected:
    // embedFont obtains its bytes through this hook, so it has to be set before any font is asked
    // for.
    EmbedFontTest() { Util::getFileByteArray = AirLoadFile::getFileByteArray; }

    void embed() {
        // The arguments are copied out, to be examined after the callback has returned.
        Util::embedFont(kPath, [this](Args arguments) { answers.assign(arguments.begin(), arguments.end()); },
                        {"context"});
        settle();
    }

    static constexpr std::string_view kPath = "/res/other/font";
    // These tests need this font installed on the machine; the face name in the answers comes from
    // it.
    const std::string font = File("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf").read();
    /// What the callback heard: the names of the faces registered, then the caller's arguments.
    std::string answered() const {
        const Value list = Value::list();
        for (const Value& answer : answers) list.push(answer);
        return json::stringify(list);
    }

    static constexpr std::string_view kAnswer = R"([["DejaVu Sans Mono"],"context"])";
    // A refusal still reaches the callback, with null where the list of names would be.
    static constexpr std::string_view kRefused = R"([null,"context"])";
    std::vector<Value> answers;
};

TEST_F(EmbedFontTest, TheApplicationsCopyBecomesTheDefaultFontOnce) {
    writeAppFile(kPath, font);
    writeCacheFile(kPath, "not read where modules are not loaded");
    // Makes embedFont pass over the cache copy, whose text could not be registered as a font.
    Util::isLoadModule = false;
    embed();
    EXPECT_EQ(answered(), kAnswer);
    EXPECT_EQ(Util::defFontName, "DejaVu Sans Mono");

    // Emptied so that any second answer would show: a repeated request is logged and its callback
    // is not called.
    answers.clear();
    embed();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(logged("已经加载，不需要重复加载"), 1);
}

TEST_F(EmbedFontTest, AnUpdatedCopyAnswersToTheDefaultName) {
    writeCacheFile(kPath, font);
    embed();
    EXPECT_EQ(answered(), kAnswer);
    // The default name stays, and the updated font is registered under it, so text that asks for
    // that name gets the new face.
    EXPECT_EQ(Util::defFontName, "微软雅黑");
    EXPECT_THAT(Fonts::registered(), testing::Contains(testing::Field(&FontInfo::name, "微软雅黑")));
}

TEST_F(EmbedFontTest, AnUpdatedFileThatIsNoFontIsRefused) {
    writeCacheFile(kPath, "\177ELF");
    embed();
    EXPECT_TRUE(takeError("加载字体文件路径:/res/other/font 错误"));
    EXPECT_EQ(answered(), kRefused);
    EXPECT_TRUE(Fonts::registered().empty());
}

// A developer's font test hands over a file by its own path: its faces join, and the default stays.
TEST_F(EmbedFontTest, AFontFileNamedOutrightAddsItsFacesOnly) {
    const std::string path = writeCacheFile("/fonts/mono.ttf", font);
    // Set beforehand to show that a file given by its full path does not replace it.
    Util::defFontName = "微软雅黑";
    Util::embedFont(path, [this](Args arguments) { answers.assign(arguments.begin(), arguments.end()); });
    settle();
    EXPECT_EQ(answered(), R"([["DejaVu Sans Mono"]])");
    EXPECT_EQ(Util::defFontName, "微软雅黑");
}

}  // namespace
}  // namespace quorin
