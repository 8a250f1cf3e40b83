// A shader or program that fails says which part failed and the compiler's words, so that the
// window's error line names the fault; one that builds says nothing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/log/Log.h"
#include "frontend/GameWindow.h"
#include "frontend/render/ShaderProgram.h"

namespace {

const char* VERTEX = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
const char* FRAGMENT = "out vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";

struct Case {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* starts;    // what the error begins with
    const char* mentions;  // a word of the compiler's that names the fault
};

const Case CASES[] = {
    {"vertex", "void main() { gl_Position = unknownCorner; }\n", FRAGMENT,
     "vertex shader: ", "unknownCorner"},
    {"fragment", VERTEX, "out vec4 colour;\nvoid main() { colour = unknownPaint; }\n",
     "fragment shader: ", "unknownPaint"},
    // Each compiles alone; together they have no fragment stage to start from.
    {"link", VERTEX, "out vec4 colour;\nvoid Paint() { colour = vec4(1.0); }\n", "link: ", "main"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ShaderProgramTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        std::string problem;
        window_ = GameWindow::Open({.offscreen = true}, problem);  // its GL context is current
        if (!window_) GTEST_SKIP() << "No offscreen GL context here: " << problem;
    }

private:
    std::unique_ptr<GameWindow> window_;
};

}  // namespace

TEST_P(ShaderProgramTest, AFailureSaysWhichPartFailedAndWhy) {
    const Case& c = GetParam();
    ShaderProgram program;
    std::string error;
    EXPECT_FALSE(program.Build(c.vertex, c.fragment, error));
    EXPECT_EQ(program.id(), 0u);
    EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Shaders, ShaderProgramTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShaderProgramTest, AProgramThatBuildsSaysNothing) {
    ShaderProgram program;
    std::string error;
    EXPECT_TRUE(program.Build(VERTEX, FRAGMENT, error));
    EXPECT_NE(program.id(), 0u);
    EXPECT_EQ(error, "");
}
