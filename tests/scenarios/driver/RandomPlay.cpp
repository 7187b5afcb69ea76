#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "scenarios/driver/Director.h"

namespace quorin::play {
namespace {

/// Wall time that one command may take before the game counts as hung; the sanitizers slow it a lot.
constexpr auto kHangPatience = std::chrono::seconds(120);
/// The longest game time that one command of random play takes, so that a hang shows soon.
constexpr double kLongestStepMs = 1000;
constexpr double kLookEveryMs = 1000;
/// A screen of one colour for this long has lost the player.
constexpr double kLongestBlankMs = 30'000;
/// So has a screen on which nothing takes a touch.
constexpr double kLongestWithoutControlMs = 60'000;

/// The game's own keys, and those that close screens. The back key, which leads out of the game, comes apart
/// and more seldom, so that a seed gets far into the game.
constexpr std::string_view kKeys[] = {"a", "d",    "w",  "s",    "m",     "j",     "u",    ";",
                                      "z", "left", "up", "down", "right", "space", "enter"};

double between(std::mt19937& random, double low, double high) {
    return std::uniform_real_distribution(low, high)(random);
}

std::string randomPoint(std::mt19937& random) {
    return fmt::format("{:.4f} {:.4f}", between(random, 0, 1), between(random, 0, 1));
}

std::string randomKey(std::mt19937& random) {
    return std::string(kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(random)]);
}

}  // namespace

void Director::playAtRandom(Words& line) {
    std::mt19937 random(static_cast<unsigned>(toInt(line.number())));
    const double length = line.number();
    patience_ = kHangPatience;
    // Random play meets the game's errors, which are logged; it looks for worse.
    if (game_) tellGame("allow");

    // Game time, counted by the game's own clock, which a relaunch starts again.
    double played = 0;
    double clock = game_ ? toNumber(tellGame("now")) : 0;
    double lastShown = 0;
    double lastControl = 0;
    double nextLook = 0;
    while (played < length) {
        if (!game_) {
            // Something on show quit the game, as a player may: he starts it again, as it was.
            Words options(launchOptions_);
            launch(options);
            tellGame("allow");
            clock = toNumber(tellGame("now"));
            lastShown = lastControl = played;
        }
        playRandomStep(random);
        if (!game_) continue;
        const double now = toNumber(tellGame("now"));
        played += now - clock;
        clock = now;
        if (played < nextLook) continue;

        nextLook = played + kLookEveryMs;
        const std::string look = lookAtGame();
        if (look != "blank") lastShown = played;
        if (look == "ok") lastControl = played;
        const bool isBlank = played - lastShown > kLongestBlankMs;
        if (!isBlank && played - lastControl <= kLongestWithoutControlMs) continue;

        tellGame("describe");
        Words name("no-way-back");
        shot(name);
        fail("no way back after {:.0f} s of play: the screen has been {} for {:.0f} s", played / 1000,
             isBlank ? "of one colour" : "without a control",
             (played - (isBlank ? lastShown : lastControl)) / 1000);
    }
    patience_ = std::chrono::milliseconds::max();
}

void Director::playRandomStep(std::mt19937& random) {
    const double choice = between(random, 0, 1);
    const auto send = [&](const std::string& command) {
        std::cerr << "> " << command << "\n";
        tellGame(command);
    };
    if (choice < 0.40) {
        const std::vector<std::string> controls = text::split(tellGame("controls"), " ");
        if (!game_) return;
        const std::string& pick =
            controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(random)];
        send(pick == "none" ? "tap-at " + randomPoint(random) : "tap-at " + text::replaceAll(pick, ",", " "));
    } else if (choice < 0.55) {
        send("tap-at " + randomPoint(random));
    } else if (choice < 0.60) {
        send(fmt::format("drag {} {} {}", randomPoint(random), randomPoint(random), randomPoint(random)));
    } else if (choice < 0.79) {
        send("press " + randomKey(random));
    } else if (choice < 0.80) {
        send("press back");
    } else if (choice < 0.86) {
        const std::string key = randomKey(random);
        send("hold " + key);
        if (game_) waitInSteps(between(random, 100, 2000));
        if (game_) send("release " + key);
    } else if (choice < 0.94) {
        waitInSteps(between(random, 100, 5000));
    } else if (choice < 0.97) {
        send("deactivate");
        if (game_) waitInSteps(between(random, 100, 3000));
        if (game_) send("activate");
    } else {
        send("lose-context");
    }
}

void Director::waitInSteps(double ms) {
    for (double left = std::round(ms); left > 0 && game_; left -= kLongestStepMs) {
        const std::string command = fmt::format("wait {:.0f}", std::min(left, kLongestStepMs));
        std::cerr << "> " << command << "\n";
        tellGame(command);
    }
}

std::string Director::lookAtGame() {
    const std::string look = tellGame("look");
    if (!game_) return "ok";
    if (look == "blank") return "blank";
    const std::string controls = tellGame("controls");
    return controls == "none" ? "none" : "ok";
}

}  // namespace quorin::play
