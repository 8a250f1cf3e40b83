// [SECTION] index
// - Figures: spreads, timelines, levels, ads, value reports, tempers (the balance figures the
//   targets read are BalanceFigures')
// - The page: rows, run lines and the HTML report
// - Files: the CSV and the written report
#include "app/sim/BalanceReport.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "app/sim/BalanceFigures.h"
#include "app/sim/BalanceTargets.h"
#include "app/sim/SvgChart.h"

namespace BalanceReport {
namespace {

using BalanceFigures::At;
using BalanceFigures::Num;
using BalanceFigures::Quantile;

// Names are both the keys read from each result's timeline and the keys written into the merged
// one, so BandOf can only draw a metric that stands here. `minute` is left out because Timeline
// copies it instead of taking quantiles. CompareHtml also gives each name a row of end values.
const char* const METRICS[] = {"money",         "level",    "areas",   "workers",       "upgrades",
                               "interstitials", "rewarded", "revenue", "cheapestClosed"};
// The four colours are shared by the single report and the comparison; GREEN also marks a passed
// target in TargetsTable.
const char* const BLUE = "#3b7dd8";
const char* const ORANGE = "#e8862a";
const char* const GREEN = "#3aa35b";
const char* const GREY = "#888888";

// An empty list gives 0, as Quantile does, so a Spread of nothing is all zeros and not a division
// by zero.
double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// The summary for skewed figures: the mean beside the median and the middle 80%. For the values 0
// and 10 it gives mean 5, p10 1, p50 5 and p90 9, since Quantile interpolates between neighbours.
// The order of the input does not matter, because Quantile sorts its own copy.
Json Spread(const std::vector<double>& values) {
    return Json{{"mean", Mean(values)},
                {"p10", Quantile(values, 0.1)},
                {"p50", Quantile(values, 0.5)},
                {"p90", Quantile(values, 0.9)}};
}

// The numbers of one box in a box chart. Quantile at 0 and 1 lands exactly on the smallest and
// largest value; for 1, 2, 3, 4 the quartiles fall between neighbours, at 1.75 and 3.25. An empty
// list gives five zeros, which LevelBoxes has to filter out by the count of installs.
Json FiveNumbers(const std::vector<double>& values) {
    return Json{{"min", Quantile(values, 0)},
                {"p25", Quantile(values, 0.25)},
                {"p50", Quantile(values, 0.5)},
                {"p75", Quantile(values, 0.75)},
                {"max", Quantile(values, 1)}};
}

// Merges the installs' timelines into one, with p10, p50 and p90 of each metric at each minute
// mark. Points are matched by index, not by their minute, so the installs must share the same
// marks. With no results the object stays empty and has no `minute` either.
Json Timeline(const std::vector<Json>& results) {
    Json timeline = Json::object();
    if (results.empty()) return timeline;
    // Cut to the shortest timeline, so each point has a value from each install. Installs with
    // 121, 121 and 61 marks give 61 points, and the last merged point is then the end of the
    // shortest play, not of the longest.
    std::size_t points = results.front()["timeline"]["minute"].size();
    for (const Json& r : results) points = std::min(points, r["timeline"]["minute"].size());
    Json minutes = Json::array();
    for (std::size_t i = 0; i < points; ++i)
        minutes.push_back(results.front()["timeline"]["minute"][i]);
    timeline["minute"] = minutes;
    for (const char* metric : METRICS) {
        Json p10 = Json::array(), p50 = Json::array(), p90 = Json::array();
        // Quantiles are taken afresh at each mark, so the p50 line is not the path of one install:
        // the install in the middle can change from minute to minute.
        for (std::size_t i = 0; i < points; ++i) {
            std::vector<double> values;
            values.reserve(results.size());
            for (const Json& r : results) values.push_back(At(r, metric, i));
            // Quantile takes its list by value and sorts the copy, so three calls can share
            // `values`.
            p10.push_back(Quantile(values, 0.1));
            p50.push_back(Quantile(values, 0.5));
            p90.push_back(Quantile(values, 0.9));
        }
        timeline[metric] = Json{{"p10", p10}, {"p50", p50}, {"p90", p90}};
    }
    return timeline;
}

// One entry for each level from 2 to the highest that an install reached, without gaps: entry `i`
// is level `i + 2`, which CompareHtml counts on. Level 1 has no entry because each install starts
// there.
Json Levels(const std::vector<Json>& results) {
    // The keys of `levelReached` are texts, so the highest is found as a number; compared as text,
    // "10" would come before "9". If no install got past level 1, `top` stays 1 and the result is
    // an empty array, which also keeps the share below from dividing by zero results.
    int top = 1;
    for (const Json& r : results)
        for (const auto& [level, seconds] : r["levelReached"].items())
            top = std::max(top, std::stoi(level));
    Json levels = Json::array();
    for (int level = 2; level <= top; ++level) {
        // Only installs that reached the level add a time, converted from seconds to minutes. If 3
        // of 4 got there, `reached` is 3, `share` is 0.75 and the five numbers describe those 3
        // alone, so a late level can look early when only the quickest installs reached it.
        std::vector<double> minutes;
        for (const Json& r : results)
            if (r["levelReached"].contains(std::to_string(level)))
                minutes.push_back(Num(r["levelReached"][std::to_string(level)]) / 60.0);
        levels.push_back(Json{
            {"level", level},
            {"reached", minutes.size()},
            {"share", static_cast<double>(minutes.size()) / static_cast<double>(results.size())},
            {"minutes", FiveNumbers(minutes)}});
    }
    return levels;
}

// Where the installs ended: how many stand at each level when play stops.
Json FinalLevels(const std::vector<Json>& results) {
    // The map keeps the levels in rising order. A level at which no install stands gets no entry,
    // unlike in Levels.
    std::map<int, int> count;
    // Reads each install's own last point, not the last common one that Timeline keeps. The level
    // must be a JSON number here, since it does not go through Num, and the list must not be
    // empty.
    for (const Json& r : results) count[r["timeline"]["level"].back().get<int>()]++;
    Json out = Json::array();
    for (auto [level, n] : count) out.push_back(Json{{"level", level}, {"installs", n}});
    return out;
}

// Sums up the ads in two ways: per session, where each session of each install is one value, and
// per hour, where each install is one value. Two installs with three sessions each give six values
// for the first and two for the second. `hours` is the play time of one install and must be above
// zero.
Json Ads(const std::vector<Json>& results, double hours) {
    std::vector<double> intPerSession, rewPerSession, intPerHour, rewPerHour, revPerHour;
    // Keyed by the session's index from 0; first holds interstitials, second rewarded ads. An
    // install with fewer sessions adds nothing to the later keys, so the mean of a late session
    // covers only the installs that had one.
    std::map<std::size_t, std::pair<std::vector<double>, std::vector<double>>> bySession;
    for (const Json& r : results) {
        double ints = 0, rews = 0;
        for (std::size_t k = 0; k < r["sessions"].size(); ++k) {
            const Json& s = r["sessions"][k];
            intPerSession.push_back(Num(s["interstitials"]));
            rewPerSession.push_back(Num(s["rewarded"]));
            bySession[k].first.push_back(Num(s["interstitials"]));
            bySession[k].second.push_back(Num(s["rewarded"]));
            ints += Num(s["interstitials"]);
            rews += Num(s["rewarded"]);
        }
        intPerHour.push_back(ints / hours);
        rewPerHour.push_back(rews / hours);
        // Revenue in the timeline is a running total, so its last point is what the install earned
        // in the whole play. The ad counts per hour are summed from the sessions instead.
        revPerHour.push_back(Num(r["timeline"]["revenue"].back()) / hours);
    }
    Json sessions = Json::array();
    // Sessions are numbered from 1 in the output, so index 0 becomes session 1.
    for (auto& [k, values] : bySession)
        sessions.push_back(Json{{"session", k + 1},
                                {"interstitials", Mean(values.first)},
                                {"rewarded", Mean(values.second)}});
    return Json{{"interstitialsPerSession", Spread(intPerSession)},
                {"rewardedPerSession", Spread(rewPerSession)},
                {"interstitialsPerHour", Spread(intPerHour)},
                {"rewardedPerHour", Spread(rewPerHour)},
                {"revenuePerPlayerHour", Spread(revPerHour)},
                {"bySession", sessions}};
}

// Gathers the value reports by level over all installs, matching them by the text of `level_name`,
// such as "Level_3". The rows run from 1 to 10 whether or not a report came in, so row `i` is
// level `i + 1`.
Json ValueReports(const std::vector<Json>& results) {
    const char* const fields[] = {"completion_time", "interstitial_count", "rewarded_count",
                                  "total_revenue"};
    Json out = Json::array();
    for (int level = 1; level <= 10; ++level) {
        std::string name = "Level_" + std::to_string(level);
        // Built anew for each level, so values of one level do not leak into the next.
        std::map<std::string, std::vector<double>> values;
        std::size_t reports = 0;
        for (const Json& r : results)
            for (const Json& report : r["valueReports"])
                if (report.value("level_name", "") == name) {
                    ++reports;
                    // Num is needed because these fields may be texts with a decimal comma: "3,5"
                    // counts as 3.5, and a text that is not a number counts as 0. An install that
                    // sent two reports for one level counts twice, in the values and in `reports`.
                    for (const char* field : fields) values[field].push_back(Num(report[field]));
                }
        Json row{{"level", level}, {"reports", reports}};
        // Without a report, `values[field]` creates an empty list and its Spread is all zeros.
        // Readers must look at `reports` to tell that from a real median of 0.
        for (const char* field : fields) row[field] = Spread(values[field]);
        out.push_back(row);
    }
    return out;
}

// Adds up the log counts of the installs and keeps a sample of the error lines: the first 30
// different ones, in the order they turn up. A line repeated by many installs is listed once but
// still counts each time in `errors`. The search through `lines` stays cheap because the list
// cannot grow past 30.
Json LogFigures(const std::vector<Json>& results) {
    int warnings = 0, errors = 0;
    Json lines = Json::array();
    for (const Json& r : results) {
        warnings += r["warnings"].get<int>();
        errors += r["errors"].get<int>();
        for (const Json& line : r["errorLines"])
            if (std::find(lines.begin(), lines.end(), line) == lines.end() && lines.size() < 30)
                lines.push_back(line);
    }
    return Json{{"warnings", warnings}, {"errors", errors}, {"errorLines", lines}};
}

// Describes the bots that played: the spread of two settings, and the share of installs that close
// dialogs as a fraction from 0 to 1. With 3 of 4 closing them the share is 0.75, which TemperLine
// turns into a percentage.
Json Tempers(const std::vector<Json>& results) {
    std::vector<double> stick, watch;
    int closes = 0;
    for (const Json& r : results) {
        stick.push_back(Num(r["temper"]["stick"]));
        watch.push_back(Num(r["temper"]["watchChance"]));
        closes += r["temper"]["closesDialogs"].get<bool>() ? 1 : 0;
    }
    return Json{{"stick", Spread(stick)},
                {"watchChance", Spread(watch)},
                {"closesDialogsShare",
                 results.empty() ? 0.0 : closes / static_cast<double>(results.size())}};
}

// ---- the page ----

std::vector<double> Doubles(const Json& array) {
    // An element that is not a number becomes 0 and is not skipped, so the list keeps its length
    // and stays in step with the minutes.
    std::vector<double> out;
    for (const Json& v : array) out.push_back(Num(v));
    return out;
}

// Turns one metric of a merged timeline into a chart series: p50 as the line, p10 and p90 as the
// edges of the band. The metric must be in the timeline. With `withBand` false the edges stay
// empty and only the median is drawn.
SvgChart::Band BandOf(const Json& timeline, const char* metric, const std::string& name,
                      const std::string& colour, bool withBand = true) {
    const Json& m = timeline[metric];
    SvgChart::Band band{name, colour, {}, Doubles(m["p50"]), {}};
    if (withBand) band.low = Doubles(m["p10"]), band.high = Doubles(m["p90"]);
    return band;
}

// The x axis of the charts over time. It has as many points as each metric in the same timeline,
// since Timeline cuts them all to one length.
std::vector<double> Minutes(const Json& figures) { return Doubles(figures["timeline"]["minute"]); }

// Both cells are escaped here, so callers pass plain text; markup in a value would show up as
// text.
std::string Row(const std::string& name, const std::string& value) {
    return "<tr><td>" + SvgChart::Escape(name) + "</td><td>" + SvgChart::Escape(value) +
           "</td></tr>\n";
}

// Expects an object made by Spread. The brackets hold p10 and p90, the middle 80%, not the
// smallest and largest value.
std::string Spreadtext(const Json& spread) {
    return "mean " + SvgChart::Number(Num(spread["mean"])) + ", median " +
           SvgChart::Number(Num(spread["p50"])) + " (" + SvgChart::Number(Num(spread["p10"])) +
           " to " + SvgChart::Number(Num(spread["p90"])) + ")";
}

// A fmt format string whose only argument is the title, so the braces of the CSS are doubled to
// come out as single ones. A new style rule needs the same doubling. The title is put in as it
// stands, without escaping.
constexpr const char* PAGE_HEAD =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>{}</title>\n"
    "<style>body{{font-family:sans-serif;margin:24px;max-width:1500px;color:#222}}"
    "svg{{margin:6px;border:1px solid #ddd}}table{{border-collapse:collapse;margin:12px 0}}"
    "td,th{{border:1px solid #ccc;padding:3px 8px;text-align:right}}"
    "td:first-child,th:first-child{{text-align:left}}</style></head><body>\n";

// Describes one run from the `run` part of the figures. Failed installs are mentioned only when
// there are some. File names go in unescaped, so both pages pass the whole line through Escape.
std::string RunLine(const Json& run) {
    return fmt::format(
        "{} installs of {} game hours in {} session(s), seed {}, farm file {}, sandbox {}{}",
        run["players"].get<int>(), SvgChart::Number(Num(run["hours"])), run["sessions"].get<int>(),
        run["seed"].get<unsigned>(), run["layout"].get<std::string>(),
        run["sandbox"].get<std::string>(),
        run["failed"].get<int>() ? fmt::format(", {} failed", run["failed"].get<int>()) : "");
}

// Makes one box per level from the output of Levels. The suffix tells runs apart in a comparison:
// level 2 of run B is labelled "2B".
std::vector<SvgChart::Box> LevelBoxes(const Json& levels, const std::string& colour,
                                      const std::string& suffix = "") {
    std::vector<SvgChart::Box> boxes;
    for (const Json& level : levels) {
        // The five numbers of a level without installs are zeros, which would draw a box at minute
        // 0, so the level is left out.
        if (level["reached"].get<int>() == 0) continue;
        const Json& m = level["minutes"];
        boxes.push_back({std::to_string(level["level"].get<int>()) + suffix, Num(m["min"]),
                         Num(m["p25"]), Num(m["p50"]), Num(m["p75"]), Num(m["max"]), colour});
    }
    return boxes;
}

// Escapes its text, so a paragraph cannot contain tags of its own.
std::string Para(const std::string& text) { return "<p>" + SvgChart::Escape(text) + "</p>\n"; }

// Returns plain text, which Html escapes. The share is stored as a fraction and multiplied by 100
// here, so 0.75 reads as 75%.
std::string TemperLine(const Json& tempers) {
    return fmt::format(
        "The bot played every install, each with its own temper: how far it pushes the stick "
        "(median {}), its chance of watching an offered ad (median {}), and {}% of them close "
        "a dialog they do not want",
        SvgChart::Number(Num(tempers["stick"]["p50"])),
        SvgChart::Number(Num(tempers["watchChance"]["p50"])),
        SvgChart::Number(100 * Num(tempers["closesDialogsShare"])));
}

// The balance targets with their outcome, first on the page.
std::string TargetsTable(const Json& f) {
    using SvgChart::Escape;
    // Each entry comes from BalanceTargets::Check, with its outcome already in `pass`; this table
    // only shows it and compares nothing itself.
    const Json& targets = f["targets"];
    // Counted before the table is built because the heading states the outcome. An empty list is
    // told apart from "all pass", so a run whose targets were not read does not look like a
    // success.
    int missed = 0;
    for (const Json& target : targets) missed += target["pass"].get<bool>() ? 0 : 1;
    std::string out = "<h2>Balance targets: " +
                      (targets.empty() ? std::string("none read")
                       : missed == 0   ? std::string("all pass")
                                       : fmt::format("{} of {} missed", missed, targets.size())) +
                      "</h2>\n<table><tr><th>target</th><th>figure</th><th>value</th>"
                      "<th>wanted</th><th>result</th></tr>\n";
    for (const Json& target : targets) {
        // A value that is not a number, such as the null of a median that half the installs did
        // not reach, is shown as "not reached"; Num would turn it into a plausible 0.
        const bool pass = target["pass"].get<bool>();
        out += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td style=\"color:{}\">{}</td>"
            "</tr>\n",
            Escape(target["name"].get<std::string>()), Escape(target["figure"].get<std::string>()),
            target["value"].is_number() ? SvgChart::Number(Num(target["value"])) : "not reached",
            Escape(BalanceTargets::BoundsText(target)), pass ? GREEN : "#c0392b",
            pass ? "pass" : "FAIL");
    }
    return out + "</table>\n";
}

// The main numbers as text, drawn from three parts of the figures: `ads` for spreads over installs
// and sessions, `balance` for the figures the targets read, and `timeline` for the state at the
// end.
std::string FiguresTable(const Json& f) {
    using SvgChart::Number;
    const Json& t = f["timeline"];
    const Json& ads = f["ads"];
    const Json& b = f["balance"];
    // These medians are null when too many installs never got there. The check has to come before
    // Num, which reads null as 0 and would claim the event happened at the start.
    auto minutes = [](const Json& v) {
        return v.is_number() ? Number(Num(v)) + " min" : std::string("not reached");
    };
    std::string out = "<h2>Figures</h2>\n<table><tr><th>figure</th><th>value</th></tr>\n";
    out += Row("interstitials per session", Spreadtext(ads["interstitialsPerSession"]));
    out += Row("interstitials per hour", Spreadtext(ads["interstitialsPerHour"]));
    out += Row("rewarded ads per session", Spreadtext(ads["rewardedPerSession"]));
    out += Row("rewarded ads per hour", Spreadtext(ads["rewardedPerHour"]));
    // One median for each whole hour played, up to three. A play shorter than an hour leaves the
    // list empty, and the row then shows a dash.
    std::string byHour;
    for (const Json& v : b["rewardedByHour"])
        byHour += (byHour.empty() ? "" : ", ") + Number(Num(v));
    out += Row("rewarded ads in each of the first hours (median)", byHour.empty() ? "-" : byHour);
    out += Row("revenue per player-hour (USD)", Spreadtext(ads["revenuePerPlayerHour"]));
    // The end here is the last minute common to all installs, because Timeline cuts to the
    // shortest. The p10, p50 and p90 are each taken over the installs at that minute.
    out += Row("wallet at the end", Number(Num(t["money"]["p50"].back())) + " median (" +
                                        Number(Num(t["money"]["p10"].back())) + " to " +
                                        Number(Num(t["money"]["p90"].back())) + ")");
    out += Row("level at the end", Number(Num(t["level"]["p50"].back())) + " median");
    out += Row("every area open (median)", minutes(b["lastAreaMinutes"]));
    // Stored as fractions of the installs, hence the factor 100: 0.25 is shown as 25%.
    out += Row("installs with every area open within 3 / 5 hours",
               Number(100 * Num(b["allAreasWithin3Hours"])) + "% / " +
                   Number(100 * Num(b["allAreasWithin5Hours"])) + "%");
    out += Row("third worker hired (median)", minutes(b["thirdWorkerMinutes"]));
    out += Row("longest wait with idle money (median install)",
               Number(Num(b["longestRichMinutes"])) + " min");
    out +=
        Row("warning lines / error lines", std::to_string(f["log"]["warnings"].get<int>()) + " / " +
                                               std::to_string(f["log"]["errors"].get<int>()));
    return out + "</table>\n";
}

// One table of the levels: when each was reached and the value report sent when it was
// completed, in the same minutes and by the same level numbers.
std::string LevelsTable(const Json& f) {
    using SvgChart::Number;
    std::string out =
        "<h2>Levels</h2>\n" +
        Para(
            "Each row is a level, reached when its area opens (level 1 at the start). The left "
            "part says when the installs reached it, in game minutes, over those that did (the "
            "figure above for every area open counts the others as never, so it can be later "
            "than the last level's median here). The right part is the value "
            "report sent to the attribution service when the level was completed, that is when the "
            "next area opened: its completion time (converted here from seconds to game minutes, "
            "so "
            "it matches the next level's reach time), the ads watched and the revenue so far, all "
            "medians. Value reports stop at level 10 because the attribution service issued event "
            "tokens for levels 1 to 10 only; later levels send the plain level events.");
    out +=
        "<table><tr><th rowspan=\"2\">level</th><th colspan=\"4\">reached (game minutes)</th>"
        "<th colspan=\"5\">value report when completed (medians)</th></tr>\n<tr><th>installs"
        "</th><th>25%</th><th>median</th><th>75%</th><th>reports</th><th>completed at (min)"
        "</th><th>interstitials</th><th>rewarded</th><th>revenue (USD)</th></tr>\n";
    // The table ends at the highest level that an install reached, so value report rows above it
    // are not shown, even though ValueReports has a row for each level up to 10.
    int top = 1;
    for (const Json& level : f["levels"]) top = std::max(top, level["level"].get<int>());
    // The number of results that went into the figures, since ReadResults either keeps an install
    // or counts it as failed: 20 players with 2 failed leave 18.
    const int installs = f["run"]["players"].get<int>() - f["run"]["failed"].get<int>();
    for (int n = 1; n <= top; ++n) {
        // This default serves level 1, which Levels leaves out: each install is there from minute
        // 0. For level 2 and up the loop below replaces it.
        std::string reached =
            fmt::format("<td>{} (100%)</td><td>0</td><td>0</td><td>0</td>", installs);
        for (const Json& level : f["levels"]) {
            // Entries are found by their level number and not by position, because the levels
            // start at 2 and the value reports at 1.
            if (level["level"].get<int>() != n) continue;
            const Json& m = level["minutes"];
            reached =
                fmt::format("<td>{} ({}%)</td><td>{}</td><td>{}</td><td>{}</td>",
                            level["reached"].get<int>(), Number(100 * Num(level["share"])),
                            Number(Num(m["p25"])), Number(Num(m["p50"])), Number(Num(m["p75"])));
        }
        // Stays for levels above 10, for which ValueReports has no row.
        std::string report = "<td colspan=\"5\">none (no event token)</td>";
        for (const Json& v : f["valueReports"]) {
            if (v["level"].get<int>() != n) continue;
            // Checks the count first, because the medians of a level without reports are zeros and
            // would read as a completion at minute 0. The completion time comes in seconds and is
            // divided by 60 to match the columns on the left: 5400 becomes 90.
            report = v["reports"].get<int>() == 0
                         ? "<td>0</td><td colspan=\"4\">not completed yet</td>"
                         : fmt::format("<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>",
                                       v["reports"].get<int>(),
                                       Number(Num(v["completion_time"]["p50"]) / 60.0),
                                       Number(Num(v["interstitial_count"]["p50"])),
                                       Number(Num(v["rewarded_count"]["p50"])),
                                       Number(Num(v["total_revenue"]["p50"])));
        }
        out += fmt::format("<tr><td>{}</td>{}{}</tr>\n", n, reached, report);
    }
    return out + "</table>\n";
}

}  // namespace

// Builds the whole report as one JSON object, which the CSV, the HTML page and CompareHtml then
// read without going back to the results. `failed` should be the count that ReadResults gave for
// the same results, since LevelsTable subtracts it from the players.
Json Figures(const SimOptions& options, const std::vector<Json>& results, int failed) {
    // Only the file names of the layout, sandbox and targets are kept, without their folders. An
    // empty layout or sandbox option is recorded as "shipped".
    Json run{{"players", options.players},
             {"hours", options.hours},
             {"sessions", options.sessions},
             {"seed", options.seed},
             {"layout",
              options.layout.empty() ? std::string("shipped") : options.layout.filename().string()},
             {"sandbox", options.sandbox.empty()
                             ? std::string("shipped")
                             : std::filesystem::path(options.sandbox).filename().string()},
             {"targetsFile", options.TargetsFile().filename().string()},
             {"failed", failed}};
    // The empty `targets` array holds a place: ordered_json keeps keys in the order they were
    // added, so the targets stay near the top of the written report although they are filled in
    // last.
    Json figures{{"run", run},
                 {"targets", Json::array()},
                 {"balance", BalanceFigures::Of(results, options.hours)},
                 {"timeline", Timeline(results)},
                 {"levels", Levels(results)},
                 {"finalLevels", FinalLevels(results)},
                 {"ads", Ads(results, options.hours)},
                 {"valueReports", ValueReports(results)},
                 {"tempers", Tempers(results)},
                 {"log", LogFigures(results)}};
    // Has to come after the other parts are in place, because the targets are checked against the
    // finished figures.
    figures["targets"] =
        BalanceTargets::Check(BalanceTargets::Load(options.TargetsFile()).targets, figures);
    return figures;
}

// Reads the result of each install and leaves out those that cannot be used, counting them in
// `failed`. After a failure the position in the returned list is no longer the number of the
// install.
std::vector<Json> ReadResults(const SimOptions& options, int& failed) {
    std::vector<Json> results;
    failed = 0;
    for (int i = 0; i < options.players; ++i) {
        std::ifstream in(options.InstallFolder(i) / "result.json");
        // The `false` turns off exceptions: a missing, empty or broken file gives a discarded
        // value, so one bad install does not stop the report. A file that parses but has no
        // `timeline` counts as failed as well.
        Json result = Json::parse(in, nullptr, false);
        if (result.is_discarded() || !result.contains("timeline")) {
            ++failed;
            continue;
        }
        results.push_back(std::move(result));
    }
    return results;
}

// Builds the full page as one string from the output of Figures, with the charts placed inline. It
// computes hardly anything itself; each section reads one part of the figures and needs that part
// to be there.
std::string Html(const Json& f) {
    using namespace SvgChart;
    const Json& t = f["timeline"];
    // Shared by all charts over time on this page, so their points line up by index.
    std::vector<double> x = Minutes(f);
    std::string page = fmt::format(PAGE_HEAD, "Farm balance report");
    page += "<h1>Farm balance report</h1>\n<p>" + Escape(RunLine(f["run"])) + ". " +
            Escape(TemperLine(f["tempers"])) + "</p>\n";
    page += Para(
        "A level is one opened area: every install starts at level 1 with the first field open, "
        "and each area it pays for raises the level by one, so the last level is reached when "
        "the last area opens. Times are game time from the install's first start.");
    page += TargetsTable(f);
    page += Para(
        "The wallet: the money the median install holds at each game minute (the line) and the "
        "band of the middle 80% of installs (10th to 90th percentile). The grey line is three "
        "times the median price of the cheapest area still closed: a wallet long above it has "
        "nothing to spend on; it falls to 0 once every area is open.");
    // Three times the price is the same limit that LongestRichMinutes uses for idle money, so this
    // factor, the one there and the paragraph above must change together. A median price of 200
    // draws the line at 600. The line follows the median price, while the idle time is worked out
    // from each install's own price.
    SvgChart::Band idle = BandOf(t, "cheapestClosed", "3 x cheapest closed price", GREY, false);
    for (double& v : idle.middle) v *= 3;
    page += Bands("Wallet over play time (median, 10th-90th percentile)", "game minutes", "money",
                  x, {BandOf(t, "money", "wallet", BLUE), idle});
    page += Para(
        "Game time to each level: one box per level, from the installs that reached it. The box "
        "spans the middle half of them (25% to 75%), the thick line is the median, the whiskers "
        "the first and the last install.");
    page += Boxes("Game time to each level", "game minutes", LevelBoxes(f["levels"], BLUE));
    page += Para(
        "The level over play time: the median install's level at each minute and the band of "
        "the middle 80%. A flat stretch is a wait for money.");
    page += Bands("Level over play time", "game minutes", "level", x,
                  {BandOf(t, "level", "level", BLUE)}, true);
    page += Para(
        "Areas open (not counting the first field), upgrades bought and workers hired, for the "
        "median install at each minute.");
    page +=
        Bands("Areas, upgrades and workers over play time (medians)", "game minutes", "count", x,
              {BandOf(t, "areas", "areas open", BLUE, false),
               BandOf(t, "upgrades", "upgrades", ORANGE, false),
               BandOf(t, "workers", "workers", GREEN, false)},
              true);
    page += Para(
        "Ads watched so far, counted from the start of play: interstitials (shown between "
        "moments of play) and rewarded ads (watched for an upgrade or a hire), the median and "
        "the band of the middle 80%. The steeper the line, the more ads an hour.");
    page += Bands("Ads watched over play time (medians, 10th-90th)", "game minutes", "ads", x,
                  {BandOf(t, "interstitials", "interstitials", BLUE),
                   BandOf(t, "rewarded", "rewarded", ORANGE)});
    // Each bar group holds its two values in the order of the names and colours passed to Bars:
    // interstitials first, then rewarded ads. Changing one list means changing all three.
    std::vector<Bar> sessions;
    for (const Json& s : f["ads"]["bySession"])
        sessions.push_back({std::to_string(s["session"].get<int>()),
                            {Num(s["interstitials"]), Num(s["rewarded"])}});
    page += Para(
        "Ads in each session, the mean over installs: the first session is the install's first "
        "start, each later one a return after the phone lay unused.");
    page += Bars("Ads per session (mean, by session)", "ads", {"interstitials", "rewarded"},
                 {BLUE, ORANGE}, sessions);
    page += Para(
        "The ad revenue an install has earned so far, in US dollars, as the ad network reports "
        "it: the median and the band of the middle 80%.");
    page += Bands("Ad revenue over play time (USD)", "game minutes", "revenue", x,
                  {BandOf(t, "revenue", "revenue", GREEN)});
    // Levels without reports still get a pair of bars, of height 0; LevelsTable is where they can
    // be told apart from reports with no ads.
    std::vector<Bar> value;
    for (const Json& v : f["valueReports"])
        value.push_back({std::to_string(v["level"].get<int>()),
                         {Num(v["interstitial_count"]["p50"]), Num(v["rewarded_count"]["p50"])}});
    page += Para(
        "The value reports: when an install completes one of levels 1 to 10, the game tells the "
        "attribution service how many ads it has watched and what it has earned so far. Each "
        "pair of bars is the median of those counts in the report of that level (the Levels "
        "table below has them with their times).");
    page += Bars("Value reports of levels 1-10: ads watched by the report (median)", "ads",
                 {"interstitial_count", "rewarded_count"}, {BLUE, ORANGE}, value);
    page += FiguresTable(f);
    page += LevelsTable(f);
    // The section is left out when no error line was kept. It shows at most the 30 different lines
    // from LogFigures, so the error count in the figures table can be higher.
    if (!f["log"]["errorLines"].empty()) {
        page += "<h2>Error lines seen</h2>\n<ul>\n";
        // Log lines can hold any character, so they are escaped before they go into the list.
        for (const Json& line : f["log"]["errorLines"])
            page += "<li>" + Escape(line.get<std::string>()) + "</li>\n";
        page += "</ul>\n";
    }
    return page + "</body></html>\n";
}

namespace {

// Walks the JSON depth first and adds one CSV line for each plain value, with its path as the
// name, such as `levels[0].minutes.p50`. Empty objects and arrays leave no line at all.
void Flatten(const Json& node, const std::string& path, std::string& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            std::string child = path;
            // The dot goes only between two names, so a top-level key appears as `run` and not
            // `.run`.
            if (!child.empty()) child += '.';
            Flatten(value, child += key, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            Flatten(node[i], path + "[" + std::to_string(i) + "]", out);
    } else if (node.is_string()) {
        // A text is put in double quotes so that commas in it do not split the field. Double
        // quotes inside it become single ones, since they would end the field early.
        std::string text = node.get<std::string>();
        std::replace(text.begin(), text.end(), '"', '\'');
        out += path + ",\"" + text + "\"\n";
    } else {
        // Numbers, booleans and null are written as in JSON, so a figure that was not reached
        // appears as `null`, not as 0 or an empty field.
        out += path + "," + node.dump() + "\n";
    }
}

}  // namespace

// Starts from an empty path. Lines follow the order of the keys in the figures, which ordered_json
// keeps.
std::string Csv(const Json& figures) {
    std::string out = "figure,value\n";
    Flatten(figures, "", out);
    return out;
}

// Writes the same figures in three forms, replacing earlier reports in the folder. Binary mode
// keeps line ends as "\n" on Windows too, so the files come out alike on each platform.
void Write(const std::filesystem::path& folder, const Json& figures) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "report.json", std::ios::binary) << figures.dump(1) << "\n";
    std::ofstream(folder / "report.csv", std::ios::binary) << Csv(figures);
    std::ofstream(folder / "report.html", std::ios::binary) << Html(figures);
}

// Sets several runs side by side: first the charts with one series per run, then a table of
// figures. The first run is the base that the changes are measured from, so the order of `runs`
// matters, and there must be at least one.
std::string CompareHtml(const std::vector<NamedRun>& runs) {
    using namespace SvgChart;
    // Colours repeat after six runs, so the seventh is blue again and only its letter tells it
    // from the first.
    const char* const colours[] = {BLUE, ORANGE, GREEN, "#c0392b", "#8e44ad", "#7f8c8d"};
    // Must keep the order and length of `colours`, because the legend of the box chart names the
    // colour of each run by the same index.
    const char* const colourNames[] = {"blue", "orange", "green", "red", "purple", "grey"};
    auto colour = [&](std::size_t i) { return std::string(colours[i % std::size(colours)]); };
    // Runs are lettered A, B, C... on the charts; past Z they are numbered.
    auto letter = [](std::size_t i) {
        // Index 0 gives A and 25 gives Z; index 26 gives "27", so the number is the place of the
        // run counted from 1.
        return i < 26 ? std::string(1, static_cast<char>('A' + i)) : std::to_string(i + 1);
    };
    std::string letters;
    // Joins the letters as a sentence would: "A", "A and B", "A, B and C". The first run is tested
    // before the last, so a single run gets no "and".
    for (std::size_t i = 0; i < runs.size(); ++i)
        letters += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + letter(i);
    std::string page = fmt::format(PAGE_HEAD, "Farm balance: " + letters);
    page += "<h1>Farm balance: " + letters + "</h1>\n<p>";
    for (std::size_t i = 0; i < runs.size(); ++i)
        page += std::string(i == 0 ? "" : "<br>") + letter(i) + " (" + Escape(runs[i].name) +
                "): " + Escape(RunLine(runs[i].figures["run"]));
    page += "</p>\n";
    // All on the minutes of the shortest run.
    std::vector<double> x = Minutes(runs.front().figures);
    // The shortest is judged by the number of marks: with runs of 121 and 61 marks the axis takes
    // the 61.
    for (const NamedRun& run : runs)
        if (Minutes(run.figures).size() < x.size()) x = Minutes(run.figures);
    // One chart of the comparison. `metric` serves both as the key in the timeline and as the
    // label of the y axis; `whole` is handed on to Bands and is set for the metrics that count in
    // units, such as levels or workers.
    struct Chart {
        const char* metric;
        const char* title;
        bool whole;
    };
    for (Chart c :
         {Chart{"money", "Wallet over play time", false},
          Chart{"level", "Level over play time", true}, Chart{"areas", "Areas open", true},
          Chart{"upgrades", "Upgrades bought", true}, Chart{"workers", "Workers hired", true},
          Chart{"interstitials", "Interstitials watched", false},
          Chart{"rewarded", "Rewarded ads watched", false},
          Chart{"revenue", "Ad revenue (USD)", false}}) {
        std::vector<Band> bands;
        // Each run is one series named by its letter, in the colour it keeps through the whole
        // page.
        for (std::size_t i = 0; i < runs.size(); ++i)
            bands.push_back(BandOf(runs[i].figures["timeline"], c.metric, letter(i), colour(i)));
        page += Bands(c.title, "game minutes", c.metric, x, bands, c.whole);
    }
    // Boxes are first made per run and then interleaved, because the chart takes a single flat
    // list.
    std::vector<std::vector<Box>> boxesOf;
    std::size_t mostLevels = 0;
    std::string legend;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        boxesOf.push_back(LevelBoxes(runs[i].figures["levels"], colour(i), letter(i)));
        mostLevels = std::max(mostLevels, boxesOf.back().size());
        legend += (i == 0 ? "" : ", ") + letter(i) + " " + colourNames[i % std::size(colourNames)];
    }
    std::vector<Box> boxes;
    // Takes one box from each run in turn, so those of a level stand together: 2A, 2B, 3A, 3B. A
    // run with fewer levels drops out once its boxes are used up.
    for (std::size_t level = 0; level < mostLevels; ++level)
        for (const std::vector<Box>& ofRun : boxesOf)
            if (level < ofRun.size()) boxes.push_back(ofRun[level]);
    page += Boxes("Game time to each level (" + legend + ")", "game minutes", boxes);

    // Run A has one column and each later run two, its value and its change, so three runs make
    // six columns with the name. The rows below must add their cells in the same pattern.
    page += "<h2>Figures</h2>\n<table><tr><th>figure</th><th>A</th>";
    for (std::size_t i = 1; i < runs.size(); ++i)
        page += "<th>" + letter(i) + "</th><th>change</th>";
    page += "</tr>\n";
    // One row: the figure of every run, and each run's change from the first.
    auto line = [&](const std::string& name, auto&& figureOf) {
        const double first = figureOf(runs.front().figures);
        page += "<tr><td>" + Escape(name) + "</td><td>" + Number(first) + "</td>";
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const double value = figureOf(runs[i].figures);
            // Dividing by the absolute value keeps the sign of the change right when the base is
            // negative: from 80 to 100 gives +25.0%, from -50 to -25 gives +50.0%. A base of 0 has
            // no percentage, so the cell says "new" if the run has a value and stays empty if both
            // are 0.
            std::string change =
                first != 0 ? fmt::format("{:+.1f}%", 100 * (value - first) / std::abs(first))
                           : (value != 0 ? "new" : "");
            page += "<td>" + Number(value) + "</td><td>" + change + "</td>";
        }
        page += "</tr>\n";
    };
    // Each name is both the key in `ads` and the label of the row. The means are compared here,
    // not the medians.
    for (const char* figure : {"interstitialsPerSession", "interstitialsPerHour",
                               "rewardedPerSession", "rewardedPerHour", "revenuePerPlayerHour"})
        line(std::string(figure) + " (mean)",
             [&](const Json& f) { return Num(f["ads"][figure]["mean"]); });
    // A balance figure; an older report without it, or a play that never got there, reads 0.
    auto balance = [](const char* figure) {
        // The inner lambda copies the pointer because it outlives the call that made it; a
        // reference to the parameter would dangle.
        return [figure](const Json& f) {
            return f.contains("balance") && f["balance"][figure].is_number()
                       ? Num(f["balance"][figure])
                       : 0.0;
        };
    };
    // Since 0 stands for not reached, the change needs care: a fall from 90 to 0 shows -100.0%
    // although the run never got there, and a base of 0 shows "new" when a later run does.
    line("minutes to every area open (median; 0: not reached)", balance("lastAreaMinutes"));
    // Shown as a fraction from 0 to 1, while FiguresTable shows the same figure as a percentage.
    line("share with every area open within 3 hours", balance("allAreasWithin3Hours"));
    line("share with every area open within 5 hours", balance("allAreasWithin5Hours"));
    line("minutes to the third worker (median; 0: not reached)", balance("thirdWorkerMinutes"));
    line("shortest step between levels after the first chain (s, median)",
         balance("shortestLevelStepSeconds"));
    line("longest wait with idle money (min, median install)", balance("longestRichMinutes"));
    line("fewest rewarded ads in one of the first 3 hours (median)",
         balance("fewestRewardedInAnHour"));
    line("wallet at the end, 10th percentile",
         [](const Json& f) { return Num(f["timeline"]["money"]["p10"].back()); });
    line("wallet at the end, 90th percentile",
         [](const Json& f) { return Num(f["timeline"]["money"]["p90"].back()); });
    // Includes `cheapestClosed`, which has no chart of its own on this page. A metric that a run's
    // timeline lacks reads 0, so reports with different sets of metrics can still be compared.
    for (const char* metric : METRICS)
        line(std::string(metric) + " at the end (median)", [&](const Json& f) {
            const Json& timeline = f["timeline"];
            return timeline.contains(metric) ? Num(timeline[metric]["p50"].back()) : 0.0;
        });
    // The run with the most levels sets the number of rows; the others read 0 where they have no
    // entry.
    std::size_t levels = 0;
    for (const NamedRun& run : runs) levels = std::max(levels, run.figures["levels"].size());
    // Entry 0 of `levels` is level 2, hence `i + 2` in the label. The median covers only the
    // installs that reached the level, so two runs can be compared here over quite different
    // shares of their installs.
    for (std::size_t i = 0; i < levels; ++i)
        line(fmt::format("minutes to level {} (median)", i + 2), [&](const Json& f) {
            return i < f["levels"].size() ? Num(f["levels"][i]["minutes"]["p50"]) : 0.0;
        });
    return page + "</table>\n</body></html>\n";
}

}  // namespace BalanceReport
