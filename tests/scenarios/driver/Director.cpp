/*
 * Reads a scenario line by line and carries out each command, either on the surroundings of the
 * game or by passing it as one line of text to a running game. play() fills in kept values and
 * calls obey(), which picks the method; include and repeat lead back to play() with another file.
 * Both games are spoken to through tell(), which takes that game's new date from each good answer.
 * Errors gain their file and line in play(). The server starts with the constructor, because the
 * games are handed its port.
 */
#include "scenarios/driver/Director.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>

#include "platform/storage/Folders.h"
#include "platform/time/Clock.h"
#include "platform/time/Date.h"

namespace quorin::play {
namespace {

constexpr std::string_view kSampleHost = "play.ashvale.example";
/// The time that a relaunch takes.
constexpr double kRelaunchMs = 5000;
/// How much game time a repeat may take: long enough for a whole fight.
constexpr double kRepeatPatienceMs = 600'000;
/// The slice of game time that each of two games runs before the other's turn.
constexpr double kTogetherSliceMs = 20;
/// The real time between two slices, in which the sockets deliver.
constexpr auto kTogetherPause = std::chrono::milliseconds(2);
/// The options whose next word is a folder or file of the run.
constexpr std::string_view kPathOptions[] = {"--app-dir", "--debug-link-folder", "--camera-picture"};

std::string program(std::string_view name) {
    return File(Folders::application()).child(name).nativePath();
}

// A folder is merged into what `to` already holds: files of the same name are overwritten, others
// stay, and an empty folder copies nothing.
void copyTree(const File& from, const File& to) {
    if (!from.isDirectory()) return to.write(from.read(), File::Survives::Kill);
    for (const File& file : from.list()) copyTree(file, to.child(file.name()));
}

}  // namespace

Director::Director(File workDir, std::optional<File> shotsDir)
    : workDir_(std::move(workDir)), shotsDir_(std::move(shotsDir)), date_(Clock::kVirtualDate) {
    startServer();
}

void Director::play(const File& scenario) {
    int number = 0;
    for (const std::string& text : text::split(scenario.read(), "\n")) {
        ++number;
        const Words line(withKeptValues(text));
        if (line.empty() || line.rest().starts_with('#')) continue;

        std::cerr << "> " << line.rest() << "\n";
        try {
            obey(line, scenario);
        } catch (const Error& error) {
            // An error from an included file passes here once per level, so the message leads
            // inwards: "main.play:3: include a.play", then "a.play:7: ..." and last the cause.
            fail("{}:{}: {}\n{}", scenario.name(), number, line.rest(), error.what());
        }
    }
}

void Director::obey(Words line, const File& scenario) {
    static const std::map<std::string, void (Director::*)(Words&)> kCommands = {
        {"launch", &Director::launch},
        {"kill", &Director::kill},
        {"device", &Director::useDevice},
        {"later", &Director::later},
        {"shot", &Director::shot},
        {"server", &Director::steerServer},
        {"write", &Director::write},
        {"copy", &Director::copy},
        {"damage", &Director::damage},
        {"remove", &Director::remove},
        {"expect-file", &Director::expectFile},
        {"expect-no-file", &Director::expectNoFile},
        {"random-play", &Director::playAtRandom},
    };
    // Taken before word() removes the name, because the game has to get its command whole.
    const std::string whole = line.rest();
    const std::string name = line.word();
    if (name == "include") return play(scenario.parent().child(line.word()));
    if (name == "repeat") return repeat(line, scenario);
    if (name == "keep") return keep(line);
    if (name == "peer") return peer(line, scenario);
    if (name == "together") return together(line);
    if (kCommands.contains(name)) return (this->*kCommands.at(name))(line);
    tellGame(whole);
}

std::string Director::tellGame(const std::string& command) {
    return tell(game_, date_, command);
}

std::string Director::tellPeer(const std::string& command) {
    return tell(peer_, peerDate_, command);
}

// Sends one command and waits for its one-line answer: "ok DATE VALUE", "ended DATE VALUE" or
// "failed WHY". The game and its date come by reference, so one body serves both games. A game
// that hangs, crashes or ends is reset here, and the next command to it then fails as not running.
// A "failed" answer carries no date and leaves the old one standing.
std::string Director::tell(std::optional<Child>& game, double& date, const std::string& command) {
    if (!game) fail("the game is not running");
    game->writeLine(command);
    const auto answer = game->readLine(patience_);
    if (!answer && game->isSilent()) {
        game.reset();
        fail("the game hangs: it gave no answer to \"{}\" for {} s of the wall clock", command,
             std::chrono::duration_cast<std::chrono::seconds>(patience_).count());
    }
    if (!answer) {
        // Asked before the reset, which destroys the Child and with it the exit status.
        const std::string state = game->endState();
        game.reset();
        fail("the game has crashed ({})", state);
    }

    Words words(*answer);
    const std::string outcome = words.word();
    if (outcome == "failed") fail("{}", words.rest());
    date = words.number();
    if (outcome == "ended") {
        // An ended game still has work to do after its last answer, such as its frame report.
        // Reading on to the end of its output lets it finish; the reset alone could kill it
        // midway.
        while (game->readLine()) {
        }
        game.reset();
    }
    return words.rest();
}

void Director::peer(Words& line, const File& scenario) {
    const std::string whole = line.rest();
    const std::string name = line.word();
    // commandLine() finds the data folder through device_, so the peer's name stands there for
    // this one command. It is put back on both ways out, or later commands would work on the
    // peer's folder.
    const std::string ownDevice = std::exchange(device_, kPeerDevice);
    try {
        if (name == "launch") {
            if (peer_) fail("the second game is running already");
            // Both games share this date at the start; from then on each date follows its own
            // game's answers.
            peerDate_ = date_;
            peer_.emplace(commandLine(line, peerDate_));
        } else if (name == "include") {
            // Shared steps speak to the game alone.
            for (const std::string& step : text::split(scenario.parent().child(line.word()).read(), "\n")) {
                const Words words(step);
                if (!words.empty() && !words.rest().starts_with('#')) tellPeer(words.rest());
            }
        } else if (name == "keep") {
            const std::string kept = line.word();
            kept_[kept] = tellPeer("note " + line.rest());
        } else if (name == "shot") {
            tellPeer("shot " + shotsDir_.value_or(workDir_).child(line.word() + ".png").nativePath());
        } else if (name == "kill") {
            tellPeer("wait 0");
            peer_.reset();
        } else {
            tellPeer(whole);
        }
    } catch (...) {
        device_ = ownDevice;
        throw;
    }
    device_ = ownDevice;
}

void Director::together(Words& line) {
    // The span is rounded up to whole slices: 50 gives turns at 0, 20 and 40, which is 60 ms for
    // each game.
    const double span = line.number();
    for (double run = 0; run < span; run += kTogetherSliceMs) {
        tellGame("wait " + toText(kTogetherSliceMs));
        std::this_thread::sleep_for(kTogetherPause);
        tellPeer("wait " + toText(kTogetherSliceMs));
        std::this_thread::sleep_for(kTogetherPause);
    }
}

void Director::keep(Words& line) {
    // Needs a statement of its own: an assignment evaluates its right side first, so the name
    // would still be part of the noted expression.
    const std::string name = line.word();
    kept_[name] = tellGame("note " + line.rest());
}

// With `hp` kept as 5 and `hp2` as 9, "$hp2" becomes 9; were `hp` replaced first, it would come
// out as "52". A name that was never kept stays as written.
std::string Director::withKeptValues(const std::string& line) const {
    std::string result = line;
    // The longest names first, so that one name that begins another does not take its place.
    for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept)
        result = text::replaceAll(result, "$" + kept->first, kept->second);
    return result;
}

// tell() has reset a game that crashed or hung, and that error is passed on too, so repeat() does
// not go on playing steps to a game that is gone.
bool Director::holdsInGame(const std::string& condition) {
    try {
        tellGame("expect " + condition);
        return true;
    } catch (const Error& error) {
        // An error that the game logged fails the scenario; a condition that does not hold yet does not.
        if (!game_ || text::contains(error.what(), "the game logged an error")) throw;
        return false;
    }
}

void Director::repeat(Words& line, const File& scenario) {
    const File steps = scenario.parent().child(line.word());
    if (line.word() != "until") fail("a repeat ends with \"until CONDITION\"");
    const std::string condition = line.rest();
    // Counted in game time, which moves only with the game's answers, so the steps have to let
    // time pass for this limit to be reached. The condition is looked at first, so the steps may
    // not be played at all.
    const double deadline = date_ + kRepeatPatienceMs;
    while (!holdsInGame(condition)) {
        if (date_ > deadline) fail("it never held");
        play(steps);
    }
}

void Director::launch(Words& line) {
    if (game_) fail("the game is running already");
    launchOptions_ = line.rest();
    date_ += kRelaunchMs;
    // Told before the game starts, so that both begin at the same date. A scenario may have
    // stopped the server on purpose, and the launch then goes ahead without it.
    if (server_) control("date=" + toText(date_));
    game_.emplace(commandLine(line, date_));
}

// Each call takes the next seed, 1 and then 2, whichever game it is for, so a scenario played
// again gets the same seeds.
std::vector<std::string> Director::commandLine(Words& line, double date) {
    std::vector<std::string> words{program("play"),
                                   "--game",
                                   toText(date),
                                   "--seed",
                                   std::to_string(++launchCount_),
                                   "--data-dir",
                                   deviceDir().nativePath(),
                                   "--connect-to",
                                   fmt::format("{}=127.0.0.1:{}", kSampleHost, port_)};
    while (!line.empty()) {
        // words.back() is still the word before this one: after "--app-dir", the word "build/old"
        // is turned into a full path, while other words pass unchanged.
        const bool isPath = std::ranges::find(kPathOptions, words.back()) != std::end(kPathOptions);
        words.push_back(isPath ? fileAt(line.word()).nativePath() : line.word());
    }
    return words;
}

void Director::kill(Words&) {
    // One last exchange, so that an error the game has logged by then fails the scenario instead
    // of vanishing with the process.
    tellGame("wait 0");
    game_.reset();
}

void Director::useDevice(Words& line) {
    // Takes effect for file commands at once, but for the game only at its next launch.
    device_ = line.word();
}

void Director::later(Words& line) {
    // The answers of a running game overwrite date_, so a jump made now would be lost with the
    // next command.
    if (game_) fail("the game is running; use wait");
    date_ += line.number() * Date::kHour;
}

void Director::shot(Words& line) {
    tellGame("shot " + shotsDir_.value_or(workDir_).child(line.word() + ".png").nativePath());
}

void Director::steerServer(Words& line) {
    const std::string action = line.word();
    if (action == "start") return startServer();
    if (action == "stop") return server_.reset();
    if (action == "cut") return control("cut=" + line.word());
    if (action == "refuse-pay") return control("refusePay=" + line.word());
    fail("the server cannot \"{}\"", action);
}

void Director::startServer() {
    // The first start passes port 0 and reads the real port from the server's first line; a
    // restart passes that port again. A server that is still running is killed by emplace() first.
    server_.emplace(std::vector<std::string>{program("ashvale-server"), "--controls", "--port",
                                             std::to_string(port_), "--data-dir",
                                             workDir_.child("server").nativePath()});
    port_ = toInt(toNumber(server_->readLine().value_or("")));
    if (port_ == 0) fail("the server did not start");
    control("date=" + toText(date_));
}

void Director::control(const std::string& query) const {
    // Any HTTP response will do, whatever its status; only a missing one fails.
    if (!httplib::Client("127.0.0.1", port_).Get("/control?" + query)) fail("the server does not answer");
}

File Director::fileAt(std::string_view path) const {
    const std::map<std::string, File> folders = {
        {"app", File(Folders::application())},
        {"build", File(Folders::application()).parent()},
        {"device", deviceDir()},
        {"cache", deviceDir().child("storage_vtype_ashvale")},
        {"updates", workDir_.child("server/updates")},
    };
    const std::string first = text::before(path, "/");
    if (!folders.contains(first)) fail("no folder is called \"{}\"", first);
    // A bare "device" means the folder itself; "device/a/b" means a/b inside the folder of the
    // device chosen at this moment.
    return first == path ? folders.at(first) : folders.at(first).child(text::after(path, "/"));
}

void Director::write(Words& line) {
    const File file = fileAt(line.word());
    file.write(line.rest(), File::Survives::Kill);
}

void Director::copy(Words& line) {
    // Read in a statement of its own, because the order in which a call evaluates its arguments is
    // not fixed and the two paths could change places.
    const File from = fileAt(line.word());
    copyTree(from, fileAt(line.word()));
}

void Director::damage(Words& line) {
    const File file = fileAt(line.word());
    std::string bytes = file.read();
    if (bytes.empty()) fail("the file is empty");
    // Flips the lowest bit of the middle byte, index 5 of 10, so that the size stays the same and
    // only the content tells. A second damage undoes the first.
    bytes[bytes.size() / 2] ^= 1;
    file.write(bytes, File::Survives::Kill);
}

void Director::remove(Words& line) {
    fileAt(line.word()).remove();
}

void Director::expectFile(Words& line) {
    const File file = fileAt(line.word());
    if (!file.exists()) fail("there is no such file");
    // The second path is optional; without it, existence is enough.
    if (!line.empty() && file.read() != fileAt(line.word()).read()) fail("the two files differ");
}

void Director::expectNoFile(Words& line) {
    if (fileAt(line.word()).exists()) fail("the file is there");
}

}  // namespace quorin::play
