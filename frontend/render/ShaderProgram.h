// A GLSL program compiled from vertex and fragment bodies written in the common subset of
// GLSL 3.30 core and GLSL ES 3.00, so only the version line (and ES's default precisions)
// differs between the desktop and a browser build.
#pragma once

#include <string>

#include "frontend/render/Gl.h"

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the compiler's words in `error`.
    bool Build(const char* vertexBody, const char* fragmentBody, std::string& error);
    // Lets the driver free the program and what it compiled for it; id() is 0 after.
    void Release();
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};
