/*
 * Builds a shader program from the shared vertex shader and a fragment body that is put after a
 * common prologue. Compile and link errors are reported with the driver's log. Uniforms go to the
 * program in use, so use comes before set and setView.
 */
#include "platform/gpu/device/Program.h"

#include "runtime/Error.h"

#include <GLES3/gl3.h>

#include <array>
#include <string>

namespace quorin {
namespace {

// The third component of position is w, not depth. Multiplying the shift by it cancels the later
// division by w, so the point lands at (x / w, y / w) scaled and shifted. The locations match the
// attributes that Batcher describes.
constexpr std::string_view kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texturePosition;
layout(location = 2) in vec4 color;
uniform vec4 view;
out vec2 at;
out vec4 tint;
void main() {
    at = texturePosition;
    tint = color;
    gl_Position = vec4(position.xy * view.xy + position.z * view.zw, 0.0, position.z);
})";

constexpr std::string_view kFragmentPrologue = R"(#version 300 es
precision highp float;
precision highp sampler2D;
in vec2 at;
in vec4 tint;
uniform sampler2D source;
uniform sampler2D second;
out vec4 result;
)";

using InfoLog = std::array<char, 1024>;

void attachShader(GLuint program, GLenum kind, std::string_view code) {
    const GLuint shader = glCreateShader(kind);
    const char* start = code.data();
    const auto length = static_cast<GLint>(code.size());
    // The length is passed because a string_view need not end in a null character.
    glShaderSource(shader, 1, &start, &length);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // It lives on for as long as the program does.
    glDeleteShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return;
    InfoLog log{};
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    fail("a shader does not compile: {}", log.data());
}

GLuint link(std::string_view fragmentShader) {
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, kVertexShader);
    attachShader(program, GL_FRAGMENT_SHADER, std::string(kFragmentPrologue).append(fragmentShader));
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    InfoLog log{};
    glGetProgramInfoLog(program, log.size(), nullptr, log.data());
    fail("a shader does not link: {}", log.data());
}

void setVector(GLint location, double x, double y, double z, double w) {
    glUniform4f(location, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                static_cast<float>(w));
}

}  // namespace

Program::Program(std::string_view fragmentShader)
    : name_(link(fragmentShader)), viewLocation_(glGetUniformLocation(name_, "view")) {
    use();
    // Samplers start at unit 0, which suits `source`, so only `second` needs setting. A shader
    // that does not use it yields location -1, which OpenGL ignores.
    glUniform1i(glGetUniformLocation(name_, "second"), 1);
}

void Program::use() const {
    glUseProgram(name_);
}

// Uniforms are no part of a Material, so triangles already waiting for this program would be drawn
// with the new value unless they are flushed first.
void Program::set(const char* uniform, double x, double y, double z, double w) const {
    setVector(glGetUniformLocation(name_, uniform), x, y, z, w);
}

void Program::setView(double scaleX, double scaleY, double shiftX, double shiftY) const {
    setVector(viewLocation_, scaleX, scaleY, shiftX, shiftY);
}

}  // namespace quorin
