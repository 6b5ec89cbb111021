#pragma once
// One linked GLSL ES 3.00 program. Attribute locations come from the shaders'
// layout qualifiers; uniforms are looked up once by name.
#include <GLES3/gl3.h>

#include <string>

namespace lw {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram() = default; // the owner releases it while its context is current
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false and *error (with the driver's log) on failure.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }
    // -1 when the program has no such active uniform (GL ignores -1).
    GLint uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

    // Deletes the program (context current).
    void release();
    // Forgets it without a GL call: the context that owned it is gone.
    void forget() { program_ = 0; }

private:
    GLuint program_ = 0;
};

} // namespace lw
