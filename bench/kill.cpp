// Kills a child process at random moments while it saves, buys, unpacks or updates, then relaunches and
// checks what it finds: it starts, what was reported committed before the kill is there, and a purchase is
// paid exactly when it was granted, once. Each job runs the game's own code on virtual time:
//   save    the player's record and map through their delayed saves, loaded back as a start does;
//   buy     shop purchases for gold and for diamonds, on the device store and on the logged-in player's
//           database by turns;
//   unpack  the launcher's start, unpacking a newly installed resource package;
//   update  the hot update, from a download server on loopback; the relaunch offers the cut update again.
// The figure counts the relaunches that fail one of these, and the run fails with any.
// usage: scripts/bench kill [ROUNDS [SEED]]

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/role/RoleInfo.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/ZSql.h"
#include "logic/update/UpdateVersionLogic.h"
#include "platform/net/Tcp.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Zip.h"
#include "tooles/util/Addresses.h"
#include "tooles/util/Cipher.h"
#include "tooles/util/State.h"
#include "update/Update.h"
#include "update/UpdateSaveLogic.h"

using namespace quorin;

namespace {

// What the shop sells: "ore" for gold, "gem" for diamonds.
constexpr std::string_view kShop = R"({"ore": {"money": 10}, "gem": {"diamond": 2}})";
constexpr int kOrePrice = 10;
constexpr int kGemPrice = 2;
constexpr int kStartingGold = 1'000'000;
constexpr int kStartingDiamonds = 1'000'000;
constexpr std::string_view kUser = "killer";
constexpr std::string_view kRoleId = "7";
constexpr double kLoadLimitMs = 10'000;
constexpr int kEntries = 12;
constexpr int kUpdateFiles = 5;
constexpr size_t kPiece = 40'000;

/// By job, the longest wait before the kill: a few steps of each.
constexpr int kKillWindowUs[] = {30'000, 30'000, 300'000, 300'000};

enum Outcome { kSound = 0, kFailedStart = 1, kLost = 2, kPaidAndGrantedDisagree = 3 };

/// Where the player's versioned records lie: the device store, or the database of a player who logged in.
enum class Store { Device, Database };

/// The content that step `step` of a save or an update writes: long enough that a write takes a while, and
/// recognisable whole.
std::string stamp(int step) {
    std::string text = fmt::format("{}:", step);
    while (text.size() < kPiece) text += static_cast<char>('a' + step % 26);
    return text;
}

/// The step a whole stamp names, or -1 for a torn one.
int readStamp(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return -1;
    const int step = std::atoi(text.substr(0, colon).c_str());
    return text == stamp(step) ? step : -1;
}

void report(int fd, int step) {
    (void)!::write(fd, &step, sizeof step);
}

constexpr std::string_view kFilesHost = "files.example";

/// What the download server of this process answers for any file: the content of the version on offer.
std::string served;

File updatedFile(int file) {
    return File(Util::tmpDirectoryPath).child(fmt::format("res/kill/{}.txt", file));
}

/// The version that the last update finished, 0 for none.
int updatedVersion() {
    return SaveLogicToTmp::getInstance()->getObject("version").toInt();
}

/// Starts the engine with a download server on loopback for the hot update.
void startUpdater() {
    setTraceSink([](std::string_view, Severity) {});
    Clock::useVirtualTime();
    Util::tmpDirectoryPath = Util::srcTmpDirectoryPath = Folders::cache();
    Util::connType = 1;
    Util::downloadURLArr = Util::getURLArr(fmt::format("{}/", kFilesHost));
    const auto server = make<TcpServer>();
    server->listen(0, "127.0.0.1");
    Settings::current().connectTo.push_back({std::string(kFilesHost), "127.0.0.1", server->localPort()});
    server->addEventListener(TcpServer::CONNECT, [](const Event&, Ref<TcpSocket> client) {
        client->addEventListener(TcpSocket::DATA, [client](const Event&, const std::string&) {
            client->send(fmt::format("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
                                     served.size(), served));
        });
    });
}

/// Runs the hot update that a version reply offering `version` starts, to its end.
void updateTo(int version) {
    served = stamp(version);
    const Value files = Value::list();
    for (int file = 0; file < kUpdateFiles; ++file) {
        files.push(Value::record({{"fileName", fmt::format("/res/kill/{}.txt", file)},
                                  {"fileSize", served.size()},
                                  {"time", version}}));
    }
    bool hasEnded = false;
    UpdateVersionLogic::getInstance()->show(files, std::to_string(version), Value::record(),
                                            [&hasEnded] { hasEnded = true; });
    if (!EventLoop::runUntil([&hasEnded] { return hasEnded; }, kLoadLimitMs)) fail("the update never ended");
}

/// Where the game is installed: the package that its launcher unpacks lies there.
File appFolder() {
    return File(fmt::format("{}/app", std::getenv("XDG_DATA_HOME")));
}

File appFile(std::string_view path) {
    return appFolder().child(path);
}

File unpackedFile(int entry) {
    return File(launcher::Update::tmpDirectoryPath()).child(fmt::format("res/kill/{}.bin", entry));
}

/// The version of the package that is installed, 0 for none.
int shippedVersion() {
    const auto version = appFile("gameres/res/zipver.txt").readIfExists();
    return version ? std::atoi(version->c_str()) : 0;
}

/// Installs package `version`, as an installer would, with its version label last.
void ship(int version) {
    ZipWriter writer;
    writer.add(std::string(launcher::UpdateSaveLogic::kFileName),
               amf3::encode(Value::record({{"version", std::to_string(version)}})));
    for (int entry = 0; entry < kEntries; ++entry)
        writer.add(fmt::format("res/kill/{}.bin", entry), stamp(version));
    appFile("zres/res.zip").write(writer.finish(), File::Survives::Kill);
    appFile("gameres/res/zipver.txt").write(std::to_string(version), File::Survives::Kill);
}

/// Starts the engine as the launcher does, with the game installed and no update server to ask.
void startLauncher() {
    setTraceSink([](std::string_view, Severity) {});
    Clock::useVirtualTime();
    Settings::current().appDir = appFolder().nativePath();
    launcher::Update::vtype = "ashvale";
    for (const char* name : {"TextureRestoryDisplay", "TarrowbyLOGO", "StoreLogo", "Jankangzhonggao"}) {
        const File picture = appFile(fmt::format("zres/launcher/{}.png", name));
        if (!picture.exists())
            picture.write(encodePng(*make<Picture>(8, 4, 0xFF336699)), File::Survives::Kill);
    }
    appFile("gameres/res/config.txt").write("noUpdate:true", File::Survives::Kill);
}

/// Runs the launcher's start, which unpacks the package when it is new, to its end.
void boot() {
    bool hasEnded = false;
    make<launcher::Update>()->start([&hasEnded] { hasEnded = true; });
    if (!EventLoop::runUntil([&hasEnded] { return hasEnded; }, kLoadLimitMs))
        fail("the launcher never ended");
}

// Each worker repeats its operation until it is killed, reporting each step once it is committed.

/// Starts the engine as a launch of the game would, with the player's records on `store`, in local mode.
void startGame(Store store) {
    setTraceSink([](std::string_view, Severity) {});
    Clock::useVirtualTime();
    Util::tmpDirectoryPath = Folders::cache();
    Util::isTmpConnLocal = true;
    Util::setRoleId(kRoleId);
    if (store == Store::Database) ZSql::getInstance()->init(kUser, Util::getPWKey(kUser));
}

/// Loads the player's record, bag and map as a start of the game does.
Ref<RoleInfo> loadRole() {
    const auto role = RoleInfo::getInstance();
    role->prop = json::parse(kShop);
    int loaded = 0;
    const Function count = [&loaded] { ++loaded; };
    role->checkRoleInfoFromServer(count);
    role->syncProp(count);
    role->syncMapData(count);
    if (!EventLoop::runUntil([&] { return loaded == 3; }, kLoadLimitMs)) fail("the records never loaded");
    return role;
}

/// Lets the delayed saves that are waiting fall due.
void letSavesFall() {
    EventLoop::runFor(RoleInfo::kSaveDelayMs + 1);
}

int mapStep(const Ref<RoleInfo>& role) {
    return role->mapObj.opt("step").toInt();
}

int bought(const Ref<RoleInfo>& role) {
    return role->getItemNum("ore") + role->getItemNum("gem");
}

// Each worker repeats its operation until it is killed, reporting each step once it is committed.

/// Each step changes the player's record and map, which are saved apart, after the game's own delay.
[[noreturn]] void saveForever(int fd) {
    startGame(Store::Device);
    const auto role = loadRole();
    report(fd, 0);
    for (int step = std::min(role->reputation(), mapStep(role)) + 1;; ++step) {
        role->modifyReputation(step - role->reputation());
        role->saveMapObj(RoleInfo::kSaveDelayMs, Value::record({{"step", step}, {"payload", stamp(step)}}));
        letSavesFall();
        report(fd, step);
    }
}

/// Buys ore for gold and gems for diamonds, one at a time, as the shop does.
[[noreturn]] void buyForever(int fd, Store store) {
    startGame(store);
    const auto role = loadRole();
    if (role->gold() == 0 && bought(role) == 0) {
        role->modifyGold(kStartingGold);
        role->modifyDiamond(kStartingDiamonds);
        letSavesFall();
    }
    report(fd, 0);
    for (int order = bought(role) + 1;; ++order) {
        const bool isGem = order % 2 == 0;
        if (role->buyItem(isGem ? "gem" : "ore", 1) != RoleInfo::kDone) fail("the shop refused a purchase");
        letSavesFall();
        report(fd, order);
    }
}

/// Installs a new package and starts the launcher, which unpacks it, again and again.
[[noreturn]] void unpackForever(int fd) {
    startLauncher();
    report(fd, 0);
    for (int version = shippedVersion() + 1;; ++version) {
        ship(version);
        boot();
        report(fd, version);
    }
}

/// Takes one hot update after another from the download server.
[[noreturn]] void updateForever(int fd) {
    startUpdater();
    report(fd, 0);
    for (int version = updatedVersion() + 1;; ++version) {
        updateTo(version);
        report(fd, version);
    }
}

/// Says what was lost, for a round that is replayed.
int lost(const std::string& what) {
    fmt::print(stderr, "relaunch: {}\n", what);
    return kLost;
}

// Each check runs in a fresh process, as a relaunch does, and returns an `Outcome`.

int checkSave(int committed) {
    startGame(Store::Device);
    const auto role = loadRole();
    const int step = mapStep(role);
    if (role->reputation() < committed || step < committed)
        return lost(fmt::format("reputation {} and map step {} are on record", role->reputation(), step));
    if (step > 0 && readStamp(role->mapObj["payload"].str()) != step) return lost("the map is not whole");
    return kSound;
}

int checkBuy(int committed, Store store) {
    startGame(store);
    const auto role = loadRole();
    if (role->gold() == 0 && bought(role) == 0)
        return committed > 0 ? lost("the purchases are gone") : kSound;
    const int ore = role->getItemNum("ore");
    const int gems = role->getItemNum("gem");
    if (role->gold() != kStartingGold - kOrePrice * ore ||
        role->diamond() != kStartingDiamonds - kGemPrice * gems) {
        fmt::print(stderr, "relaunch: {} gold and {} diamonds for {} ore and {} gems\n", role->gold(),
                   role->diamond(), ore, gems);
        return kPaidAndGrantedDisagree;
    }
    if (ore + gems < committed) return lost(fmt::format("{} purchases are on record", ore + gems));
    return kSound;
}

/// A start after the kill leaves the installed package unpacked whole, whatever was cut short.
int checkUnpack(int committed) {
    startLauncher();
    boot();
    const int version = shippedVersion();
    if (version < committed) return lost(fmt::format("package {} is installed", version));
    if (version == 0) return kSound;
    const Value installed = launcher::UpdateSaveLogic::getInstance()->getObject("version");
    if (installed.toText() != std::to_string(version))
        return lost(fmt::format("package {} is on record as unpacked", installed.toText()));
    for (int entry = 0; entry < kEntries; ++entry) {
        const auto content = unpackedFile(entry).readIfExists();
        if (!content || *content != stamp(version))
            return lost(fmt::format("entry {} is not whole of package {}", entry, version));
    }
    return kSound;
}

/// The files on record are whole, and the update that was cut short, offered again, completes them.
int checkUpdate(int committed) {
    startUpdater();
    const int version = updatedVersion();
    if (version < committed) return lost(fmt::format("version {} is on record", version));
    for (int file = 0; file < kUpdateFiles; ++file) {
        const auto content = updatedFile(file).readIfExists();
        if (version == 0 && !content) continue;
        // A file is whole, of the version on record or of the one that was being installed over it.
        if (!content || readStamp(*content) < version)
            return lost(fmt::format("file {} is not whole of version {} or later", file, version));
    }
    updateTo(version + 1);
    if (updatedVersion() != version + 1) return lost("the update offered again is not on record");
    for (int file = 0; file < kUpdateFiles; ++file) {
        if (updatedFile(file).readIfExists() != stamp(version + 1))
            return lost(fmt::format("file {} is not of the update offered again", file));
    }
    return kSound;
}

int runInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        int outcome = kFailedStart;
        try {
            outcome = body();
        } catch (const std::exception& error) {
            fmt::print(stderr, "relaunch: {}\n", error.what());
        }
        std::_Exit(outcome);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : kFailedStart;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed =
        argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device()();
    fmt::print("seed {}\n", seed);
    std::mt19937 random(seed);

    char folder[] = "/tmp/killbench-XXXXXX";
    if (!mkdtemp(folder)) return 1;

    const char* names[] = {"save", "buy", "unpack", "update"};
    // Purchases alternate between the device store and the database, each with its own files.
    const auto buyStore = [](int round) { return round / 4 % 2 == 0 ? Store::Device : Store::Database; };
    int failures = 0;
    // By job: the rounds killed after a step was committed, and the steps committed in all.
    int killedAfterStep[4] = {};
    int stepsCommitted[4] = {};
    for (int round = 0; round < rounds; ++round) {
        const int kind = round % 4;
        // Each job keeps its files apart, as its own player would. A purchase starts afresh each round, so
        // that one round's fault is counted once.
        const std::string jobFolder =
            fmt::format("{}/{}", folder, kind == 1 ? fmt::format("buy{}", round) : names[kind]);
        setenv("XDG_DATA_HOME", jobFolder.c_str(), 1);
        setenv("XDG_CACHE_HOME", (jobFolder + "/cache").c_str(), 1);
        int pipes[2];
        if (pipe(pipes) != 0) return 1;
        const pid_t child = fork();
        if (child == 0) {
            close(pipes[0]);
            try {
                if (kind == 0) saveForever(pipes[1]);
                if (kind == 1) buyForever(pipes[1], buyStore(round));
                if (kind == 2) unpackForever(pipes[1]);
                updateForever(pipes[1]);
            } catch (const std::exception& error) {
                fmt::print(stderr, "{}: {}\n", names[kind], error.what());
            }
            std::_Exit(1);
        }
        close(pipes[1]);
        // The kill falls at a random moment of the work, once the child has started.
        int ready = -1;
        (void)!::read(pipes[0], &ready, sizeof ready);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, kKillWindowUs[kind])(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // What the child reported before it died is all in the pipe now.
        int committed = 0;
        int reported = 0;
        for (int step = 0; ::read(pipes[0], &step, sizeof step) == sizeof step; ++reported) committed = step;
        close(pipes[0]);
        killedAfterStep[kind] += reported > 0;
        stepsCommitted[kind] += reported;
        const bool killed = WIFSIGNALED(status);

        const int outcome = runInChild([&] {
            if (kind == 0) return checkSave(committed);
            if (kind == 1) return checkBuy(committed, buyStore(round));
            if (kind == 2) return checkUnpack(committed);
            return checkUpdate(committed);
        });
        if (kind == 1) File(jobFolder).remove();
        if (!killed || outcome != kSound) {
            ++failures;
            fmt::print("round {} {}: {} after step {}\n", round, names[kind],
                       !killed                              ? "the child stopped on its own"
                       : outcome == kFailedStart            ? "the relaunch failed"
                       : outcome == kPaidAndGrantedDisagree ? "paid and granted disagree"
                                                            : "lost what had been written",
                       committed);
        }
    }
    File(folder).remove();
    for (int kind = 0; kind < 4; ++kind) {
        fmt::print("{}: {} rounds killed after a committed step, {} steps committed\n", names[kind],
                   killedAfterStep[kind], stepsCommitted[kind]);
    }
    fmt::print("{} rounds\n", rounds);
    fmt::print("kill {}\n", failures);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
