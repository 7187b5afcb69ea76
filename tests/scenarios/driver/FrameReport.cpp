#include "scenarios/driver/FrameReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "scenarios/driver/Probe.h"

namespace quorin::play::frames {
namespace {

/// How many of the longest frames the report names.
constexpr size_t kLongestShown = 10;
constexpr double kPercentile = 0.99;

struct Frame {
    EventLoop::FrameCost cost;
    double gameMs = 0;
    /// When it ended on the monotonic clock, to find it in a profile recorded with that clock.
    double endedMs = 0;
    std::string command;
};

/// One stretch under the loading overlay, from the turns that lead to the frame that puts it up to the end of
/// its fade, for timing the loads of scenes and stages.
struct Load {
    EventLoop::FrameCost cost;
    int frames = 0;
    /// On the monotonic clock, and on the game's.
    double startedMs = 0;
    double endedMs = 0;
    double gameStartedMs = 0;
    double gameEndedMs = 0;
    std::string command;
    /// Where it led; absent while it goes on.
    std::optional<std::string> stage;
};

struct {
    std::string reportFile;
    std::string command;
    std::vector<Frame> measured;
    std::vector<Load> loads;
    double lastFrameEndedMs = 0;
    double lastFrameGameMs = 0;
    int loadingCount = 0;
    bool wasLoading = false;
} run;

/// The loading overlay counts from the frame that puts it up to the end of its fade. Before the main program
/// is loaded, the launcher shows nothing but the progress of its unpacking, updating and loading.
bool isLoadingShown() {
    try {
        const auto overlay = evaluate("ZLoading.instance").as<DisplayObject>();
        return overlay && overlay->parent();
    } catch (const std::exception&) {
        // The main program brings that class.
        return true;
    }
}

/// The stage that the player is on, where there is one yet.
std::string currentStage() {
    try {
        return evaluate("ShowStageLogic.instance.stageObj.name").toText();
    } catch (const std::exception&) {
        return {};
    }
}

void noteLoading(const EventLoop::FrameCost& cost, double endedMs, double gameMs, bool isLoading) {
    if (!run.wasLoading) {
        run.loads.push_back({.startedMs = run.lastFrameEndedMs,
                             .gameStartedMs = run.lastFrameGameMs,
                             .command = run.command});
    }
    Load& load = run.loads.back();
    load.cost.processorMs += cost.processorMs;
    load.cost.wallMs += cost.wallMs;
    ++load.frames;
    load.endedMs = endedMs;
    load.gameEndedMs = gameMs;
    if (!isLoading) load.stage = currentStage();
}

void note(const EventLoop::FrameCost& cost) {
    const double endedMs = Clock::stopwatch();
    const double gameMs = Clock::now() - Clock::kStart;
    const bool isLoading = isLoadingShown();
    if (run.wasLoading || isLoading) {
        noteLoading(cost, endedMs, gameMs, isLoading);
        ++run.loadingCount;
    } else {
        run.measured.push_back({cost, gameMs, endedMs, run.command});
    }
    run.wasLoading = isLoading;
    run.lastFrameEndedMs = endedMs;
    run.lastFrameGameMs = gameMs;
}

double peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr double kKbInMb = 1024;
    return usage.ru_maxrss / kKbInMb;
}

std::string describe(const Frame& frame) {
    return fmt::format("{:.2f} ms ({:.2f} ms of the wall clock) at {:.0f} ms, in \"{}\", ending at {:.3f} s",
                       frame.cost.processorMs, frame.cost.wallMs, frame.gameMs, frame.command,
                       frame.endedMs / 1000);
}

}  // namespace

void startIfAsked() {
    const char* file = std::getenv("ASHVALE_FRAME_REPORT");
    if (!file || !*file) return;

    run.reportFile = file;
    run.lastFrameEndedMs = Clock::stopwatch();
    EventLoop::watchFrames(note);
}

void setCommand(const std::string& command) {
    run.command = command;
}

void writeReport() {
    if (run.reportFile.empty()) return;

    std::vector<Frame> frames = run.measured;
    std::ranges::stable_sort(frames, std::ranges::greater(),
                             [](const Frame& f) { return f.cost.processorMs; });
    const auto longestByWall =
        std::ranges::max_element(frames, std::ranges::less(), [](const Frame& f) { return f.cost.wallMs; });

    std::ofstream out(run.reportFile, std::ios::app);
    out << fmt::format("frames {} measured, {} under the loading overlay\n", frames.size(), run.loadingCount);
    if (!frames.empty()) {
        const size_t atPercentile =
            static_cast<size_t>(static_cast<double>(frames.size()) * (1 - kPercentile));
        out << fmt::format("99th percentile {:.2f} ms\n", frames[atPercentile].cost.processorMs);
        out << "longest by the wall clock " << describe(*longestByWall) << "\n";
        for (size_t i = 0; i < std::min(kLongestShown, frames.size()); ++i)
            out << describe(frames[i]) << "\n";
        out << fmt::format("longest {:.2f}\n", frames.front().cost.processorMs);
    }
    for (const Load& load : run.loads) {
        out << fmt::format(
            "load {:.0f} ms of the game thread, {:.0f} ms of the wall clock ({:.0f} ms in turns), "
            "{:.0f} ms of game time in {} frames, into \"{}\", in \"{}\", from {:.3f} s to {:.3f} s\n",
            load.cost.processorMs, load.endedMs - load.startedMs, load.cost.wallMs,
            load.gameEndedMs - load.gameStartedMs, load.frames, load.stage.value_or("(unfinished)"),
            load.command, load.startedMs / 1000, load.endedMs / 1000);
    }
    out << fmt::format("memory {:.0f}\n", peakMemoryMb());
}

}  // namespace quorin::play::frames
