/*
 * Builds each chart as one string by appending SVG fragments, where later text paints over earlier
 * text. Bands, Boxes and Bars share one path: find the extremes of the data, let Axis::Fit round
 * them to ticks, write Open and Frame, map values to coordinates with Axis::Scale, then close the
 * svg element that Open left open. The layout constants are the only shared state, so the calls
 * are independent of each other. Caller text passes through Escape and tick values through Number;
 * Bars with a single category leaves this path and returns an HTML paragraph.
 */
#include "app/sim/SvgChart.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>

namespace SvgChart {
namespace {

constexpr double WIDTH = 720, HEIGHT = 300;
// The margins leave a plot area of 640 by 206 units: x from 64 to 704, y from 50 down to 256.
constexpr double LEFT = 64, RIGHT = 16, TOP = 50, BOTTOM = 44;

// The value range of an axis rounded out to tidy ticks.
struct Axis {
    double low = 0, high = 1, step = 1;

    // `whole`: the values are counts (levels, areas), so every tick is a whole number.
    static Axis Fit(double low, double high, bool whole = false) {
        // Equal ends, as with a single x or all-zero data, would make the logarithm and Scale's
        // division meaningless, so the range is widened to 1.
        if (!(high > low)) high = low + 1;
        // Aims at about five steps, then takes the first tidy multiple of a power of ten that is
        // not smaller. For 0 to 12, raw is 2.4 and magnitude 1, so the step is 2.5 and the axis
        // runs 0 to 15.
        double raw = (high - low) / 5;
        double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
        double step = magnitude;
        for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (m * magnitude >= raw) {
                step = m * magnitude;
                break;
            }
        // Rounding the step up keeps ticks whole: 2.5 becomes 3, so 0 to 12 stays 0 to 12. The
        // floor of 1 covers small ranges, where the step would be a fraction.
        if (whole) step = std::max(1.0, std::ceil(step));
        return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
    }
    // Linear and not clamped, so a value outside the axis lands outside the frame. SVG's y grows
    // downwards, so callers pass the bottom edge as `from` and the top edge as `to`.
    double Scale(double value, double from, double to) const {
        return from + (value - low) / (high - low) * (to - from);
    }
};

std::string P(double value) { return fmt::format("{:.1f}", value); }

// Said in the middle of an empty frame.
std::string Nothing(const std::string& note) {
    return fmt::format(
        "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" fill=\"#888\">{}</text>\n",
        (LEFT + WIDTH - RIGHT) / 2, (TOP + HEIGHT - BOTTOM) / 2, Escape(note));
}

// The svg element is left open: the caller must append the closing tag after its last fragment.
std::string Open(const std::string& title) {
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {} {}\" width=\"{}\" "
        "height=\"{}\" font-family=\"sans-serif\" font-size=\"11\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
        "<text x=\"{}\" y=\"20\" font-size=\"14\" font-weight=\"bold\">{}</text>\n",
        WIDTH, HEIGHT, WIDTH, HEIGHT, LEFT, Escape(title));
}

// Frame, grid and tick labels of the y axis, and the axis titles.
std::string Frame(const Axis& y, const std::string& xLabel, const std::string& yLabel) {
    std::string out;
    // The half step of slack keeps the top tick when repeated addition drifts slightly past
    // y.high.
    for (double v = y.low; v <= y.high + y.step / 2; v += y.step) {
        double py = y.Scale(v, HEIGHT - BOTTOM, TOP);
        out += fmt::format(
            "<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke=\"#e4e4e4\"/>"
            "<text x=\"{}\" y=\"{}\" text-anchor=\"end\">{}</text>\n",
            P(LEFT), P(py), P(WIDTH - RIGHT), P(py), P(LEFT - 6), P(py + 4), Number(v));
    }
    out += fmt::format(
        "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#888\"/>\n"
        "<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n"
        "<text transform=\"translate(14 {}) rotate(-90)\" text-anchor=\"middle\">{}</text>\n",
        P(LEFT), P(TOP), P(WIDTH - LEFT - RIGHT), P(HEIGHT - TOP - BOTTOM),
        P((LEFT + WIDTH - RIGHT) / 2), P(HEIGHT - 8), Escape(xLabel),
        P((TOP + HEIGHT - BOTTOM) / 2), Escape(yLabel));
    return out;
}

// `colours` needs at least as many entries as `names`. Entries sit at a fixed 130 units whatever
// the length of the name, so five fit the width: the fifth starts at 584 and its slot ends at 714.
std::string Legend(const std::vector<std::string>& names, const std::vector<std::string>& colours) {
    std::string out;
    // Under the title, left to right.
    double x = LEFT;
    for (std::size_t i = 0; i < names.size(); ++i, x += 130)
        out += fmt::format(
            "<rect x=\"{}\" y=\"28\" width=\"12\" height=\"12\" fill=\"{}\"/>"
            "<text x=\"{}\" y=\"38\">{}</text>\n",
            P(x), colours[i], P(x + 16), Escape(names[i]));
    return out;
}

}  // namespace

// Works in a single pass, so the ampersands it writes are not escaped again. Single quotes pass
// unchanged, so an attribute holding the result must use double quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Number(double value) {
    if (!std::isfinite(value)) return "none";
    // Zero has no logarithm for the digit count below, and a tick that should be 0 may come out of
    // the repeated addition as a tiny remainder.
    if (std::abs(value) < 1e-12) return "0";
    if (std::abs(value) >= 1000) {
        // Whole, with its thousands grouped: 150,000.
        std::string digits = fmt::format("{:.0f}", std::abs(value));
        std::string grouped;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
            grouped += digits[i];
        }
        return (value < 0 ? "-" : "") + grouped;
    }
    // Four significant digits in plain decimals, trailing zeros dropped: 12.35, 0.0123.
    const int decimals =
        std::clamp(3 - static_cast<int>(std::floor(std::log10(std::abs(value)))), 0, 8);
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // Zeros are dropped only after a decimal point; otherwise a whole "1000" would shrink to "1".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -1e-9 is rounded to "-0.00000000" and trimmed to "-0".
    return text == "-0" ? "0" : text;
}

std::string Bands(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                  const std::vector<double>& x, const std::vector<Band>& bands, bool wholeY) {
    // Starting both at 0 keeps zero on the y axis even when all values lie far above or below it.
    double low = 0, high = 0;
    for (const Band& band : bands)
        for (const auto* values : {&band.low, &band.middle, &band.high})
            for (double v : *values) low = std::min(low, v), high = std::max(high, v);
    // Only the ends of `x` are read, so it must be in ascending order.
    Axis ax = Axis::Fit(x.empty() ? 0 : x.front(), x.empty() ? 1 : x.back());
    Axis ay = Axis::Fit(low, high, wholeY);
    std::string out = Open(title) + Frame(ay, xLabel, yLabel);
    for (double v = ax.low; v <= ax.high + ax.step / 2; v += ax.step)
        out += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n",
                           P(ax.Scale(v, LEFT, WIDTH - RIGHT)), P(HEIGHT - BOTTOM + 14), Number(v));
    std::vector<std::string> names, colours;
    for (const Band& band : bands) {
        auto px = [&](std::size_t i) { return P(ax.Scale(x[i], LEFT, WIDTH - RIGHT)); };
        auto py = [&](double v) { return P(ay.Scale(v, HEIGHT - BOTTOM, TOP)); };
        // Surplus points on the longer side are ignored.
        std::size_t n = std::min(x.size(), band.middle.size());
        if (band.low.size() >= n && band.high.size() >= n && n > 0) {
            std::string points;
            // The outline follows the high edge left to right and the low edge back; running both
            // the same way would make the polygon cross itself. The second loop tests before it
            // decrements, so the unsigned index ends at 0 without wrapping.
            for (std::size_t i = 0; i < n; ++i) points += px(i) + "," + py(band.high[i]) + " ";
            for (std::size_t i = n; i-- > 0;) points += px(i) + "," + py(band.low[i]) + " ";
            out += fmt::format("<polygon points=\"{}\" fill=\"{}\" fill-opacity=\"0.2\"/>\n",
                               points, band.colour);
        }
        std::string line;
        for (std::size_t i = 0; i < n; ++i) line += px(i) + "," + py(band.middle[i]) + " ";
        out += fmt::format(
            "<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"/>\n", line,
            band.colour);
        names.push_back(band.name);
        colours.push_back(band.colour);
    }
    return out + Legend(names, colours) + "</svg>\n";
}

std::string Boxes(const std::string& title, const std::string& yLabel,
                  const std::vector<Box>& boxes) {
    // Only `max` sets the axis, which starts at 0, so each box needs values of zero or more, with
    // none above its `max`.
    double high = 0;
    for (const Box& box : boxes) high = std::max(high, box.max);
    Axis ay = Axis::Fit(0, high);
    std::string out = Open(title) + Frame(ay, "", yLabel);
    if (boxes.empty()) out += Nothing("nothing reached yet");
    double slot = (WIDTH - LEFT - RIGHT) / std::max<double>(1.0, static_cast<double>(boxes.size()));
    auto py = [&](double v) { return P(ay.Scale(v, HEIGHT - BOTTOM, TOP)); };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        double centre = LEFT + slot * (static_cast<double>(i) + 0.5);
        // Boxes are at most 36 wide and shrink when crowded: 4 boxes get slots of 160 and a half
        // width of 18, 16 boxes get slots of 40 and a half width of 12.
        double half = std::min(18.0, slot * 0.3);
        // The rectangle hangs from q3, the upper edge on screen, down to q1. Its height is at
        // least 0.5 so that equal quartiles still show.
        out += fmt::format(
            "<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" stroke=\"#444\"/>"
            "<rect x=\"{3}\" y=\"{4}\" width=\"{5}\" height=\"{6}\" fill=\"{7}\" "
            "fill-opacity=\"0.35\" stroke=\"{7}\"/>"
            "<line x1=\"{3}\" y1=\"{8}\" x2=\"{9}\" y2=\"{8}\" stroke=\"#000\" stroke-width=\"2\"/>"
            "<text x=\"{0}\" y=\"{10}\" text-anchor=\"middle\">{11}</text>\n",
            P(centre), py(b.min), py(b.max), P(centre - half), py(b.q3), P(2 * half),
            P(std::max(
                0.5, ay.Scale(b.q1, HEIGHT - BOTTOM, TOP) - ay.Scale(b.q3, HEIGHT - BOTTOM, TOP))),
            b.colour, py(b.median), P(centre + half), P(HEIGHT - BOTTOM + 14), Escape(b.label));
    }
    return out + "</svg>\n";
}

std::string Bars(const std::string& title, const std::string& yLabel,
                 const std::vector<std::string>& series, const std::vector<std::string>& colours,
                 const std::vector<Bar>& bars) {
    if (bars.size() == 1) {
        // One category has nothing to compare with: its numbers say it better than bars.
        std::string values;
        for (std::size_t s = 0; s < bars[0].values.size() && s < series.size(); ++s)
            values += (s == 0 ? "" : ", ") + series[s] + " " + Number(bars[0].values[s]);
        // The names were joined unescaped, so this one Escape covers them all without doubling.
        return "<p class=\"figure\"><b>" + Escape(title) + ":</b> " + Escape(values) + "</p>\n";
    }
    double high = 0;
    for (const Bar& bar : bars)
        for (double v : bar.values) high = std::max(high, v);
    Axis ay = Axis::Fit(0, high);
    std::string out = Open(title) + Frame(ay, "", yLabel);
    // True for no bars as well as for all-zero ones; Fit then gives an axis from 0 to 1.
    if (high == 0) out += Nothing("none yet");
    double slot = (WIDTH - LEFT - RIGHT) / std::max<double>(1.0, static_cast<double>(bars.size()));
    // A group fills 80% of its slot, with a tenth free on each side. With 4 bars of 2 series the
    // slot is 160 and each column 64 wide, so the first group spans 80 to 208.
    double width = slot * 0.8 / std::max<double>(1.0, static_cast<double>(series.size()));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        double x = LEFT + slot * (static_cast<double>(i) + 0.1);
        // Values beyond the named series are skipped, and a bar with fewer values leaves its last
        // columns empty. `colours` must cover every series, here and in the legend.
        for (std::size_t s = 0; s < bars[i].values.size() && s < series.size(); ++s) {
            double top = ay.Scale(bars[i].values[s], HEIGHT - BOTTOM, TOP);
            out += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"{}\"/>",
                               P(x + width * static_cast<double>(s)), P(top), P(width),
                               P(HEIGHT - BOTTOM - top), colours[s]);
        }
        out += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n",
                           P(LEFT + slot * (static_cast<double>(i) + 0.5)), P(HEIGHT - BOTTOM + 14),
                           Escape(bars[i].label));
    }
    return out + Legend(series, colours) + "</svg>\n";
}

}  // namespace SvgChart
