#pragma once
// Move-only owners of GL object names. Each deletes its name when it goes, so no GL object
// outlives the context-owning backend by accident (the backend destroys them first).
#include <GLES3/gl3.h>

#include <string>
#include <utility>

namespace eng::gl {

template <void (*Delete)(GLuint)>
class Name {
  public:
    Name() = default;
    explicit Name(GLuint id) : id_(id) {}
    ~Name() { reset(); }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    Name(Name&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Name& operator=(Name&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_ != 0) Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

inline void deleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void deleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void deleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void deleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void deleteRenderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
inline void deleteProgram(GLuint id) {
    glDeleteProgram(id);
}
inline void deleteShader(GLuint id) {
    glDeleteShader(id);
}

using Buffer = Name<deleteBuffer>;
using Texture = Name<deleteTexture>;
using VertexArray = Name<deleteVertexArray>;
using Framebuffer = Name<deleteFramebuffer>;
using Renderbuffer = Name<deleteRenderbuffer>;
using Program = Name<deleteProgram>;
using Shader = Name<deleteShader>;

// One new GL name of a kind, owned by its handle.
template <class Handle, void (*Gen)(GLsizei, GLuint*)>
inline Handle generateName() {
    GLuint id = 0;
    Gen(1, &id);
    return Handle(id);
}
inline Buffer makeBuffer() {
    return generateName<Buffer, glGenBuffers>();
}
inline Texture makeTexture() {
    return generateName<Texture, glGenTextures>();
}
inline VertexArray makeVertexArray() {
    return generateName<VertexArray, glGenVertexArrays>();
}
inline Framebuffer makeFramebuffer() {
    return generateName<Framebuffer, glGenFramebuffers>();
}
inline Renderbuffer makeRenderbuffer() {
    return generateName<Renderbuffer, glGenRenderbuffers>();
}

// Compiles and links a program from GLSL ES 3.00 sources; on failure returns an empty
// program and puts the compiler's log in *log.
Program buildProgram(const char* vertexSource, const char* fragmentSource, std::string* log);

}  // namespace eng::gl
