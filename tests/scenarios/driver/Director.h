#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/storage/File.h"
#include "scenarios/driver/Child.h"
#include "scenarios/driver/Words.h"

namespace quorin::play {

/// Plays a scenario. It looks after what lies around the game (the server, the devices' folders, launches and
/// kills) and hands every other command to the game that is running. docs/testing.md lists the commands.
class Director {
public:
    /// Everything that the run writes goes into `workDir`, but for the screenshots.
    Director(File workDir, std::optional<File> shotsDir);

    /// Throws at the first command that fails, naming its file and line.
    void play(const File& scenario);

private:
    void obey(Words line, const File& scenario);
    /// What the game answered after its date: the noted value of a `note`, or nothing.
    std::string tellGame(const std::string& command);
    /// The same for the second game, which has its own device folder and date.
    std::string tellPeer(const std::string& command);
    std::string tell(std::optional<Child>& game, double& date, const std::string& command);
    /// `peer COMMAND`: launches or steers a second game beside the first, as two devices on one machine.
    void peer(Words& line, const File& scenario);
    /// Steps both games by turns, for so many ms of game time each, so that what each sends the other is
    /// taken while it arrives.
    void together(Words& line);
    /// Whether the game finds the condition true; a failed look counts as false.
    bool holdsInGame(const std::string& condition);
    /// Plays shared steps again and again until a condition holds.
    void repeat(Words& line, const File& scenario);
    /// Keeps the value of an expression under a name, across launches; `$NAME` in later lines stands for it.
    void keep(Words& line);
    std::string withKeptValues(const std::string& line) const;

    /// Plays at random, from a seed, for a span of game time: taps on what is shown and anywhere, keys,
    /// pauses, deactivations and context losses. Fails when the game crashes, hangs, or leaves the player no
    /// way back.
    void playAtRandom(Words& line);
    void playRandomStep(std::mt19937& random);
    /// Whether the game can be steered: "blank", "none" or "ok".
    std::string lookAtGame();
    /// Answers with the game's commands for the pauses of random play.
    void waitInSteps(double ms);

    void launch(Words& line);
    std::vector<std::string> commandLine(Words& line, double date);
    void kill(Words& line);
    void useDevice(Words& line);
    void later(Words& line);
    void shot(Words& line);

    void steerServer(Words& line);
    void startServer();
    void control(const std::string& query) const;

    void write(Words& line);
    void copy(Words& line);
    void damage(Words& line);
    void remove(Words& line);
    void expectFile(Words& line);
    void expectNoFile(Words& line);
    /// A path that begins with the name of one of the run's folders.
    File fileAt(std::string_view path) const;
    File deviceDir() const { return workDir_.child("devices").child(device_); }

    const File workDir_;
    const std::optional<File> shotsDir_;
    std::string device_ = "first";
    /// The virtual date, which runs on from one launch to the next.
    double date_;
    /// Also the seed of the latest launch, so that two devices do not draw the same role name.
    int launchCount_ = 0;
    /// Kept while the server is down, so that it comes back at the same address.
    int port_ = 0;
    std::optional<Child> server_;
    std::optional<Child> game_;
    std::optional<Child> peer_;
    double peerDate_ = 0;
    /// The second game's device folder.
    static constexpr const char* kPeerDevice = "peer";
    /// The options of the latest launch, for random play to start the game again as it was.
    std::string launchOptions_;
    /// How long of the wall clock the game may take to answer a command.
    std::chrono::milliseconds patience_ = std::chrono::milliseconds::max();
    std::map<std::string, std::string> kept_;
};

}  // namespace quorin::play
