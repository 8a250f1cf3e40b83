// [SECTION] index
// - Figures: spreads, timelines, levels, ads, value reports, tempers
// - The page: rows, run lines and the HTML report
// - Files: the CSV and the written report
#include "app/sim/BalanceReport.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "app/sim/SvgChart.h"

namespace BalanceReport {
namespace {

const char* const METRICS[] = {"money",    "level",         "areas",    "workers",
                               "upgrades", "interstitials", "rewarded", "revenue"};
const char* const BLUE = "#3b7dd8";
const char* const ORANGE = "#e8862a";
const char* const GREEN = "#3aa35b";

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    double at = q * static_cast<double>(values.size() - 1);
    auto below = static_cast<std::size_t>(std::floor(at));
    std::size_t above = std::min(values.size() - 1, below + 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

Json Spread(const std::vector<double>& values) {
    return Json{{"mean", Mean(values)},
                {"p10", Quantile(values, 0.1)},
                {"p50", Quantile(values, 0.5)},
                {"p90", Quantile(values, 0.9)}};
}

Json FiveNumbers(const std::vector<double>& values) {
    return Json{{"min", Quantile(values, 0)},
                {"p25", Quantile(values, 0.25)},
                {"p50", Quantile(values, 0.5)},
                {"p75", Quantile(values, 0.75)},
                {"max", Quantile(values, 1)}};
}

double Num(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        // The value reports carry numbers as texts, possibly with a decimal comma.
        std::string text = value.get<std::string>();
        std::replace(text.begin(), text.end(), ',', '.');
        char* end = nullptr;
        double parsed = std::strtod(text.c_str(), &end);
        return end && *end == '\0' ? parsed : 0.0;
    }
    return 0.0;
}

Json Timeline(const std::vector<Json>& results) {
    Json timeline = Json::object();
    if (results.empty()) return timeline;
    std::size_t points = results.front()["timeline"]["minute"].size();
    for (const Json& r : results) points = std::min(points, r["timeline"]["minute"].size());
    Json minutes = Json::array();
    for (std::size_t i = 0; i < points; ++i)
        minutes.push_back(results.front()["timeline"]["minute"][i]);
    timeline["minute"] = minutes;
    for (const char* metric : METRICS) {
        Json p10 = Json::array(), p50 = Json::array(), p90 = Json::array();
        for (std::size_t i = 0; i < points; ++i) {
            std::vector<double> values;
            values.reserve(results.size());
            for (const Json& r : results) values.push_back(Num(r["timeline"][metric][i]));
            p10.push_back(Quantile(values, 0.1));
            p50.push_back(Quantile(values, 0.5));
            p90.push_back(Quantile(values, 0.9));
        }
        timeline[metric] = Json{{"p10", p10}, {"p50", p50}, {"p90", p90}};
    }
    return timeline;
}

Json Levels(const std::vector<Json>& results) {
    int top = 1;
    for (const Json& r : results)
        for (const auto& [level, seconds] : r["levelReached"].items())
            top = std::max(top, std::stoi(level));
    Json levels = Json::array();
    for (int level = 2; level <= top; ++level) {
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
    std::map<int, int> count;
    for (const Json& r : results) count[r["timeline"]["level"].back().get<int>()]++;
    Json out = Json::array();
    for (auto [level, n] : count) out.push_back(Json{{"level", level}, {"installs", n}});
    return out;
}

Json Ads(const std::vector<Json>& results, double hours) {
    std::vector<double> intPerSession, rewPerSession, intPerHour, rewPerHour, revPerHour;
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
        revPerHour.push_back(Num(r["timeline"]["revenue"].back()) / hours);
    }
    Json sessions = Json::array();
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

Json ValueReports(const std::vector<Json>& results) {
    const char* const fields[] = {"completion_time", "interstitial_count", "rewarded_count",
                                  "total_revenue"};
    Json out = Json::array();
    for (int level = 1; level <= 10; ++level) {
        std::string name = "Level_" + std::to_string(level);
        std::map<std::string, std::vector<double>> values;
        std::size_t reports = 0;
        for (const Json& r : results)
            for (const Json& report : r["valueReports"])
                if (report.value("level_name", "") == name) {
                    ++reports;
                    for (const char* field : fields) values[field].push_back(Num(report[field]));
                }
        Json row{{"level", level}, {"reports", reports}};
        for (const char* field : fields) row[field] = Spread(values[field]);
        out.push_back(row);
    }
    return out;
}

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
    std::vector<double> out;
    for (const Json& v : array) out.push_back(Num(v));
    return out;
}

SvgChart::Band BandOf(const Json& timeline, const char* metric, const std::string& name,
                      const std::string& colour, bool withBand = true) {
    const Json& m = timeline[metric];
    SvgChart::Band band{name, colour, {}, Doubles(m["p50"]), {}};
    if (withBand) band.low = Doubles(m["p10"]), band.high = Doubles(m["p90"]);
    return band;
}

std::vector<double> Minutes(const Json& figures) { return Doubles(figures["timeline"]["minute"]); }

std::string Row(const std::string& name, const std::string& value) {
    return "<tr><td>" + SvgChart::Escape(name) + "</td><td>" + SvgChart::Escape(value) +
           "</td></tr>\n";
}

std::string Spreadtext(const Json& spread) {
    return "mean " + SvgChart::Number(Num(spread["mean"])) + ", median " +
           SvgChart::Number(Num(spread["p50"])) + " (" + SvgChart::Number(Num(spread["p10"])) +
           " to " + SvgChart::Number(Num(spread["p90"])) + ")";
}

constexpr const char* PAGE_HEAD =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>{}</title>\n"
    "<style>body{{font-family:sans-serif;margin:24px;max-width:1500px;color:#222}}"
    "svg{{margin:6px;border:1px solid #ddd}}table{{border-collapse:collapse;margin:12px 0}}"
    "td,th{{border:1px solid #ccc;padding:3px 8px;text-align:right}}"
    "td:first-child,th:first-child{{text-align:left}}</style></head><body>\n";

std::string RunLine(const Json& run) {
    return fmt::format(
        "{} installs of {} game hours in {} session(s), seed {}, farm file {}, sandbox {}{}",
        run["players"].get<int>(), SvgChart::Number(Num(run["hours"])), run["sessions"].get<int>(),
        run["seed"].get<unsigned>(), run["layout"].get<std::string>(),
        run["sandbox"].get<std::string>(),
        run["failed"].get<int>() ? fmt::format(", {} failed", run["failed"].get<int>()) : "");
}

std::vector<SvgChart::Box> LevelBoxes(const Json& levels, const std::string& colour,
                                      const std::string& suffix = "") {
    std::vector<SvgChart::Box> boxes;
    for (const Json& level : levels) {
        if (level["reached"].get<int>() == 0) continue;
        const Json& m = level["minutes"];
        boxes.push_back({std::to_string(level["level"].get<int>()) + suffix, Num(m["min"]),
                         Num(m["p25"]), Num(m["p50"]), Num(m["p75"]), Num(m["max"]), colour});
    }
    return boxes;
}

}  // namespace

Json Figures(const SimOptions& options, const std::vector<Json>& results, int failed) {
    Json run{{"players", options.players},
             {"hours", options.hours},
             {"sessions", options.sessions},
             {"seed", options.seed},
             {"layout",
              options.layout.empty() ? std::string("shipped") : options.layout.filename().string()},
             {"sandbox", options.sandbox.empty()
                             ? std::string("shipped")
                             : std::filesystem::path(options.sandbox).filename().string()},
             {"failed", failed}};
    return Json{{"run", run},
                {"timeline", Timeline(results)},
                {"levels", Levels(results)},
                {"finalLevels", FinalLevels(results)},
                {"ads", Ads(results, options.hours)},
                {"valueReports", ValueReports(results)},
                {"tempers", Tempers(results)},
                {"log", LogFigures(results)}};
}

std::vector<Json> ReadResults(const SimOptions& options, int& failed) {
    std::vector<Json> results;
    failed = 0;
    for (int i = 0; i < options.players; ++i) {
        std::ifstream in(options.InstallFolder(i) / "result.json");
        Json result = Json::parse(in, nullptr, false);
        if (result.is_discarded() || !result.contains("timeline")) {
            ++failed;
            continue;
        }
        results.push_back(std::move(result));
    }
    return results;
}

std::string Html(const Json& f) {
    using namespace SvgChart;
    const Json& t = f["timeline"];
    std::vector<double> x = Minutes(f);
    std::string page = fmt::format(PAGE_HEAD, "Farm balance report");
    page += "<h1>Farm balance report</h1>\n<p>" + Escape(RunLine(f["run"])) + "</p>\n";
    page += Bands("Wallet over play time (median, 10th-90th percentile)", "game minutes", "money",
                  x, {BandOf(t, "money", "wallet", BLUE)});
    page += Boxes("Game time to each level", "game minutes", LevelBoxes(f["levels"], BLUE));
    page += Bands("Level over play time", "game minutes", "level", x,
                  {BandOf(t, "level", "level", BLUE)});
    page +=
        Bands("Areas, upgrades and workers over play time (medians)", "game minutes", "count", x,
              {BandOf(t, "areas", "areas open", BLUE, false),
               BandOf(t, "upgrades", "upgrades", ORANGE, false),
               BandOf(t, "workers", "workers", GREEN, false)});
    page += Bands("Ads watched over play time (medians, 10th-90th)", "game minutes", "ads", x,
                  {BandOf(t, "interstitials", "interstitials", BLUE),
                   BandOf(t, "rewarded", "rewarded", ORANGE)});
    std::vector<Bar> sessions;
    for (const Json& s : f["ads"]["bySession"])
        sessions.push_back({std::to_string(s["session"].get<int>()),
                            {Num(s["interstitials"]), Num(s["rewarded"])}});
    page += Bars("Ads per session (mean, by session)", "ads", {"interstitials", "rewarded"},
                 {BLUE, ORANGE}, sessions);
    page += Bands("Ad revenue over play time (USD)", "game minutes", "revenue", x,
                  {BandOf(t, "revenue", "revenue", GREEN)});
    std::vector<Bar> value;
    for (const Json& v : f["valueReports"])
        value.push_back({std::to_string(v["level"].get<int>()),
                         {Num(v["interstitial_count"]["p50"]), Num(v["rewarded_count"]["p50"])}});
    page += Bars("Value reports of levels 1-10: ads watched by the report (median)", "ads",
                 {"interstitial_count", "rewarded_count"}, {BLUE, ORANGE}, value);

    const Json& ads = f["ads"];
    page += "<h2>Figures</h2>\n<table><tr><th>figure</th><th>value</th></tr>\n";
    page += Row("interstitials per session", Spreadtext(ads["interstitialsPerSession"]));
    page += Row("interstitials per hour", Spreadtext(ads["interstitialsPerHour"]));
    page += Row("rewarded ads per session", Spreadtext(ads["rewardedPerSession"]));
    page += Row("rewarded ads per hour", Spreadtext(ads["rewardedPerHour"]));
    page += Row("revenue per player-hour (USD)", Spreadtext(ads["revenuePerPlayerHour"]));
    page += Row("wallet at the end", Number(Num(t["money"]["p50"].back())) + " median (" +
                                         Number(Num(t["money"]["p10"].back())) + " to " +
                                         Number(Num(t["money"]["p90"].back())) + ")");
    page += Row("level at the end", Number(Num(t["level"]["p50"].back())) + " median");
    page +=
        Row("warning lines / error lines", std::to_string(f["log"]["warnings"].get<int>()) + " / " +
                                               std::to_string(f["log"]["errors"].get<int>()));
    page +=
        "</table>\n<h2>Game time to each level (minutes)</h2>\n<table><tr><th>level</th>"
        "<th>installs reaching it</th><th>min</th><th>25%</th><th>median</th><th>75%</th>"
        "<th>max</th></tr>\n";
    for (const Json& level : f["levels"]) {
        const Json& m = level["minutes"];
        page += fmt::format(
            "<tr><td>{}</td><td>{} ({:.0f}%)</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td><td>{}</td></tr>\n",
            level["level"].get<int>(), level["reached"].get<int>(), 100 * Num(level["share"]),
            Number(Num(m["min"])), Number(Num(m["p25"])), Number(Num(m["p50"])),
            Number(Num(m["p75"])), Number(Num(m["max"])));
    }
    page +=
        "</table>\n<h2>Value reports as the attribution service received them (medians)</h2>\n"
        "<table><tr><th>level</th><th>reports</th><th>completion_time</th>"
        "<th>interstitial_count</th><th>rewarded_count</th><th>total_revenue</th></tr>\n";
    for (const Json& v : f["valueReports"])
        page += fmt::format(
            "<tr><td>Level_{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td></tr>\n",
            v["level"].get<int>(), v["reports"].get<int>(),
            Number(Num(v["completion_time"]["p50"])), Number(Num(v["interstitial_count"]["p50"])),
            Number(Num(v["rewarded_count"]["p50"])), Number(Num(v["total_revenue"]["p50"])));
    page += "</table>\n";
    if (!f["log"]["errorLines"].empty()) {
        page += "<h2>Error lines seen</h2>\n<ul>\n";
        for (const Json& line : f["log"]["errorLines"])
            page += "<li>" + Escape(line.get<std::string>()) + "</li>\n";
        page += "</ul>\n";
    }
    return page + "</body></html>\n";
}

namespace {

void Flatten(const Json& node, const std::string& path, std::string& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            std::string child = path;
            if (!child.empty()) child += '.';
            Flatten(value, child += key, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            Flatten(node[i], path + "[" + std::to_string(i) + "]", out);
    } else if (node.is_string()) {
        std::string text = node.get<std::string>();
        std::replace(text.begin(), text.end(), '"', '\'');
        out += path + ",\"" + text + "\"\n";
    } else {
        out += path + "," + node.dump() + "\n";
    }
}

}  // namespace

std::string Csv(const Json& figures) {
    std::string out = "figure,value\n";
    Flatten(figures, "", out);
    return out;
}

void Write(const std::filesystem::path& folder, const Json& figures) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "report.json", std::ios::binary) << figures.dump(1) << "\n";
    std::ofstream(folder / "report.csv", std::ios::binary) << Csv(figures);
    std::ofstream(folder / "report.html", std::ios::binary) << Html(figures);
}

std::string CompareHtml(const std::vector<NamedRun>& runs) {
    using namespace SvgChart;
    const char* const colours[] = {BLUE, ORANGE, GREEN, "#c0392b", "#8e44ad", "#7f8c8d"};
    const char* const colourNames[] = {"blue", "orange", "green", "red", "purple", "grey"};
    auto colour = [&](std::size_t i) { return std::string(colours[i % std::size(colours)]); };
    // Runs are lettered A, B, C... on the charts; past Z they are numbered.
    auto letter = [](std::size_t i) {
        return i < 26 ? std::string(1, static_cast<char>('A' + i)) : std::to_string(i + 1);
    };
    std::string letters;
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
    for (const NamedRun& run : runs)
        if (Minutes(run.figures).size() < x.size()) x = Minutes(run.figures);
    struct Chart {
        const char* metric;
        const char* title;
    };
    for (Chart c :
         {Chart{"money", "Wallet over play time"}, Chart{"level", "Level over play time"},
          Chart{"areas", "Areas open"}, Chart{"upgrades", "Upgrades bought"},
          Chart{"workers", "Workers hired"}, Chart{"interstitials", "Interstitials watched"},
          Chart{"rewarded", "Rewarded ads watched"}, Chart{"revenue", "Ad revenue (USD)"}}) {
        std::vector<Band> bands;
        for (std::size_t i = 0; i < runs.size(); ++i)
            bands.push_back(BandOf(runs[i].figures["timeline"], c.metric, letter(i), colour(i)));
        page += Bands(c.title, "game minutes", c.metric, x, bands);
    }
    std::vector<std::vector<Box>> boxesOf;
    std::size_t mostLevels = 0;
    std::string legend;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        boxesOf.push_back(LevelBoxes(runs[i].figures["levels"], colour(i), letter(i)));
        mostLevels = std::max(mostLevels, boxesOf.back().size());
        legend += (i == 0 ? "" : ", ") + letter(i) + " " + colourNames[i % std::size(colourNames)];
    }
    std::vector<Box> boxes;
    for (std::size_t level = 0; level < mostLevels; ++level)
        for (const std::vector<Box>& ofRun : boxesOf)
            if (level < ofRun.size()) boxes.push_back(ofRun[level]);
    page += Boxes("Game time to each level (" + legend + ")", "game minutes", boxes);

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
            std::string change =
                first != 0 ? fmt::format("{:+.1f}%", 100 * (value - first) / std::abs(first))
                           : (value != 0 ? "new" : "");
            page += "<td>" + Number(value) + "</td><td>" + change + "</td>";
        }
        page += "</tr>\n";
    };
    for (const char* figure : {"interstitialsPerSession", "interstitialsPerHour",
                               "rewardedPerSession", "rewardedPerHour", "revenuePerPlayerHour"})
        line(std::string(figure) + " (mean)",
             [&](const Json& f) { return Num(f["ads"][figure]["mean"]); });
    for (const char* metric : METRICS)
        line(std::string(metric) + " at the end (median)",
             [&](const Json& f) { return Num(f["timeline"][metric]["p50"].back()); });
    std::size_t levels = 0;
    for (const NamedRun& run : runs) levels = std::max(levels, run.figures["levels"].size());
    for (std::size_t i = 0; i < levels; ++i)
        line(fmt::format("minutes to level {} (median)", i + 2), [&](const Json& f) {
            return i < f["levels"].size() ? Num(f["levels"][i]["minutes"]["p50"]) : 0.0;
        });
    return page + "</table>\n</body></html>\n";
}

}  // namespace BalanceReport
