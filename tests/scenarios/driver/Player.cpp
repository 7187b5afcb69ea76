#include "scenarios/driver/Player.h"

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "Ashvale.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/RootTexture.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/File.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "scenarios/driver/FrameReport.h"
#include "scenarios/driver/Probe.h"
#include "scenarios/driver/Words.h"

namespace quorin::play {
namespace {

/// How much game time anything that is waited for may take.
constexpr double kPatienceMs = 120'000;
/// How long a finger or key stays down, and the game is given to react.
constexpr double kPressMs = 60;
constexpr int kDragSteps = 10;

struct {
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    std::vector<std::string> allowed;
    /// The lines before this one have been waited for already.
    size_t unread = 0;
} heard;

/// What the game last handed to `Reply.keep`: a scenario passes that as a callback where it needs the answer,
/// instead of a game method that would take the answer as state of its own.
Value lastReply;

/// The value that the command `note` hands back with its answer.
std::string noted;

const auto kReply = defineStatics("play.Reply")
                        .staticFunction("keep", Function([](const Value& reply) { lastReply = reply; }))
                        .staticField("last", &lastReply);

void listen(std::string_view line, Severity severity) {
    heard.lines.emplace_back(line);
    if (severity == Severity::Error) heard.errors.emplace_back(line);
    std::cerr << fmt::format("{:9.0f} {}{}\n", Clock::now() - Clock::kStart,
                             severity == Severity::Error ? "ERROR " : "", line);
}

void failOnUnexpectedError() {
    for (const std::string& error : std::exchange(heard.errors, {})) {
        const auto allows = [&](const std::string& part) { return text::contains(error, part); };
        if (std::ranges::none_of(heard.allowed, allows)) fail("the game logged an error: {}", error);
    }
}

/// False when it has not come about in time.
bool waitFor(const std::function<bool()>& done) {
    const auto isOver = [&] {
        failOnUnexpectedError();
        return done();
    };
    return isOver() || EventLoop::runUntil(isOver, kPatienceMs);
}

Ref<DisplayObject> waitForDisplay(Ref<DisplayObject> (*find)(std::string_view), std::string_view what) {
    if (!waitFor([&] { return static_cast<bool>(find(what)); })) {
        std::cerr << describeScreen();
        fail("\"{}\" is not on show", what);
    }
    return find(what);
}

void expectNoText(Words& line) {
    if (findByText(line.rest())) {
        std::cerr << describeScreen();
        fail("\"{}\" is on show", line.rest());
    }
}

void untilHolds(Words& line) {
    std::string seen;
    const auto check = [&] {
        try {
            return holds(line.rest(), seen);
        } catch (const Error& error) {
            seen = error.what();
            return false;
        }
    };
    if (!waitFor(check)) fail("it never held; last seen: {}", seen);
}

void expectHolds(Words& line) {
    if (std::string seen; !holds(line.rest(), seen)) fail("it does not hold; seen: {}", seen);
}

void untilLogged(Words& line) {
    const auto isLogged = [&] {
        while (heard.unread < heard.lines.size()) {
            if (text::contains(heard.lines[heard.unread++], line.rest())) return true;
        }
        return false;
    };
    if (!waitFor(isLogged)) fail("it was never logged");
}

void neverLogged(Words& line) {
    const std::string part = evaluate(line.rest()).str();
    if (part.empty()) fail("there is no text to look for");
    for (const std::string& logged : heard.lines) {
        if (text::contains(logged, part)) fail("it was logged: {}", logged);
    }
}

/// A point is given as shares of the window's width and height.
Point pointOf(Words& line) {
    const double x = line.number() * NativeStage::instance()->stageWidth();
    return {x, line.number() * NativeStage::instance()->stageHeight()};
}

void tap(Point at) {
    Input::touchBegin(at);
    EventLoop::runFor(kPressMs);
    Input::touchEnd(at);
    EventLoop::runFor(kPressMs);
}

/// One finger from the first point through every further one.
void drag(Words& line) {
    Point from = pointOf(line);
    Input::touchBegin(from);
    do {
        const Point to = pointOf(line);
        for (int step = 1; step <= kDragSteps; ++step) {
            EventLoop::runFrames(1);
            const double share = static_cast<double>(step) / kDragSteps;
            Input::touchMove({std::lerp(from.x, to.x, share), std::lerp(from.y, to.y, share)});
        }
        from = to;
    } while (!line.empty());
    Input::touchEnd(from);
}

int keyOf(Words& line) {
    static const std::map<std::string, int> kNamed = {
        {"left", KeyCode::LEFT}, {"right", KeyCode::RIGHT},         {"up", KeyCode::UP},
        {"down", KeyCode::DOWN}, {"space", KeyCode::SPACE},         {"enter", KeyCode::ENTER},
        {"back", KeyCode::BACK}, {"backspace", KeyCode::BACKSPACE}, {"semicolon", KeyCode::SEMICOLON}};
    const std::string name = line.word();
    if (name.size() == 1) return text::toUpper(name)[0];
    if (!kNamed.contains(name)) fail("no key is called \"{}\"", name);
    return kNamed.at(name);
}

void pressKeys(Words& line) {
    while (!line.empty()) {
        const int key = keyOf(line);
        Input::keyDown(key);
        EventLoop::runFor(kPressMs);
        Input::keyUp(key);
        EventLoop::runFor(kPressMs);
    }
}

/// Whether `inner` is `outer` or lies inside it.
bool isWithin(Ref<DisplayObject> inner, const DisplayObject& outer) {
    for (; inner; inner = inner->parent()) {
        if (inner.get() == &outer) return true;
    }
    return false;
}

/// Whether something below the root, from `display` up, takes touches: then the game's screen gets none.
bool isNativeControl(Ref<DisplayObject> display) {
    for (; display && display->parent(); display = display->parent()) {
        if (display->takesText() || display->hasEventListener(TouchEvent::TOUCH)) return true;
    }
    return false;
}

/// Whether a touch at a point of the window would reach `display`, as the window's input finds its target.
bool reaches(const DisplayObject& display, Point at) {
    const auto native = NativeStage::instance();
    const auto above = native->hitTest(at);
    if (display.stage() == native) return isWithin(above, display);
    const auto screen = Screen::current();
    if (!screen || !screen->visible || isNativeControl(above)) return false;
    return isWithin(screen->stage()->hitTest(screen->fromNative(at)), display);
}

/// The middles of the displays on show that listen to touches and that a touch at their middle reaches, as
/// shares of the window: "X,Y X,Y ...". The stages do not count: a stage hears every touch that nothing
/// else stops, a touch guard's too, and the game's own stage always listens for the developer gestures.
void noteControls(Words&) {
    const auto native = NativeStage::instance();
    const double width = native->stageWidth();
    const double height = native->stageHeight();
    std::string found;
    const auto take = [&](DisplayObject& display) {
        if (!display.hasEventListener(TouchEvent::TOUCH)) return;
        const Point middle = middleOf(display);
        const bool isInWindow = middle.x >= 0 && middle.y >= 0 && middle.x < width && middle.y < height;
        if (isInWindow && reaches(display, middle))
            found +=
                fmt::format("{}{:.4f},{:.4f}", found.empty() ? "" : " ", middle.x / width, middle.y / height);
    };
    visitOnShow(take);
    noted = found.empty() ? "none" : found;
}

/// Whether nearly all of the frame is of one colour, as a black or empty screen is.
void noteLook(Words&) {
    constexpr double kBlankShare = 0.995;
    NativeStage::instance()->paint();
    const auto frame = Painter::instance().readFrame();
    const auto pixels = frame->pixels();
    const uint32_t first = pixels.empty() ? 0 : pixels[0];
    const auto same = std::ranges::count(pixels, first);
    noted = static_cast<double>(same) >= kBlankShare * static_cast<double>(pixels.size()) ? "blank" : "shown";
}

/// Logs the live objects, the bytes of the live textures and the bytes in use on the heap, once the
/// objects that nothing holds have been freed; then the live objects by class. The log lines that the driver
/// keeps are forgotten first.
void logFootprint(Words&) {
    // The lines heard so far are the driver's, not the game's, and grow with every line that it logs.
    heard.lines.clear();
    heard.lines.shrink_to_fit();
    heard.unread = 0;
    Object::freeUnreferenced();
    // Large blocks, such as pictures' pixels and decoded sounds, are mapped apart from the arenas.
    const struct mallinfo2 heap = mallinfo2();
    std::cerr << fmt::format("footprint objects {} textures {} heap {}\n", Census::total(),
                             RootTexture::totalMemory(), heap.uordblks + heap.hblkhd);
    for (const Census::Row& row : Census::take())
        std::cerr << fmt::format("census {} {}\n", row.className, row.count);
}

double processorMs(clockid_t clock) {
    timespec spent{};
    clock_gettime(clock, &spent);
    return static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
}

/// Lets the game run on for that long, drawing every frame as it does into a window, and logs the frames that
/// it ran, the turns of the event loop, the wall-clock time that passed and the processor time that the game
/// thread took meanwhile: what is not taken was slept, and a loop that sleeps wakes little more often than
/// frames and timers fall due. The processor time of the whole process adds the threads that draw, decode and
/// read. Only on the wall clock does that tell anything.
void logIdle(Words& line) {
    const double span = line.number();
    const auto native = NativeStage::instance();
    const bool paintedEveryFrame = std::exchange(native->paintsEveryFrame, true);
    // Every turn runs the pollers.
    std::uint64_t turns = 0;
    const EventLoop::HookId counter = EventLoop::addPoller([&turns] { ++turns; });
    const std::uint64_t framesBefore = EventLoop::frameCount();
    const double wallBefore = Clock::stopwatch();
    const double busyBefore = processorMs(CLOCK_THREAD_CPUTIME_ID);
    const double allBefore = processorMs(CLOCK_PROCESS_CPUTIME_ID);
    EventLoop::runFor(span);
    const double busy = processorMs(CLOCK_THREAD_CPUTIME_ID) - busyBefore;
    const double all = processorMs(CLOCK_PROCESS_CPUTIME_ID) - allBefore;
    const double wall = Clock::stopwatch() - wallBefore;
    EventLoop::remove(counter);
    native->paintsEveryFrame = paintedEveryFrame;
    std::cerr << fmt::format("idle frames {} turns {} wall {:.1f} busy {:.1f} process {:.1f}\n",
                             EventLoop::frameCount() - framesBefore, turns, wall, busy, all);
}

void saveScreenshot(Words& line) {
    NativeStage::instance()->paint();
    File(line.rest()).write(encodePng(*Painter::instance().readFrame()), File::Survives::Kill);
}

/// What the last console run printed.
std::string consoleOutput;
/// Real time that a console run may take.
constexpr auto kConsolePatience = std::chrono::seconds(60);

/// Runs the developer console against this game, which goes on meanwhile at the pace of the wall clock, for
/// the console lives on real time. A word "device/…" names a file of the data folder.
void runConsole(Words& line) {
    const Settings& settings = Settings::current();
    // Beside the driver, whatever folder the game was given.
    const std::string tool =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ashvale-console";
    std::vector<std::string> words = {tool, "--data-dir", settings.dataDir, "--app-id", settings.app.id};
    while (!line.empty()) {
        std::string word = line.word();
        if (word.starts_with("device/"))
            word = settings.dataDir + word.substr(std::string_view("device").size());
        words.push_back(word);
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) fail("no pipe for the console");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) fail("the console does not start");
    fcntl(output[0], F_SETFL, O_NONBLOCK);

    consoleOutput.clear();
    const auto until = std::chrono::steady_clock::now() + kConsolePatience;
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < until) {
        EventLoop::runFor(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        char buffer[4096];
        for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) > 0;)
            consoleOutput.append(buffer, count);
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    char buffer[4096];
    for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) > 0;)
        consoleOutput.append(buffer, count);
    close(output[0]);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        fail("the console did not end");
    }
    std::cerr << consoleOutput;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the console failed: {}", consoleOutput);
}

void expectOutput(Words& line) {
    if (consoleOutput.find(line.rest()) == std::string::npos) {
        fail("the console did not print \"{}\"", line.rest());
    }
}

void quit(Words&) {
    Input::closeWindow();
    EventLoop::turn();
}

void untilEnded(Words&) {
    if (!waitFor(EventLoop::isQuitting) && !EventLoop::isQuitting()) fail("the game goes on");
}

const std::map<std::string, void (*)(Words&)> kCommands = {
    {"wait", [](Words& line) { EventLoop::runFor(line.number()); }},
    {"until", untilHolds},
    {"expect", expectHolds},
    {"do", [](Words& line) { evaluate(line.rest()); }},
    {"note", [](Words& line) { noted = evaluate(line.rest()).toText(); }},
    {"set", [](Words& line) { assign(line.rest()); }},
    {"until-log", untilLogged},
    {"never-logged", neverLogged},
    {"allow", [](Words& line) { heard.allowed.push_back(line.rest()); }},
    {"until-shown", [](Words& line) { waitForDisplay(findByName, line.rest()); }},
    {"until-text", [](Words& line) { waitForDisplay(findByText, line.rest()); }},
    {"expect-no-text", expectNoText},
    {"tap", [](Words& line) { tap(middleOf(*waitForDisplay(findByName, line.rest()))); }},
    {"tap-text", [](Words& line) { tap(middleOf(*waitForDisplay(findByText, line.rest()))); }},
    {"tap-at", [](Words& line) { tap(pointOf(line)); }},
    {"drag", drag},
    {"press", pressKeys},
    {"hold", [](Words& line) { Input::keyDown(keyOf(line)); }},
    {"release", [](Words& line) { Input::keyUp(keyOf(line)); }},
    {"type", [](Words& line) { Input::typeText(line.rest()); }},
    {"deactivate", [](Words&) { Input::deactivate(); }},
    {"activate", [](Words&) { Input::activate(); }},
    {"lose-context", [](Words&) { GpuContext::loseAndRestore(); }},
    {"shot", saveScreenshot},
    {"describe", [](Words&) { std::cerr << describeScreen(); }},
    {"controls", noteControls},
    {"look", noteLook},
    {"footprint", logFootprint},
    {"idle", logIdle},
    {"now", [](Words&) { noted = toText(Clock::now()); }},
    {"console", runConsole},
    {"expect-output", expectOutput},
    {"quit", quit},
    {"until-ended", untilEnded},
};

std::string obey(Words line) {
    frames::setCommand(line.rest());
    try {
        const std::string name = line.word();
        if (!kCommands.contains(name)) fail("there is no command \"{}\"", name);
        kCommands.at(name)(line);
        if (name != "allow") failOnUnexpectedError();
        const std::string value = std::exchange(noted, {});
        return fmt::format("{} {}{}{}", EventLoop::isQuitting() ? "ended" : "ok", toText(Clock::date()),
                           value.empty() ? "" : " ", value);
    } catch (const std::exception& error) {
        return "failed " + text::replaceAll(error.what(), "\n", " ");
    }
}

}  // namespace

int playGame(double date, int argc, const char* const* argv) {
    if (const auto exitCode = Settings::current().load(argc, argv)) return *exitCode;
    setTraceSink(listen);
    // A run that measures how the game waits between frames needs the wall clock.
    if (!std::getenv("ASHVALE_REAL_TIME")) Clock::useVirtualTime(date);
    // A phone's window is there before the launcher, which sizes it only on the desktop.
    constexpr Point kPhoneScreen{1136, 640};
    NativeStage::instance()->setWindowSize(kPhoneScreen.x, kPhoneScreen.y);
    frames::startIfAsked();
    launcher::Ashvale::start();

    // Through run(), as the game's own main does, so that the game ends as it would there.
    EventLoop::setDriver([] {
        for (std::string line; !EventLoop::isQuitting() && std::getline(std::cin, line);) {
            std::cout << obey(Words(line)) << std::endl;
        }
    });
    EventLoop::run();
    frames::writeReport();
    return EXIT_SUCCESS;
}

}  // namespace quorin::play
