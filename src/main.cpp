#include <cstdio>
#include <exception>

#include "platform/display/NativeStage.h"
#include "platform/time/EventLoop.h"

namespace {

constexpr double kWindowWidth = 1091;
constexpr double kWindowHeight = 639;

}  // namespace

int main() {
    try {
        quorin::NativeStage::instance()->openWindow("Ashvale", kWindowWidth, kWindowHeight);
        return quorin::EventLoop::run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Ashvale cannot start. %s\n", error.what());
        return 1;
    }
}
