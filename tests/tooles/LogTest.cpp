/*
 * Drives the log through its stored lines, its sinks and the debug commands. A line always has two
 * possible destinations, the store that getDebugString reads and the trace that logged counts, and
 * the tests tell them apart.
 */
#include "tooles/Log.h"

#include "game/debug/DebugUDP.h"
#include "support/GameTest.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using LogTest = test::GameTest;

TEST_F(LogTest, StoresOnlyErrorsUnlessADeveloperIsWatching) {
    allowErrors();
    // The switch is case-sensitive: with "TRUE" just the guarded error is stored.
    Util::appConfig.set("debug", "TRUE");
    Log::debug("plain");
    Log::debug("tip", Log::TIP);
    guard("failedErr:", [] { fail("boom"); });
    Util::appConfig.set("debug", "true");
    Log::debug("watched");
    EXPECT_EQ(Log::getDebugString(), "failedErr:boom\nwatched\n");

    Log::clearAndStop();
    Log::debug("stopped", Log::ERROR);
    EXPECT_EQ(Log::getDebugString(), "");
    // After the stop even an error is merely traced.
    EXPECT_EQ(logged("stopped"), 1);
}

TEST_F(LogTest, DropsTheOlderHalfWhenFull) {
    Util::isDemo = true;
    for (int line = 1; line <= Log::MAX_NUM; ++line) Log::debug(toText(line));
    EXPECT_EQ(Log::debugCatch()->size(), 250);
    EXPECT_EQ(Log::debugCatch()->at(0)["str"].str(), "251");
}

TEST_F(LogTest, SinksRunNewestFirstWhateverTheyDo) {
    Util::isDemo = true;
    std::string heard;
    const Function older = [&](const Value& record) { heard += "older:" + record["type"].str(); };
    Log::addAppendLogFun(older);
    // Adding the same sink twice still gives one call per line.
    Log::addAppendLogFun(older);
    Log::addAppendLogFun([&] {
        heard += "newer ";
        // Logging inside a sink must not call the sinks again, or this would recurse.
        Log::debug("a sink that logs");
        fail("and throws");
    });
    Log::debug("line", Log::TIP);
    EXPECT_EQ(heard, "newer older:1");
}

TEST_F(LogTest, TheLastCommandOfANameRunsAndItsFailureIsOnlyTraced) {
    DebugUDP::addCommend("level", [] { ADD_FAILURE(); });
    DebugUDP::addCommend("level", [](const std::string& parameter, const MaybeText& peer) {
        fail("{} from {}", parameter, peer.value_or("the device"));
    });
    DebugUDP::getInstance()->runCommend("level", "12");
    DebugUDP::removeCommend("level");
    // After the removal this does nothing, so the trace below counts one failure.
    DebugUDP::getInstance()->runCommend("level", "12");
    EXPECT_EQ(logged("12 from the device"), 1);
}

}  // namespace
}  // namespace quorin
