#include "frontend/render/ShaderProgram.h"

#include <algorithm>
#include <vector>

namespace {

GLuint Compile(GLenum kind, const char* body) {
    GLuint shader = glCreateShader(kind);
    const char* sources[] = {Gl::SHADER_PRELUDE, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    return shader;
}

// A shader's or a program's log, as the compiler wrote it.
std::string LogOf(GLuint object, void (*lengthOf)(GLuint, GLenum, GLint*),
                  void (*logOf)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    lengthOf(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    logOf(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// Why a program did not link: the first of its shaders that did not compile, else the link.
std::string FailureOf(GLuint program, GLuint vertex, GLuint fragment) {
    for (auto [shader, name] :
         {std::pair{vertex, "vertex shader: "}, std::pair{fragment, "fragment shader: "}}) {
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) return name + LogOf(shader, glGetShaderiv, glGetShaderInfoLog);
    }
    return "link: " + LogOf(program, glGetProgramiv, glGetProgramInfoLog);
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool ShaderProgram::Build(const char* vertexBody, const char* fragmentBody, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexBody);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Every question to the driver waits for it (in a browser, a round trip to the GPU's
    // process), so one is asked: the link's status, which also fails when a shader did not
    // compile. The shaders' own statuses and logs are read only to say why it failed.
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) error = FailureOf(program_, vertex, fragment);
    // Detached, the shaders' compiled forms go now rather than with the program.
    glDetachShader(program_, vertex);
    glDetachShader(program_, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (linked) return true;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
}
