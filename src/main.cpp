/*
 * Runs the program from start to exit: settings and log come first, then the window and the
 * application, and the event loop's result becomes the exit code.
 */
#include <cstdio>
#include <exception>

#include "Ashvale.h"
#include "AshvaleLib.h"
#include "platform/display/NativeStage.h"
#include "platform/input/System.h"
#include "platform/storage/Folders.h"
#include "platform/storage/LogFile.h"
#include "platform/storage/Settings.h"
#include "platform/time/EventLoop.h"

int main(int argc, char** argv) {
    using namespace quorin;
    try {
        // A code returned by the load ends the program here, before a log or window exists.
        if (const auto exitCode = Settings::current().load(argc, argv)) return *exitCode;
        if (const std::string log = Folders::logFile(); LogFile::start(log)) {
            std::fprintf(stderr, "Ashvale keeps its log in %s\n", log.c_str());
        }

        constexpr Point kSize = launcher::AshvaleLib::kDesktopWindow;
        NativeStage::instance()->openWindow("Ashvale", kSize.x, kSize.y);
        launcher::Ashvale::start();
        const int exitCode = EventLoop::run();
        LogFile::stop();
        // Runs only once the loop has ended and the log is stopped.
        if (System::isRelaunchWanted()) System::relaunch(argv);
        return exitCode;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Ashvale cannot start. %s\n", error.what());
        return 1;
    }
}
