/*
 * Plays sounds through the Util helpers and checks which Sound object was chosen and at what
 * volume. Sounds come from a default library, a named library, an alias registered with PlaySound,
 * or a streamed file. The fixture sets up both libraries first, and the cases then look at the
 * newest entry in PlaySound's list of playing sounds.
 */
#include "tooles/util/Sounds.h"

#include <set>

#include "movie/sound/PlaySound.h"
#include "movie/sound/PlayingSound.h"
#include "platform/audio/codec/MediaWriter.h"
#include "runtime/codec/Json.h"
#include "support/Tones.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Preferences.h"

namespace quorin {
namespace {

class SoundHelpersTest : public test::EngineTest {
protected:
    SoundHelpersTest() {
        // The default library is asked for as a module, and served by the clip library of that name.
        test::writeLibrary("SoundLib", "sound", libraryOf({"click"}));
        ZAssetManager::getInstance()->addLoad("SoundLib.qmod", "sound");
        ZAssetManager::getInstance()->loadStart();
        // The module loads over time; without this wait the default library would not be there for
        // the first lookup.
        advance(500);
        test::provideLibrary("steps", "sound", libraryOf({"left", "right", "walk"}));
    }

    // All names share the same audio data but get separate Bytes, as the tests tell sounds apart
    // by identity and not by content.
    Value libraryOf(std::initializer_list<const char*> names) const {
        const Value sObj = Value::record();
        for (const char* name : names) sObj.set(name, make<Bytes>(mp3));
        return Value::record({{"sObj", sObj}});
    }
    // The newest sound is at the back, so call this only after a play has succeeded.
    static Ref<PlayingSound> lastPlayed() { return PlaySound::PlayingV().back(); }

    // As a member it is ready before the constructor body, which already needs it in libraryOf.
    const std::string mp3 = MediaWriter::encodeMp3(test::tone(500, 0.5, 0.5));
};

TEST_F(SoundHelpersTest, FindsSoundsInTheNamedOrTheDefaultLibrary) {
    ASSERT_TRUE(Util::getSound("click"));
    // An empty library name means the default library.
    EXPECT_EQ(Util::getSound("click", ""), Util::getSound("click"));
    EXPECT_TRUE(Util::playSoundByString("steps:left"));
    // The default library has this sound, but a named library is not supplemented from it.
    EXPECT_FALSE(Util::getSound("click", "steps", true));

    EXPECT_FALSE(Util::playSound("click", "steps"));
    EXPECT_TRUE(takeError("获取声音错误，声音没有找到 声音名:click 隶属库文件:steps"));
    EXPECT_TRUE(takeError("没有找到Sound"));
}

TEST_F(SoundHelpersTest, ANamedLibraryOverridesAnAliasButNotItsVolume) {
    // The alias shares its name with a real sound in the same library, so the two can be told
    // apart below.
    PlaySound::registerSound("walk", "left", "steps", 0.5);

    ASSERT_TRUE(Util::playSound("walk", {}, {.volume = 0.8}));
    EXPECT_EQ(lastPlayed()->s, Util::getSound("left", "steps"));
    // The volumes multiply: 0.8 asked for times the alias's 0.5.
    EXPECT_EQ(lastPlayed()->volume, 0.4);
    ASSERT_TRUE(Util::playSound("walk", "steps"));
    EXPECT_NE(lastPlayed()->s, Util::getSound("left", "steps"));
    EXPECT_EQ(lastPlayed()->volume, 0.5);
}

TEST_F(SoundHelpersTest, OnlyAmbientSoundStartsSilent) {
    // Silence is refused as not worth playing, except in this one group, whose name is not kept on
    // the playing sound.
    EXPECT_FALSE(Util::playSound("click", {}, {.volume = 0}));
    ASSERT_TRUE(Util::playSound("click", {}, {.volume = 0, .group = "aroundSound"}));
    EXPECT_FALSE(lastPlayed()->group);
}

TEST_F(SoundHelpersTest, TheSoundSwitchReachesWhatIsPlaying) {
    const auto channel = Util::playSound("click", {}, {.volume = 0.5});
    // Mutes the channel without ending it, so that switching back on can restore its own 0.5.
    Util::setIsPlaySound(false);
    EXPECT_EQ(channel->soundTransform().volume, 0);
    Util::setIsPlaySound(true);
    EXPECT_EQ(channel->soundTransform().volume, 0.5);
}

TEST_F(SoundHelpersTest, DesignersTextsAreParsedOnceAndAChoiceIsDrawnAtEveryPlay) {
    // The forms are a name, "name;library" and "library:choice|choice". What follows a second
    // colon, here "more", is dropped.
    const Value hit = json::parse(R"({"a":"click","b":"left;steps","c":"steps:left|right:more","d":5})");
    EXPECT_TRUE(Util::playSoundFromStr(hit, "a"));
    EXPECT_TRUE(Util::playSoundFromStr(hit, "b"));
    EXPECT_FALSE(Util::playSoundFromStr(hit, "d") || Util::playSoundFromStr(hit, "missing"));

    std::set<Sound*> heard;
    // With an even draw, forty plays would miss one of the two sounds about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        PlaySound::stopAll();
        ASSERT_TRUE(Util::playSoundFromStr(hit, "c"));
        heard.insert(lastPlayed()->s.get());
    }
    EXPECT_EQ(heard.size(), 2u);
    // The parsed form replaces the text in the caller's record. A choice stays a list, which is
    // why it can be drawn anew each time, and the number is left alone.
    EXPECT_EQ(json::stringify(hit),
              R"({"a":["click",null],"b":["left","steps"],"c":[["left","right"],"steps"],"d":5})");
}

TEST_F(SoundHelpersTest, AStreamedFileIsKeptUntilTheCacheIsDropped) {
    writeCacheFile("/res/sound/theme.mp3", mp3);
    const auto play = [](std::string_view name) {
        PlaySound::stopAll();
        return Util::playSoundFromName(name) ? lastPlayed()->s : nullptr;
    };

    const auto first = play("theme");
    ASSERT_TRUE(first);
    // The extension is optional, and both spellings share one cached sound.
    EXPECT_EQ(play("theme.mp3"), first);
    Util::disposeAllSoundCatch();
    // The first sound is still held here, so a newly made one cannot have the same address.
    EXPECT_NE(play("theme"), first);
    // The path leads back to the same file, but a name that climbs out of its folder is refused
    // outright.
    EXPECT_THROW(play("../sound/theme"), Error);
}

}  // namespace
}  // namespace quorin
