/*
 * Moves the application's folders into the test's temporary folder and starts a new screen there,
 * so that engine code finds a stage and can read files the test wrote. The writers use the paths
 * that the constructor sets.
 */
#include "support/engine/EngineTest.h"

#include "platform/display/NativeStage.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

std::string writeFile(std::string_view folder, std::string_view path, std::string_view bytes) {
    const File file = File(folder).child(path);
    file.write(bytes, File::Survives::Kill);
    return file.nativePath();
}

}  // namespace

EngineTest::EngineTest(double width, double height) {
    // Set before Folders is asked below, so that the paths it gives lie in the temporary folder
    // too.
    Settings::current().dataDir = tempDir() + "/data";
    Settings::current().appDir = tempDir() + "/app";
    Util::applicationDirectoryPath = Folders::application() + "/gameres";
    // Both names mean one folder, so writeCacheFile() serves code that reads either.
    Util::tmpDirectoryPath = Util::srcTmpDirectoryPath = Folders::cache();

    NativeStage::instance()->setWindowSize(width, height);
    screen = make<Screen>(Rect{0, 0, width, height}, [] { return make<Sprite>(); });
    screen->start();
    // Delivers what start() posted before the root is read and handed to the engine.
    settle();
    root = screen->root();
    Util::setStage(screen->stage(), root);
}

std::string EngineTest::writeAppFile(std::string_view path, std::string_view bytes) {
    return writeFile(Util::applicationDirectoryPath, path, bytes);
}

std::string EngineTest::writeCacheFile(std::string_view path, std::string_view bytes) {
    return writeFile(Util::tmpDirectoryPath, path, bytes);
}

}  // namespace quorin::test
