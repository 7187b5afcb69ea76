/*
 * Packs the game's content and, on request, draws a contact sheet from the result. Both
 * subcommands run the packer first; build stops there, while preview hands the packed folders to
 * pack::Preview. Command-line values land directly in local variables and in the Preview's fields,
 * so the initial values of those are the defaults. An exception on the way ends in a message and a
 * failing exit status.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>

#include "Preview.h"
#include "package/Packer.h"
#include "platform/storage/Settings.h"

using namespace quorin;

namespace {

constexpr int kWorkers = 3;

/// Outside the checkout, so that all checkouts share it.
std::string usualCache(const std::string& buildFolder) {
    // An unset variable gives a null pointer, from which no std::string may be built. Unset and
    // empty look the same here, and the next choice is taken.
    const auto variable = [](const char* name) {
        return std::string(std::getenv(name) ? std::getenv(name) : "");
    };
    if (!variable("XDG_CACHE_HOME").empty()) return variable("XDG_CACHE_HOME") + "/quorin-pack";
    return variable("HOME").empty() ? buildFolder + "/content-cache"
                                    : variable("HOME") + "/.cache/quorin-pack";
}

// Works for a folder that does not exist yet, such as the cache on a first run: weakly_canonical
// resolves the part that exists and only tidies the rest.
File absolute(const std::string& path) {
    return File(std::filesystem::weakly_canonical(std::filesystem::absolute(path)).string());
}

// CLI11 keeps references to these fields, so the preview has to outlive the parsing.
void addPreviewOptions(CLI::App& command, pack::Preview& preview) {
    command.add_option("library", preview.library, "Folder and name, such as ui/alert2")->required();
    command.add_option("clip", preview.clip,
                       "A clip or skeleton; \"*\" for all of them, \"pictures\" for those");
    command.add_option("-l,--label", preview.labels, "The labels to show; without any, all");
    command.add_option("-n,--frames", preview.framesPerRow, "How many frames of each label to show");
    command.add_option("-w,--width", preview.width, "The width of the sheet in pixels");
    command.add_flag("-b,--boxes", preview.showsBoxes, "Draw the areas and the origin too");
    command.add_option("-o,--out", preview.outputPath, "The PNG file to write");
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = "content";
    std::string build = "build/dev";
    std::string cache;
    std::string settings;
    bool skipsArchive = false;
    pack::Preview preview;

    CLI::App app("Makes the game's resources from their sources; see docs/content.md.");
    app.add_option("--content", content, "The folder of sources");
    app.add_option("--build", build, "The build folder; its bin/ is the application folder");
    app.add_option("--cache", cache, "Where products are kept between runs");
    app.add_option("--settings", settings, "The settings file with the key words");
    app.require_subcommand(1);
    const auto buildCommand = app.add_subcommand("build", "Pack everything");
    buildCommand->add_flag("--no-archive", skipsArchive, "Leave zres/res.zip as it is");
    addPreviewOptions(*app.add_subcommand("preview", "Pack, then draw frames of a clip with the engine"),
                      preview);
    CLI11_PARSE(app, argc, argv);

    try {
        Settings::current().readFileOrDefault(settings);
        // The archive is made only for build without --no-archive; a preview run leaves it alone.
        const pack::Packer packer{.content = absolute(content),
                                  .output = absolute(build + "/content"),
                                  .application = absolute(build + "/bin"),
                                  .cache = absolute(cache.empty() ? usualCache(build) : cache),
                                  .withArchive = buildCommand->parsed() && !skipsArchive,
                                  .workers = kWorkers};
        packer.run();
        if (buildCommand->parsed()) return EXIT_SUCCESS;

        // The default lies in the build folder, which is known only after parsing.
        if (preview.outputPath.empty()) preview.outputPath = build + "/preview.png";
        preview.outputPath = absolute(preview.outputPath).nativePath();
        // When this throws because the engine logged errors, the sheet exists already, but its
        // path is not printed and the exit status is a failure.
        preview.draw(packer.output.child("installed"), packer.application.child("gameres"));
        fmt::print("{}\n", preview.outputPath);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
