/*
 * Plays two parts: with --game first it is the game itself, taking commands on standard input, and
 * otherwise it plays one scenario file through a Director, which launches play again with --game.
 * A scenario run gets a fresh temporary folder, which stays behind only when the run fails.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "scenarios/driver/Director.h"
#include "scenarios/driver/Player.h"

namespace {

using namespace quorin;

File absolute(const char* path) {
    return File(std::filesystem::absolute(path).string());
}

File makeWorkDir() {
    std::string pattern = std::filesystem::temp_directory_path() / "ashvale-play-XXXXXX";
    // mkdtemp() writes the chosen name over the six X's, so `pattern` names the real folder
    // afterwards.
    if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder");
    return File(pattern);
}

/// The same surroundings on every machine, and none of the user's own settings.
void isolate(const File& workDir) {
    setenv("SDL_VIDEODRIVER", "offscreen", true);
    setenv("SDL_AUDIODRIVER", "dummy", true);
    setenv("TZ", "CST-8", true);
    setenv("XDG_CONFIG_HOME", workDir.nativePath().c_str(), true);
    // Unlike the others, this gives way to a value that the caller has set.
    setenv("ASAN_OPTIONS", "detect_leaks=0", false);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // The date stands where the settings expect the program's name.
    if (argc > 2 && arguments[0] == "--game")
        return play::playGame(toNumber(arguments[1]), argc - 2, argv + 2);

    const bool hasShots = argc == 4 && arguments[1] == "--shots";
    if (argc != 2 && !hasShots) {
        std::cerr << "usage: play FILE [--shots FOLDER]\n";
        return EXIT_FAILURE;
    }

    const File workDir = makeWorkDir();
    // Has to come before the Director, whose server and games inherit this environment.
    isolate(workDir);
    try {
        play::Director(workDir, hasShots ? std::optional(absolute(argv[3])) : std::nullopt)
            .play(absolute(argv[1]));
    } catch (const std::exception& error) {
        std::cerr << "FAILED " << error.what() << "\nThe run's files are left in " << workDir.nativePath()
                  << "\n";
        return EXIT_FAILURE;
    }
    // The temporary Director is gone by now and its processes with it, so none still writes here.
    workDir.remove();
    std::cerr << "Played to its end.\n";
    return EXIT_SUCCESS;
}
