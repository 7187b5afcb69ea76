/*
 * Puts each test under virtual time and routes trace lines into one record for the whole file,
 * which the static helpers query. The constructor swaps in the sink and empties the record; the
 * destructor puts the earlier sink back and reports the error lines that nobody claimed or
 * allowed. As the record is shared, two fixtures alive at once would mix their logs.
 */
#include "support/GameTest.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"

namespace quorin::test {
namespace {

struct CapturedLog {
    std::vector<std::string> lines;
    std::vector<std::string> unclaimedErrors;
    std::vector<std::string> allowed;
} captured;

// An error goes into both lists, so claiming it leaves it visible to logLines(), and clearLog()
// leaves it unclaimed.
void capture(std::string_view line, Severity severity) {
    captured.lines.emplace_back(line);
    if (severity == Severity::Error) captured.unclaimedErrors.emplace_back(line);
    // The runner shows this only if the test fails.
    fmt::print("  log: {}{}\n", severity == Severity::Error ? "ERROR " : "", line);
}

// The lambda keeps only a view, so the text has to outlive it; callers use it up within one
// expression.
auto containing(std::string_view text) {
    return [text](const std::string& line) { return line.find(text) != std::string::npos; };
}

}  // namespace

GameTest::GameTest() : previousSink_(setTraceSink(capture)) {
    captured = {};
    Clock::useVirtualTime();
}

GameTest::~GameTest() {
    setTraceSink(previousSink_);
    // Allowed texts are applied only here, at the end, so allowErrors() also covers errors logged
    // before it was called.
    for (const auto& text : captured.allowed) std::erase_if(captured.unclaimedErrors, containing(text));
    for (const auto& line : captured.unclaimedErrors)
        ADD_FAILURE() << "Unexpected error in the log: " << line;
}

void GameTest::advance(double milliseconds) {
    EventLoop::runFor(milliseconds);
}

void GameTest::advanceFrames(int count) {
    EventLoop::runFrames(count);
}

void GameTest::settle() {
    EventLoop::runFor(0);
}

bool GameTest::advanceUntil(const std::function<bool()>& done, double limitMs) {
    return EventLoop::runUntil(done, limitMs);
}

const std::vector<std::string>& GameTest::logLines() {
    return captured.lines;
}

int GameTest::logged(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(captured.lines, containing(text)));
}

bool GameTest::takeError(std::string_view text) {
    // Removes every matching line at once, so a second call is false until such an error is logged
    // again.
    return std::erase_if(captured.unclaimedErrors, containing(text)) > 0;
}

std::vector<std::string> GameTest::takeErrors() {
    return std::exchange(captured.unclaimedErrors, {});
}

void GameTest::allowErrors(std::string_view text) {
    captured.allowed.emplace_back(text);
}

void GameTest::clearLog() {
    captured.lines.clear();
}

}  // namespace quorin::test
