/*
 * Turns the command line into a running server: options are parsed, the settings are loaded, the
 * game server is built on its folders, and the HTTP front then serves it from its own threads
 * while the main thread waits.
 */
#include <sys/prctl.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "server/HttpFront.h"

int main(int argc, char** argv) {
    using namespace quorin;

    std::string settings;
    std::string dataDir;
    std::string updatesDir;
    std::string tablesDir = Folders::application() + "/gameres/res/demovmserver";
    std::string databaseKey = "ashvale-stand-in";
    int port = 0;
    bool hasControls = false;

    CLI::App commandLine(
        "A stand-in for Ashvale's game, update and upload server. It listens on loopback only, "
        "prints its port, and ends with the process that started it.");
    commandLine.add_option("--settings", settings, "The game's settings file, for the key words");
    commandLine.add_option("--data-dir", dataDir,
                           "Where accounts and saves lie; by default beside the game's");
    commandLine.add_option("--updates", updatesDir,
                           "The published update; by default updates/ in the data folder");
    commandLine.add_option("--tables", tablesDir, "The designer tables");
    commandLine.add_option("--database-key", databaseKey, "The key of the database file");
    commandLine.add_option("--port", port, "By default a free one");
    commandLine.add_flag("--controls", hasControls,
                         "Let a test set the clock, cut downloads and refuse payments");
    CLI11_PARSE(commandLine, argc, argv);

    try {
        // No handler is installed for SIGTERM, so the parent's death ends the process at once,
        // without running destructors.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        Settings::current().readFileOrDefault(settings);
        // The suffix makes a sibling folder, not a child: storage at /a/game gives /a/game_server.
        const File data(dataDir.empty() ? Folders::storage() + "_server" : dataDir);
        server::GameServer game({data, databaseKey, File(tablesDir),
                                 updatesDir.empty() ? data.child("updates") : File(updatesDir)});
        // Declared after the game, so it is destroyed first and stops its threads while the game
        // still exists.
        server::HttpFront front(game, port, hasControls);
        std::printf("%d\n", front.port());
        // A piped stdout is buffered, and `run` blocks, so an unflushed port would not reach the
        // parent.
        std::fflush(stdout);
        front.run();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The stand-in server cannot start. %s\n", error.what());
        return 1;
    }
}
