// Kills a child process at random moments while it saves, buys, unpacks or updates, then relaunches and
// checks what it finds: the store opens, what was reported committed before the kill is there, and a
// purchase is paid exactly when it was granted, once. The figure counts the relaunches that fail one of
// these. usage: scripts/bench kill [ROUNDS [SEED]]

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

#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "platform/storage/LocalStore.h"
#include "runtime/codec/Zip.h"

using namespace quorin;

namespace {

constexpr int kPrice = 10;
constexpr int kStartingGold = 1'000'000;
constexpr int kEntries = 12;
constexpr int kUpdateFiles = 5;
constexpr size_t kPiece = 40'000;

enum Outcome { kSound = 0, kFailedStart = 1, kLost = 2, kGrantedTwice = 3 };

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

File updateFolder() {
    return File(Folders::storage() + "-update");
}

File unpackFolder() {
    return File(Folders::cache() + "-unpacked");
}

std::string archive() {
    ZipWriter writer;
    for (int entry = 0; entry < kEntries; ++entry) writer.add(fmt::format("res/{}.bin", entry), stamp(entry));
    return writer.finish();
}

// Each worker repeats its operation until it is killed, reporting each step once it is committed.

[[noreturn]] void saveForever(int fd) {
    const Ref<LocalStore> store = LocalStore::open("killSave");
    for (int step = store->get("step").toInt() + 1;; ++step) {
        store->set("step", step);
        store->set("payload", stamp(step));
        store->flush();
        report(fd, step);
    }
}

[[noreturn]] void buyForever(int fd) {
    const Ref<LocalStore> store = LocalStore::open("killBuy");
    if (!store->get("gold").isPresent()) {
        store->set("gold", kStartingGold);
        store->set("items", 0);
        store->set("orders", Value::record());
        store->flush();
    }
    for (int order = store->get("items").toInt() + 1;; ++order) {
        const std::string id = fmt::format("order{}", order);
        const Key key(id);
        if (store->get("orders")[key].isPresent()) continue;
        store->set("gold", store->get("gold").toInt() - kPrice);
        store->set("items", store->get("items").toInt() + 1);
        store->get("orders").set(key, true);
        store->flush();
        report(fd, order);
    }
}

[[noreturn]] void unpackForever(int fd, const std::string& bytes) {
    for (int round = 1;; ++round) {
        const ZipReader reader(bytes);
        const File folder = unpackFolder();
        folder.child("done").remove();
        for (const ZipEntry& entry : reader.entries())
            folder.child(entry.name.substr(entry.name.find('/') + 1))
                .write(reader.read(entry), File::Survives::Kill);
        folder.child("done").write("1", File::Survives::Kill);
        report(fd, round);
    }
}

[[noreturn]] void updateForever(int fd) {
    const File folder = updateFolder();
    const auto version = folder.child("version").readIfExists();
    for (int step = version ? std::atoi(version->c_str()) + 1 : 1;; ++step) {
        for (int file = 0; file < kUpdateFiles; ++file)
            folder.child(fmt::format("{}.txt", file)).write(stamp(step), File::Survives::Kill);
        folder.child("version").write(std::to_string(step));
        report(fd, step);
    }
}

// Each check runs in a fresh process, as a relaunch does, and returns an `Outcome`.

int checkSave(int committed) {
    const Ref<LocalStore> store = LocalStore::open("killSave");
    const int step = store->get("step").toInt();
    if (step < committed) return kLost;
    if (step > 0 && readStamp(store->get("payload").str()) != step) return kLost;
    return kSound;
}

int checkBuy(int committed) {
    const Ref<LocalStore> store = LocalStore::open("killBuy");
    if (!store->get("gold").isPresent()) return committed > 0 ? kLost : kSound;
    const int items = store->get("items").toInt();
    const int gold = store->get("gold").toInt();
    int orders = 0;
    for ([[maybe_unused]] const auto& entry : store->get("orders").entries()) ++orders;
    if (orders != items || gold != kStartingGold - kPrice * items) return kGrantedTwice;
    const std::string last = fmt::format("order{}", committed);
    if (committed > 0 && !store->get("orders")[Key(last)].isPresent()) return kLost;
    return kSound;
}

int checkUnpack(int) {
    const File folder = unpackFolder();
    const bool done = folder.child("done").exists();
    for (int entry = 0; entry < kEntries; ++entry) {
        const auto content = folder.child(fmt::format("{}.bin", entry)).readIfExists();
        if (!content ? done : *content != stamp(entry)) return kLost;
    }
    return kSound;
}

int checkUpdate(int committed) {
    const File folder = updateFolder();
    const auto version = folder.child("version").readIfExists();
    const int step = version ? std::atoi(version->c_str()) : 0;
    if (step < committed) return kLost;
    for (int file = 0; file < kUpdateFiles; ++file) {
        const auto content = folder.child(fmt::format("{}.txt", file)).readIfExists();
        if (step == 0 && !content) continue;
        // A file is whole, of the version on record or of the one that was being written over it.
        if (!content || readStamp(*content) < step) return kLost;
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
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_CACHE_HOME", folder, 1);
    const std::string bytes = archive();

    const char* names[] = {"save", "buy", "unpack", "update"};
    int failures = 0;
    int steps = 0;
    for (int round = 0; round < rounds; ++round) {
        const int kind = round % 4;
        int pipes[2];
        if (pipe(pipes) != 0) return 1;
        const pid_t child = fork();
        if (child == 0) {
            close(pipes[0]);
            try {
                if (kind == 0) saveForever(pipes[1]);
                if (kind == 1) buyForever(pipes[1]);
                if (kind == 2) unpackForever(pipes[1], bytes);
                updateForever(pipes[1]);
            } catch (const std::exception& error) {
                fmt::print(stderr, "{}: {}\n", names[kind], error.what());
            }
            std::_Exit(1);
        }
        close(pipes[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, 30'000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // What the child reported before it died is all in the pipe now.
        int committed = 0;
        for (int step = 0; ::read(pipes[0], &step, sizeof step) == sizeof step;) committed = step;
        close(pipes[0]);
        steps += committed > 0;
        const bool killed = WIFSIGNALED(status);

        const int outcome = runInChild([&] {
            if (kind == 0) return checkSave(committed);
            if (kind == 1) return checkBuy(committed);
            if (kind == 2) return checkUnpack(committed);
            return checkUpdate(committed);
        });
        if (!killed || outcome != kSound) {
            ++failures;
            fmt::print("round {} {}: {} after step {}\n", round, names[kind],
                       !killed                    ? "the child stopped on its own"
                       : outcome == kFailedStart  ? "the relaunch failed"
                       : outcome == kGrantedTwice ? "paid and granted disagree"
                                                  : "lost what had been written",
                       committed);
        }
    }
    File(folder).remove();
    fmt::print("{} rounds, {} of them killed after a step was committed\n", rounds, steps);
    fmt::print("kill {}\n", failures);
}
