/*
 * Turns a pair of GLSL sources into one linked program. Building compiles the vertex stage, then
 * the fragment stage, links them and stores the id only after the link succeeds, so program_ is
 * either zero or usable. Each failure path deletes what it created and puts the driver's log into
 * *error, which must not be null. All of it needs a current GL context.
 */
#include "platform/backends/gl/GlProgram.h"

#include <vector>

namespace lw {

namespace {
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(size_t(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == '\0')) s.pop_back();
    return s;
}

GLuint compile(GLenum kind, const char* source, const std::string& what, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = what + ": " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    // The old program goes first, so a failed build leaves the object invalid instead of still
    // holding the previous program.
    release();
    const std::string label(name);
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, label + " vertex shader", error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, label + " fragment shader", error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs); // they stay alive while attached
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = label + " program: " + infoLog(program, true);
        // Deleting the program detaches both shaders, which frees them too, since they are already
        // flagged for deletion.
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void GlProgram::release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

} // namespace lw
