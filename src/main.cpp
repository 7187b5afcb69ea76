#include <cstdio>
#include <exception>

#include "platform/display/NativeStage.h"
#include "platform/storage/Settings.h"
#include "platform/time/EventLoop.h"

namespace {

constexpr double kWindowWidth = 1091;
constexpr double kWindowHeight = 639;

}  // namespace

int main(int argc, char** argv) {
    try {
        if (const auto exitCode = quorin::Settings::current().load(argc, argv)) return *exitCode;

        quorin::NativeStage::instance()->openWindow("Ashvale", kWindowWidth, kWindowHeight);
        return quorin::EventLoop::run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Ashvale cannot start. %s\n", error.what());
        return 1;
    }
}
