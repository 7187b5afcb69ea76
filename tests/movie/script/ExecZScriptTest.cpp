/*
 * Puts script text on the frames of small clips, plays them, and checks when hooks run, what clips
 * share and what remains after a clip or the scene ends. Scripts report through pluginObj.note
 * into `heard`, so that list shows the order of the calls. Frame 0 runs while its clip is being
 * made, so notes can arrive before play().
 */
#include "movie/script/ExecZScript.h"

#include "../clip/ClipTest.h"
#include "parser/DY.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class ClipScripts : public ClipTest {
public:
    ClipScripts() {
        // The function holds this fixture's address, so scripts may call it only while the test
        // object lives.
        Util::pluginObj.set("note", Function([this](std::string what) { heard.push_back(std::move(what)); }));
    }

    /// A clip of three frames, with these scripts from its first frame on.
    Ref<ZClip> scripted(std::initializer_list<std::string> scripts) {
        ClipRecord record(3);
        int frame = 0;
        for (const std::string& script : scripts) record.at("scriptObj2", frame++, script);
        return clipOf(record.layer({keyframe("a", 3)}));
    }
    // `what` stands between single quotes in the script, so it must not contain one.
    static std::string noting(std::string_view hook, std::string_view what, std::string_view then = "") {
        return fmt::format("function {}(){{ pluginObj.note('{}'); {} }}", hook, what, then);
    }
};

TEST_F(ClipScripts, HooksRunInTheirOrder) {
    const auto clip =
        scripted({noting("onFrameComplete", "left") + noting("dispose", "gone"),
                  noting("onFrame", "frame") + noting("onStart", "start") + noting("onEnterFrame", "enter")});
    clip->play();
    nextFrames(clip, 1);
    EXPECT_THAT(heard, ElementsAre("left", "enter", "start", "frame", "enter"));

    heard.clear();
    // Three steps from frame 1 pass 2, 0 and 1: onEnterFrame is heard three times, "left" once on
    // leaving frame 0, and onStart not again.
    nextFrames(clip, 3);
    clip->dispose();
    EXPECT_THAT(heard, ElementsAre("enter", "enter", "left", "frame", "enter", "gone"));
    EXPECT_TRUE(ExecZScript::execCatch().empty());
}

TEST_F(ClipScripts, ClipsShareTheCompiledTextButNotTheirVariables) {
    // The text ends in a line comment, which would swallow whatever the engine appended without a
    // line feed first.
    const std::string count =
        "function onStart(){ if (zobj.n == null) { zobj.n = 0; } zobj.n = zobj.n + 1; gobj.last = zmc; } // "
        "no line feed";
    const auto one = scripted({count, count});
    const auto two = scripted({count});
    EXPECT_EQ(&one->ecz->getCurrZScript()->rootnode(), &two->ecz->getCurrZScript()->rootnode());
    EXPECT_EQ(ExecZScript::getValue("last").as<ZClip>(), two);

    // Frame 1 holds the same text, yet its onStart runs too and raises n from 1 to 2, because zobj
    // belongs to the clip.
    one->gotoStop(1);
    EXPECT_EQ(one->getValue("n"), 2);
    EXPECT_EQ(two->getValue("n"), 1);
}

TEST_F(ClipScripts, AScriptMayStopOrDisposeItsClip) {
    const auto held = scripted({"function onFrameComplete(){ zmc.stop(); }"});
    // The clip is gone after onStart, so the onFrame that would come next must stay unheard.
    const auto gone =
        scripted({"", noting("onStart", "start", "zmc.dispose();") + noting("onFrame", "frame")});
    held->play();
    gone->play();
    advance(300);
    EXPECT_EQ(held->currentFrame(), 0);
    EXPECT_TRUE(gone->isDispose());
    EXPECT_THAT(heard, ElementsAre("start"));
}

TEST_F(ClipScripts, FailuresAreLoggedAndTheClipPlaysOn) {
    const auto clip =
        scripted({"function onStart(){ zobj.no.such(); }" + noting("onFrame", "frame"), "function ("});
    EXPECT_EQ(logged("onStart"), 1);
    clearLog();
    clip->play();
    // Frame 1, whose text cannot be parsed, is reached twice here, which matches the two log
    // lines. "frame" was noted once at creation, despite the failed onStart, and once on the
    // return to frame 0.
    EXPECT_THAT(nextFrames(clip, 4), ElementsAre(1, 2, 0, 1));
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_THAT(heard, ElementsAre("frame", "frame"));

    clip->gotoStop(0);
    clip->ecz->onHit({}, {}, {});
    EXPECT_TRUE(takeError("onHit"));
}

TEST_F(ClipScripts, EveryScriptHearsOfAHitButOnlyTheCurrentOneOfAShake) {
    const auto clip = scripted({noting("onUnderAttack", "first", "return false;") + noting("onShake", "old"),
                                "function onUnderAttack(zg, a, u, fx){ fx.mcName = zg; return true; }" +
                                    noting("onShake", "shake")});
    const Value spark = Value::record();
    EXPECT_FALSE(clip->ecz->onUnderAttack("wolf", {}, {}, spark));
    // From here both scripts are asked, and the newer true prevails over the older false. `spark`
    // is passed by reference, so the script's write to it is seen here.
    clip->gotoStop(1);
    EXPECT_TRUE(clip->ecz->onUnderAttack("wolf", {}, {}, spark));
    EXPECT_EQ(spark["mcName"], "wolf");
    clip->ecz->onShake();
    EXPECT_THAT(heard, ElementsAre("first", "first", "shake"));
}

TEST_F(ClipScripts, ListenersHearOnlyOfRealChangesToGlobalVariables) {
    ExecZScript::addValueChange(Util::pluginObj["note"].asFunction());
    ExecZScript::addValueChange([] { fail("not in the way"); });
    ExecZScript::setValue("door", "1");
    // "1" and 1 count as equal, and so do a missing variable and null, so neither call is a
    // change.
    ExecZScript::setValue("door", 1);
    ExecZScript::setValue("unset", nullptr);
    EXPECT_THAT(heard, ElementsAre("door"));
}

TEST_F(ClipScripts, APublishedFunctionOutlivesItsClipUntilTheSceneEnds) {
    // Storing the function in zobj ties it to the clip's own variables; the count of DY below
    // shows that such a ring is released as well.
    const std::string publish =
        "function onStart(){ gobj.cheer = cheer; zobj.cheer = cheer; }" + noting("cheer", "cheer");
    scripted({publish})->dispose();
    ExecZScript::getValue("cheer")();
    EXPECT_THAT(heard, ElementsAre("cheer"));

    const auto survivor = scripted({noting("dispose", "gone") + noting("onEnterFrame", "enter")});
    heard.clear();
    ExecZScript::disposeAll();
    survivor->play();
    advance(200);
    EXPECT_THAT(heard, ElementsAre("gone"));
    EXPECT_EQ(ExecZScript::gobj().size(), 0);
    EXPECT_EQ(Census::count("DY"), 1);  // The interpreter's global instance.

    scripted({publish});
    EXPECT_TRUE(ExecZScript::getValue("cheer").isFunction());
}

}  // namespace
}  // namespace quorin::test
