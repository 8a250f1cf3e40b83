// The window's runner of a program built without the window (the command line under node):
// it plays nothing and tells the person how to run the game without one.
#include <ostream>

#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"

namespace WindowRunner {

int Run(const Options& /*options*/, std::ostream& /*out*/, std::ostream& err) {
    err << "This program of the game has no window: run it with --headless (and --bot for the "
           "bot), or `sim` for the simulator\n";
    return HeadlessRunner::NO_WINDOW;
}

}  // namespace WindowRunner
