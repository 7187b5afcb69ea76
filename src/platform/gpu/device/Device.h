#pragma once

#include "platform/gpu/device/Batcher.h"
#include "platform/gpu/device/Program.h"
#include "platform/gpu/device/Surface.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorin {

/// All that lives and dies with one OpenGL context, apart from the textures' own surfaces.
class Device {
public:
    Batcher& batcher() { return batcher_; }
    /// Draws what is waiting. Whatever reads or changes a surface does this first.
    void flush() { batcher_.flush(); }

    /// Compiled on first use. `fragmentShader` is a constant: its address is the key.
    const Program& program(const char* fragmentShader);
    /// For a surface, tinted; or for plain colours when there is none.
    Material material(const Surface* surface, BlendFactors blend, bool smooth = true);

    /// A copy of `surface` as it is now, good until the next call: a surface cannot be drawn into itself.
    Surface& snapshot(Surface& surface);

    /// What frames are drawn into, made anew when the size changes.
    Surface& frame(int width, int height);
    Surface* lastFrame() const { return frame_.get(); }

    std::unique_ptr<Surface> borrow(int width, int height);
    void giveBack(std::unique_ptr<Surface> surface);
    /// Drops the scratch surfaces that have long been idle.
    void endFrame();

    /// A surface may go while triangles that show it are waiting, or while the program is ending and
    /// OpenGL with it. So its objects are only noted here, and freed later.
    void retire(const SurfaceNames& names) { retired_.push_back(names); }
    void freeRetired();

private:
    struct Spare {
        std::unique_ptr<Surface> surface;
        uint64_t lastUsedFrame;
    };

    // First, so that it outlasts the surfaces below.
    std::vector<SurfaceNames> retired_;
    Batcher batcher_;
    std::map<const char*, Program> programs_;
    std::optional<Program> textured_;
    std::optional<Program> plain_;
    std::unique_ptr<Surface> frame_;
    std::unique_ptr<Surface> snapshot_;
    /// The longest idle first.
    std::vector<Spare> spares_;
    uint64_t frameNumber_ = 0;
};

}  // namespace quorin
