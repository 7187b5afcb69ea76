#include "platform/gpu/GpuContext.h"

#include "platform/gpu/RootTexture.h"
#include "platform/gpu/Window.h"
#include "platform/gpu/device/Device.h"
#include "runtime/Guard.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

namespace quorin {
namespace {

/// What `glGetError` answers once the driver has dropped the context.
constexpr GLenum kContextLost = 0x0507;

struct Context {
    std::unique_ptr<Device> device;
    std::vector<Function> listeners;
};

/// Never destroyed: textures that are held by statics retire their surfaces as the program ends.
Context& context() {
    static auto* const instance = new Context;
    return *instance;
}

}  // namespace

bool GpuContext::isRunning() {
    return context().device != nullptr;
}

Device& GpuContext::device() {
    auto& device = context().device;
    if (!device) {
        Window::instance().createContext();
        device = std::make_unique<Device>();
    }
    return *device;
}

void GpuContext::loseAndRestore() {
    lose();
    restore();
}

void GpuContext::addRestoreListener(const Function& listener) {
    auto& listeners = context().listeners;
    if (std::ranges::find(listeners, listener) == listeners.end()) listeners.push_back(listener);
}

void GpuContext::removeRestoreListener(const Function& listener) {
    std::erase(context().listeners, listener);
}

void GpuContext::present() {
    device().endFrame();
    Window& window = Window::instance();
    if (window.isOnScreen()) {
        device().lastFrame()->show();
        window.swapBuffers();
    } else {
        glFlush();
    }
    if (glGetError() == kContextLost) loseAndRestore();
}

void GpuContext::lose() {
    RootTexture::forgetAllSurfaces();
    if (!isRunning()) return;
    context().device.reset();
    Window::instance().destroyContext();
}

void GpuContext::restore() {
    RootTexture::restoreAll();
    const auto& listeners = context().listeners;
    for (const Function& listener : std::vector(listeners)) {
        const bool stillListens = std::ranges::find(listeners, listener) != listeners.end();
        if (stillListens) guard("contextRestoreErr:", [&] { listener(); });
    }
}

}  // namespace quorin
