/*
 * Sends one request to a running game over a same-machine socket and prints what comes back.
 * main() turns the command line into settings and a Link, announces this program, then hands over
 * to list, run, follow or push. These send their request and read records until an expected type
 * arrives, a wait passes in silence or the time is up. show() decides which record types reach the
 * terminal. The exit status is 1 when a file cannot be read, an awaited answer does not come or an
 * exception reaches main().
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "console/Link.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Compression.h"
#include "runtime/codec/Json.h"

namespace quorin::console {
namespace {

using std::chrono::milliseconds;

/// Prints what the game shows a console, with its line breaks.
void show(const Value& record) {
    const Value type = record["type"];
    std::string text;
    if (type == "showLog") {
        text = record["value"].str();
    } else if (type == "appendLog") {
        text = record["value"]["str"].str();
    } else if (type == "debugCatch") {
        for (const Value& line : record["value"].items()) std::printf("%s\n", line["str"].str().c_str());
        return;
    } else if (type == "saveFileOK") {
        text = "saved";
    } else {
        // Other types are dropped without a word, so a new one needs a branch here before anybody
        // sees it.
        return;
    }
    // The game marks line breaks and JSON blocks; a terminal shows both as lines of their own.
    for (const std::string_view mark : {"<br>", "<json>", "</json>"}) {
        // The search resumes where the mark stood, since the line break put there cannot begin
        // another mark. Two marks in a row therefore give an empty line.
        for (size_t at = 0; (at = text.find(mark, at)) != std::string::npos;)
            text.replace(at, mark.size(), "\n");
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// The returned record can still take fields: run() and push() add theirs with set() before
// sending.
Value ask(Link& link, std::string_view type) {
    return Value::record({{"type", type}, {"name", link.name()}});
}

/// Prints every reply until the game is quiet for `quiet`.
void printReplies(Link& link, milliseconds quiet) {
    while (const auto record = link.receive(quiet)) show(*record);
}

int list(Link& link, milliseconds wait) {
    link.send(ask(link, "quorinDebug"));
    // Records of other types may come first; each one skipped starts a full wait again.
    while (const auto record = link.receive(wait)) {
        if ((*record)["type"] != "debugOK") continue;
        for (const auto& [name, command] : (*record)["value"].entries()) {
            std::printf("%s\t%s\n", name.str().c_str(), command["desc"].str().c_str());
        }
        return 0;
    }
    std::fprintf(stderr, "The game sent no commands.\n");
    return 1;
}

// Ends once the wait passes without a record, so even a command answered at once holds the
// terminal that long, 2000 ms by default. Silence also returns 0.
int run(Link& link, const std::string& command, const std::string& parameter, milliseconds wait) {
    const Value message = ask(link, "command");
    message.set("command", command);
    message.set("parameter", parameter);
    link.send(message);
    printReplies(link, wait);
    return 0;
}

int follow(Link& link, milliseconds wait, milliseconds duration) {
    link.send(Value::record(
        {{"type", "command"}, {"name", link.name()}, {"command", "showlog"}, {"parameter", ""}}));
    const auto until = std::chrono::steady_clock::now() + duration;
    // The deadline is checked only between records, so the last receive may overrun it by up to
    // the wait: with 5000 and 2000 ms, one begun at 4900 may end at 6900.
    while (std::chrono::steady_clock::now() < until) {
        if (const auto record = link.receive(wait)) show(*record);
    }
    link.send(ask(link, "quit"));
    return 0;
}

int push(Link& link, const std::string& file, const std::string& path, milliseconds wait) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Cannot read %s.\n", file.c_str());
        return 1;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const Value pushed = Value::record({{"ba", make<Bytes>(bytes.str())}, {"path", path}});
    const Value message = ask(link, "saveFile");
    // The path travels inside the compressed AMF3 bytes together with the content, not as a field
    // of the outer message.
    message.set("ba", make<Bytes>(compress(amf3::encode(pushed))));
    link.send(message);
    while (const auto record = link.receive(wait)) {
        show(*record);
        // A refusal is an answer too; it says why.
        if ((*record)["type"] == "saveFileOK" || (*record)["type"] == "showLog") return 0;
    }
    std::fprintf(stderr, "The game did not answer.\n");
    return 1;
}

}  // namespace
}  // namespace quorin::console

int main(int argc, char** argv) {
    using namespace quorin;
    using namespace quorin::console;

    std::string dataDir;
    std::string folder;
    std::string appId = Settings::current().app.id;
    std::string name = "console";
    int waitMs = 2000;
    int followMs = 5000;

    CLI::App commandLine("A developer console for a running Ashvale on this machine.");
    // These options belong to the main command, so they stand before the subcommand, as in --wait
    // 500 list.
    commandLine.add_option("--data-dir", dataDir, "The game's data folder, if it was given one");
    commandLine.add_option("--links", folder, "The folder of the same-machine sockets");
    commandLine.add_option("--app-id", appId, "The game's application id");
    commandLine.add_option("--name", name, "This console's name");
    commandLine.add_option("--wait", waitMs, "How long to wait for an answer, in ms");
    // Exactly one subcommand is accepted, which is why the last return in the try block can take
    // push for granted.
    commandLine.require_subcommand(1);
    commandLine.add_subcommand("list", "List the game's commands");
    std::string command;
    // A parameter of several words, such as a mission and its result, is given as they come.
    std::vector<std::string> parameter;
    auto* runCommand = commandLine.add_subcommand("run", "Run a command");
    runCommand->add_option("command", command)->required();
    runCommand->add_option("parameter", parameter, "The command's parameter; its words are joined by blanks");
    auto* followCommand = commandLine.add_subcommand("log", "Follow the game's log");
    followCommand->add_option("--for", followMs, "For how long, in ms");
    std::string file;
    std::string path;
    auto* pushCommand = commandLine.add_subcommand("push", "Push a file into the game's resources");
    pushCommand->add_option("file", file)->required();
    pushCommand->add_option("path", path, "Relative to the resource folder")->required();
    CLI11_PARSE(commandLine, argc, argv);

    try {
        // Folders::links() takes no argument, so the folders from the command line have to be in
        // the settings before it is called.
        Settings::current().dataDir = dataDir;
        Settings::current().debug.localFolder = folder;
        Link link(Folders::links(), appId, name);
        link.announce();
        const milliseconds wait(waitMs);
        if (commandLine.got_subcommand("list")) return list(link, wait);
        if (commandLine.got_subcommand("run"))
            return run(link, command, fmt::format("{}", fmt::join(parameter, " ")), wait);
        if (commandLine.got_subcommand("log")) return follow(link, wait, milliseconds(followMs));
        return push(link, file, path, wait);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
