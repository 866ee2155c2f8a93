/*
 * Turns a vertex and a fragment source into a linked program, appending what the compiler or
 * linker reports on failure to the caller's log. Owning handles hold each GL object from its
 * creation, so an early return deletes whatever was made before it.
 */
#include "platform/sdl/GlHandles.h"

#include <string>

namespace eng::gl {
namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating NUL in this length, so the buffer has room for it; a length of 0
    // gives an empty string.
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text;
}

Shader compile(GLenum type, const char* source, std::string* log) {
    Shader shader(glCreateShader(type));
    glShaderSource(shader.id(), 1, &source, nullptr);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (log)
            *log += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + shaderLog(shader.id());
        return Shader();
    }
    return shader;
}

}  // namespace

Program buildProgram(const char* vertexSource, const char* fragmentSource, std::string* log) {
    Shader vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    // Compiled even when the vertex shader failed, so one call logs the errors of both.
    Shader fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!vs || !fs) return Program();
    Program program(glCreateProgram());
    glAttachShader(program.id(), vs.id());
    glAttachShader(program.id(), fs.id());
    glLinkProgram(program.id());
    // A shader attached to a program lives as long as the program, with its source and the
    // compiler's output, which a linked program never needs again.
    glDetachShader(program.id(), vs.id());
    // Once detached, the shaders are freed when vs and fs go; deleting an attached one only marks
    // it.
    glDetachShader(program.id(), fs.id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.id(), GL_INFO_LOG_LENGTH, &length);
        std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
        if (length > 0) glGetProgramInfoLog(program.id(), length, nullptr, text.data());
        if (log) *log += "link: " + text;
        return Program();
    }
    return program;
}

}  // namespace eng::gl
