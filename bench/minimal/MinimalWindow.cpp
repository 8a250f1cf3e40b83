// The floor the window's figures are held against: the least an SDL2 + OpenGL 3.3 program of
// ours does to show a frame, offscreen as the game's figures run. It opens a 540 x 960 window,
// draws `--triangles N` triangles as a grid over the whole picture (every pixel shaded once,
// flat lit, with a depth buffer, as the game's lit pass), and prints:
//   "The first frame is shown" once the first frame is presented (the start figure reads it),
//   "draw_ms X": the mean draw time of `--frames F` frames, each finished before the clock stops.
// It links SDL2 and libepoxy only, so its resident memory is the floor of any such program.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
out float vShade;
void main() {
    vShade = 0.7 + 0.3 * aPosition.z;
    gl_Position = vec4(aPosition.xy, aPosition.z * 0.5, 1.0);
}
)";
constexpr const char* FRAGMENT = R"(#version 330 core
in float vShade;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.46, 0.76, 0.34) * vShade, 1.0); }
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A grid of about `triangles` triangles over the picture, two to a cell.
std::vector<float> Grid(long triangles) {
    const long side = std::max(1L, std::lround(std::sqrt(static_cast<double>(triangles) / 2.0)));
    std::vector<float> points;
    points.reserve(static_cast<std::size_t>(side * side * 18));
    auto corner = [&](long i, long j) {
        const float x = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(side);
        const float y = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(side);
        points.insert(points.end(), {x, y, 0.5f * std::sin(x * 3.0f) * std::cos(y * 2.0f)});
    };
    for (long i = 0; i < side; ++i)
        for (long j = 0; j < side; ++j) {
            corner(i, j), corner(i + 1, j), corner(i + 1, j + 1);
            corner(i, j), corner(i + 1, j + 1), corner(i, j + 1);
        }
    return points;
}

long Option(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const long triangles = Option(argc, argv, "--triangles", 2000);
    const long frames = Option(argc, argv, "--frames", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Floor", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FRAGMENT));
    glLinkProgram(program);
    const std::vector<float> grid = Grid(triangles);
    GLuint array = 0, buffer = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, 540, 960);

    const auto vertices = static_cast<GLsizei>(grid.size() / 3);
    auto draw = [&] {
        glClearColor(0.56f, 0.80f, 0.97f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
    };
    draw();
    SDL_GL_SwapWindow(window);
    std::printf("The first frame is shown\n");
    std::fflush(stdout);
    double total = 0.0;
    for (long i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        glFinish();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        SDL_GL_SwapWindow(window);
    }
    std::printf("draw_ms %.3f\n", frames > 0 ? total / static_cast<double>(frames) : 0.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
