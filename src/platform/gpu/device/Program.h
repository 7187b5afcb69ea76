#pragma once

#include <string_view>

namespace quorin {

/// A compiled shader. It is freed with its context.
///
/// Only the fragment shader differs from one to the next. It may use `at` (the texture position), `tint`,
/// the samplers `source` and `second`, and writes `result`.
class Program {
public:
    /// Throws with the compiler's message.
    explicit Program(std::string_view fragmentShader);

    void use() const;
    /// Sets a `vec4` uniform of the program in use.
    void set(const char* uniform, double x, double y = 0, double z = 0, double w = 0) const;
    /// Maps points to the viewport: position × (`scaleX`, `scaleY`) + (`shiftX`, `shiftY`) runs from -1 to 1.
    void setView(double scaleX, double scaleY, double shiftX, double shiftY) const;

private:
    unsigned name_;
    int viewLocation_;
};

}  // namespace quorin
