// The farm game's command line.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "app/sim/SimCommand.h"
#include "engine/log/Log.h"

namespace {

// An empty value would read as 0 for a number and as the default for a folder.
const CLI::Validator NOT_EMPTY(
    [](const std::string& value) { return value.empty() ? "must not be empty" : std::string(); },
    "", "NOT_EMPTY");
// Numbers are plain decimal, refused alike whatever else they hold (a space on either side,
// hexadecimal, "inf"), where the conversion alone would take some and refuse others.
const CLI::Validator DECIMAL(
    [](const std::string& value) {
        // A CLI11 validator accepts a value by returning an empty string and refuses it by
        // returning the message.
        return Options::IsPlainDecimal(value, false)
                   ? std::string()
                   : "must be a plain decimal number, such as 90, 0.5 or 1e3";
    },
    "", "DECIMAL");
const CLI::Validator WHOLE(
    [](const std::string& value) {
        // A sign is refused too, so "-1" does not reach the conversion of --seed to an unsigned
        // number.
        return Options::IsPlainDecimal(value, true)
                   ? std::string()
                   : "must be a whole number in plain decimal digits, such as 7";
    },
    "", "WHOLE");

// Declares the options and subcommands, parses the command line once and hands over to one runner,
// whose exit code it returns. CLI11 keeps references to the variables bound here and fills them
// during the parse, so they have to outlive it, and code that depends on their values belongs
// after it.
int RunGame(int argc, char** argv) {
    CLI::App app{"The farm game: carry hay, milk crates and packs, sell packs, grow the farm."};
    Options options;
    std::string dataDir;
    std::string assetsDir;
    app.add_flag("--headless", options.headless, "Run without a window, as fast as possible");
    // Checks run in the order they are added, so an empty value gets the message of NOT_EMPTY.
    // They look at the form alone: "-1" passes here and is refused later by Options::Check.
    app.add_option("--seconds", options.seconds,
                   "Headless and screenshots: seconds of game time to play")
        ->check(NOT_EMPTY)
        ->check(DECIMAL);
    // Takes the number in place of options.frameTime, which has to stay unset when the option is
    // absent so that the run's own default applies.
    double frameTime = 0.0;
    CLI::Option* frameTimeOption =
        app.add_option("--frame-time", frameTime,
                       "Headless and screenshots: seconds per frame (0.02 and 1/30 by default)")
            ->check(NOT_EMPTY)
            ->check(DECIMAL);
    app.add_option("--data-dir", dataDir, "Folder for the saved state, logs and journals")
        ->check(NOT_EMPTY);
    app.add_option("--assets", assetsDir,
                   "Folder of the assets (else next to the game, or in its install tree)")
        ->check(NOT_EMPTY);
    app.add_option("--sandbox", options.sandbox,
                   "Behaviour of the stand-in services: shipped, a profile of assets/sandbox/, "
                   "or a file")
        ->check(NOT_EMPTY);
    app.add_option("--scene", options.scene, "Open this scene of the build list first")
        ->check(NOT_EMPTY);
    app.add_flag("--bot", options.bot, "A bot plays (headless or in the window)");
    app.add_option("--screenshot", options.screenshot,
                   "Run the window offscreen and write its frame after --seconds to this PNG")
        ->check(NOT_EMPTY);
    app.add_option("--width", options.width, "The window's width in pixels (540 by default)")
        ->check(NOT_EMPTY)
        ->check(WHOLE);
    app.add_option("--height", options.height, "The window's height in pixels (960 by default)")
        ->check(NOT_EMPTY)
        ->check(WHOLE);
    app.add_option("--seed", options.seed, "Seed of the run's random source")
        ->check(NOT_EMPTY)
        ->check(WHOLE);
    bool verbose = false;
    app.add_flag("--verbose", verbose,
                 "Show info lines on the console too (the log file has them)");

    SimOptions sim;
    // Stays -1 when --install is absent, and goes to SimCommand::Run as it is.
    int install = -1;
    // Names such as --seed, --sandbox and --frame-time exist twice: written before `sim` they fill
    // `options`, written after it they fill `sim`. Neither value is copied to the other.
    CLI::App* simCommand =
        app.add_subcommand("sim", "Plays many installs headless and writes a balance report");
    // capture_default_str puts the field's present value into the help, so the defaults shown
    // there follow SimOptions without being repeated here.
    simCommand->add_option("--players", sim.players, "Installs to play")
        ->capture_default_str()
        ->check(WHOLE);
    CLI::Option* hoursOption =
        simCommand
            ->add_option("--hours", sim.hours,
                         "Game hours each install plays (with --check: the targets file's)")
            ->capture_default_str()
            ->check(DECIMAL);
    simCommand->add_option("--sessions", sim.sessions, "Sessions the play is split into")
        ->capture_default_str()
        ->check(WHOLE);
    simCommand->add_option("--sandbox", sim.sandbox, "Sandbox profile: a name or a file");
    simCommand->add_option("--layout", sim.layout, "Farm file to play instead of the shipped one");
    simCommand->add_option("--targets", sim.targets,
                           "Balance targets file instead of the shipped farm-targets.json");
    simCommand->add_flag("--check", sim.check,
                         "Fail (exit 9) naming each balance target the report misses");
    simCommand->add_option("--seed", sim.seed, "Seed of the installs' tempers and random sources")
        ->capture_default_str()
        ->check(WHOLE);
    simCommand->add_option("--out", sim.out, "Folder for the installs and the report")
        ->capture_default_str();
    simCommand->add_option("--jobs", sim.jobs, "Installs played at once (0: one per core)")
        ->check(WHOLE);
    simCommand->add_option("--frame-time", sim.frameTime, "Seconds per frame")
        ->capture_default_str()
        ->check(DECIMAL);
    // An empty group name keeps the option out of the help while it still parses.
    simCommand->add_option("--install", install, "Play only this install (the simulator's own use)")
        ->group("");
    simCommand
        ->add_option_function<std::string>(
            "--shard",
            [&sim](const std::string& text) {
                // Runs during the parse. The ValidationError is a kind of CLI::ParseError, so a
                // text that is not a share ends in the catch below and gives BAD_OPTIONS.
                sim.shard = SimShard::Parse(text);
                if (!sim.shard) throw CLI::ValidationError("--shard", "must be K/N, as 2/8");
            },
            "Play only share K of N of the installs and write their raw results (shard.json)")
        ->type_name("K/N");
    std::vector<std::filesystem::path> mergeShards;
    std::filesystem::path mergeOut = "sim-out";
    CLI::App* mergeCommand = simCommand->add_subcommand(
        "merge", "Merges the shards of a study into its report, as one run would write it");
    // Required only when `merge` itself is on the command line; other runs parse without it.
    mergeCommand->add_option("SHARDS", mergeShards, "Folders of the shards")->required();
    mergeCommand->add_option("--out", mergeOut, "Folder for the report")->capture_default_str();
    std::vector<std::filesystem::path> compareRuns;
    std::filesystem::path compareOut = ".";
    CLI::App* compareCommand =
        simCommand->add_subcommand("compare", "Shows simulations' reports side by side");
    compareCommand->add_option("RUNS", compareRuns, "Folders of two or more simulations")
        ->required();
    compareCommand->add_option("--out", compareOut, "Folder for compare.html")
        ->capture_default_str();
    try {
        // Throws for --help as well as for faults; app.exit then prints the help or the message
        // and gives the code that tells them apart.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help ends well; every fault of the command line is a bad option.
        return app.exit(error) == 0 ? HeadlessRunner::OK : HeadlessRunner::BAD_OPTIONS;
    }
    Log::SetConsoleLevel(verbose ? Log::Level::Info : Log::Level::Warning);
    // Decided by the count and not by the value: --frame-time 0 is passed on and refused by
    // Options::Check, where a test for zero would take it as not given.
    if (frameTimeOption->count() > 0) options.frameTime = frameTime;
    // Empty can only mean absent, since NOT_EMPTY refuses an empty value. The optional then stays
    // unset, and the folder is left to DataFolder::Resolve.
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;
    // The nested commands are tested before `sim`, because `sim merge` marks both as parsed: with
    // `sim` tested first, a merge would start a simulation.
    if (mergeCommand->parsed())
        return SimCommand::Merge(mergeShards, mergeOut, std::cout, std::cerr);
    if (compareCommand->parsed())
        return SimCommand::Compare(compareRuns, compareOut, std::cout, std::cerr);
    if (simCommand->parsed()) {
        // --assets is declared on the outer command, so it is written before `sim` and has to be
        // copied over here.
        sim.assets = options.assetsDir;
        // Kept apart from the hours themselves, since a given value may equal the default.
        sim.hoursGiven = hoursOption->count() > 0;
        return SimCommand::Run(sim, install, std::cout, std::cerr);
    }

    // Options that do not go together are not caught here: --headless with --screenshot goes to
    // the headless runner, where Options::Check, called by GameSetup::Prepare, refuses the pair.
    if (options.headless) return HeadlessRunner::Run(options, std::cout, std::cerr);
    return WindowRunner::Run(options, std::cout, std::cerr);
}

}  // namespace

// Catches what escapes RunGame, so that a failure ends with a line on the error output and an exit
// code instead of std::terminate.
int main(int argc, char** argv) {
    try {
        return RunGame(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "The game stopped: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "The game stopped on an unknown failure\n";
    }
    // Reached only from the handlers above, as the try block returns.
    return HeadlessRunner::FAILED;
}
