/*
 * Turns a pair of GLSL sources into a linked GL program and writes its uniforms by name. Building
 * goes in strict order: each source gets the dialect's prefix and is compiled, the attribute slots
 * are fixed, then the two are linked. A failed step deletes the GL objects made so far and hands
 * the driver's log back in the error string. Once linked, the uniform locations are read into a
 * map a single time, and the setters go through that map without asking GL again.
 */
#include "platform/render/gl/gl_internal.h"

namespace platform::gl {

namespace {

// GLSL wants #version before anything else, so the shader sources must not carry one themselves.
// ES fragment shaders have no default precision for float or for shadow samplers, hence the two
// extra lines there.
std::string prefix(Dialect dialect) {
    if (dialect == Dialect::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Returns 0 on failure, with the shader object already deleted and the log in `error`.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<Program> Program::build(Dialect dialect, std::string_view vertex,
                                        std::string_view fragment, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, prefix(dialect) + std::string(vertex), error);
    if (!vs) return nullptr;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, prefix(dialect) + std::string(fragment), error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Every vertex layout puts its attributes at these slots.
    glBindAttribLocation(id, 0, "aPosition");
    // Bindings take effect at the next link, so these calls have to stay ahead of glLinkProgram.
    glBindAttribLocation(id, 1, "aNormal");
    glBindAttribLocation(id, 2, "aUv");
    glBindAttribLocation(id, 3, "aColor");
    glLinkProgram(id);
    // Attached shaders are only marked here; GL frees them when the program itself is deleted, so
    // this holds for a failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(id);
        return nullptr;
    }
    return std::unique_ptr<Program>(new Program(id));
}

// Only active uniforms are listed. One that is declared but unused has no entry, so location()
// gives -1 and the setters skip it.
Program::Program(GLuint id) : id_(id) {
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string n(name);
        // Arrays are reported with their first index: "weights[0]" is stored as "weights", and its
        // location is that of element 0.
        if (const auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        locations_[n] = glGetUniformLocation(id, name);
    }
}

Program::~Program() {
    glDeleteProgram(id_);
}

GLint Program::location(const std::string& name) const {
    auto it = locations_.find(name);
    return it == locations_.end() ? -1 : it->second;
}

// glUniform calls write to the program in use, so use() must come before this and the other
// setters.
void Program::set(const std::string& name, float v) const {
    if (const GLint l = location(name); l >= 0) glUniform1f(l, v);
}
void Program::set(const std::string& name, Vec2 v) const {
    if (const GLint l = location(name); l >= 0) glUniform2f(l, v.x, v.y);
}
void Program::set(const std::string& name, Vec3 v) const {
    if (const GLint l = location(name); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void Program::set(const std::string& name, Vec4 v) const {
    if (const GLint l = location(name); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void Program::set(const std::string& name, Color c) const {
    if (const GLint l = location(name); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
void Program::set(const std::string& name, const Mat4& m) const {
    if (const GLint l = location(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.m);
}
void Program::setInt(const std::string& name, int v) const {
    if (const GLint l = location(name); l >= 0) glUniform1i(l, v);
}
void Program::setMat3(const std::string& name, const float (&m)[9]) const {
    if (const GLint l = location(name); l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, m);
}

}  // namespace platform::gl
