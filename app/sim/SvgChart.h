// Charts drawn as inline SVG for the balance report: bands (median with a 10th-90th
// percentile band), lines, boxes and bars on a plain frame with labelled axes. Each call
// returns the whole <svg> element as text; nothing depends on a script or an outside file.
#pragma once

#include <string>
#include <vector>

namespace SvgChart {

struct Band {
    std::string name;
    std::string colour;
    std::vector<double> low, middle, high;  // the band is drawn only where low and high exist
};

struct Box {
    std::string label;
    double min = 0, q1 = 0, median = 0, q3 = 0, max = 0;
    std::string colour = "#3b7dd8";
};

struct Bar {
    std::string label;
    std::vector<double> values;  // one per series
};

// `wholeY`: the values are counts, so the y axis ticks only at whole numbers.
std::string Bands(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                  const std::vector<double>& x, const std::vector<Band>& bands,
                  bool wholeY = false);
std::string Boxes(const std::string& title, const std::string& yLabel,
                  const std::vector<Box>& boxes);
// A single bar's numbers are written as a sentence instead of drawn.
std::string Bars(const std::string& title, const std::string& yLabel,
                 const std::vector<std::string>& series, const std::vector<std::string>& colours,
                 const std::vector<Bar>& bars);

// Text made safe inside HTML and SVG.
std::string Escape(const std::string& text);
// A number as the report writes it, the same on every machine: from 1,000 up whole with its
// thousands grouped (150,000), below up to 4 significant digits in plain decimals (0.0123);
// never in exponent form.
std::string Number(double value);

}  // namespace SvgChart
