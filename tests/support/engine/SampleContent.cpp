/*
 * Makes the built sample game look installed: `useSampleContent` fills a folder inside the test's
 * temporary one with symbolic links to the build's content and points the engine at it. It has to
 * run before `loadSampleLibrary`, which starts a load and then advances the game until the
 * callback has delivered the library.
 */
#include "support/engine/SampleContent.h"

#include <filesystem>

#include "logic/boot/MainLogic.h"
#include "support/GameTest.h"
#include "support/engine/Assets.h"
#include "support/runner/Folders.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

/// Links do: a file is replaced by renaming another over it, which leaves the build's copy alone.
void mirror(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path link = to / entry.path().lexically_relative(from);
        // `create_symlink` throws on a name that is taken, so a file that the test has already put
        // there stays.
        if (entry.is_directory() || fs::exists(link)) continue;
        fs::create_directories(link.parent_path());
        fs::create_symlink(entry.path(), link);
    }
}

}  // namespace

void useSampleContent() {
    installFileHooks();
    Util::applicationDirectoryPath = tempDir() + "/app/gameres";
    mirror(buildDir() + "/content/installed", Util::applicationDirectoryPath);
    Util::vmDir = "demovmserver";
    MainLogic::updateGlobalJson();
}

Value loadSampleLibrary(std::string_view name, std::string_view dir) {
    Value library;
    ZAssetManager::load(name, dir, [&](const Value& libObj) { library = libObj; });
    // Undefined stands for "not delivered yet". If the wait gives up, the test fails with the
    // library's name and the caller gets undefined.
    EXPECT_TRUE(GameTest::advanceUntil([&] { return !library.isUndefined(); })) << name;
    return library;
}

}  // namespace quorin::test
