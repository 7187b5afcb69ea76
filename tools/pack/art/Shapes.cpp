/*
 * Turns each drawing line into an SVG element, behind the definition of its gradient when it has
 * one. svgOf walks lists and splits texts into lines; for each line svgOfLine has Line sort the
 * words into shape, arguments, paint, attributes and turn. Shapes made of plain numbers go through
 * kFigures, which sets how many they take, while path, curve, text and pic have ways of their own.
 * A pic line gets the SVG inside its group from the borrow_ callback.
 */
#include "art/Shapes.h"

#include <algorithm>
#include <cmath>

#include "runtime/Strings.h"
#include "runtime/codec/Md5.h"

namespace quorin::pack {
namespace {

/// The numbers that follow a shape's word.
using Numbers = std::vector<double>;

double optional(const Numbers& n, size_t index, double fallback) {
    return index < n.size() ? n[index] : fallback;
}

std::string pointList(const Numbers& n) {
    std::string points;
    for (const double number : n) points += fmt::format("{:.2f} ", number);
    return points;
}

std::string rect(const Numbers& n) {
    return fmt::format(R"(rect x="{}" y="{}" width="{}" height="{}" rx="{}")", n[0], n[1], n[2], n[3],
                       optional(n, 4, 0));
}

std::string ellipse(const Numbers& n) {
    return fmt::format(R"(ellipse cx="{}" cy="{}" rx="{}" ry="{}")", n[0], n[1], n[2], optional(n, 3, n[2]));
}

std::string polygon(const Numbers& n) {
    return fmt::format(R"(polygon points="{}")", pointList(n));
}

std::string polyline(const Numbers& n) {
    return fmt::format(R"(polyline points="{}")", pointList(n));
}

std::string star(const Numbers& n) {
    // Corners alternate between the radii n[2] and n[3], the first one straight above the centre.
    // Without a fifth number there are 5 points, so 10 corners 36 degrees apart.
    const int corners = 2 * toInt(optional(n, 4, 5));
    Numbers points;
    for (int i = 0; i < corners; ++i) {
        const double radius = n[2 + i % 2];
        const double angle = 2 * kPi * i / corners;
        points.insert(points.end(), {n[0] + radius * std::sin(angle), n[1] - radius * std::cos(angle)});
    }
    return polygon(points);
}

/// A polygon with every corner rounded off as far as it goes.
std::string blob(const Numbers& n) {
    const auto at = [&](size_t i) { return n[i % n.size()]; };
    const auto middle = [&](size_t i) {
        return pointList({(at(i) + at(i + 2)) / 2, (at(i + 1) + at(i + 3)) / 2});
    };
    std::string path = "M" + middle(0);
    // Each curve bends around a corner and ends in the middle of the next edge. With three corners
    // i runs over 2, 4 and 6; at 6 the index wraps to the first corner, and the path ends where it
    // began.
    for (size_t i = 2; i <= n.size(); i += 2) path += "Q" + pointList({at(i), at(i + 1)}) + middle(i);
    return fmt::format(R"(path d="{}Z")", path);
}

/// Two circles and the skin between them.
std::string limb(const Numbers& n) {
    const double r1 = n[4];
    const double r2 = optional(n, 5, r1);
    // Square to the axis. From (0, 0) to (10, 0) this is a quarter turn, so the outline runs from
    // (0, r1) round the first end to (0, -r1), straight to (10, -r2) and round the second end to
    // (10, r2).
    const double across = std::atan2(n[3] - n[1], n[2] - n[0]) + kPi / 2;
    const auto side = [&](size_t end, double radius) {
        return pointList({n[end] + radius * std::cos(across), n[end + 1] + radius * std::sin(across)});
    };
    return fmt::format(R"(path d="M{}A{} {} 0 0 1 {}L{}A{} {} 0 0 1 {}Z")", side(0, r1), r1, r1, side(0, -r1),
                       side(2, -r2), r2, r2, side(2, r2));
}

struct Figure {
    std::string_view word;
    size_t fewest;
    /// 0 for any number of points.
    size_t most;
    std::string (*element)(const Numbers&);
};

constexpr Figure kFigures[] = {
    {"rect", 4, 5, rect},     {"circle", 3, 3, ellipse}, {"ellipse", 4, 4, ellipse}, {"poly", 6, 0, polygon},
    {"line", 4, 0, polyline}, {"star", 4, 5, star},      {"blob", 6, 0, blob},       {"limb", 5, 6, limb},
};

/// One drawing line, taken apart.
struct Line {
    explicit Line(const Node& source);
    Numbers numbers(size_t from, size_t to) const;

    Node source;
    std::string word;
    std::vector<std::string> arguments;
    std::string paint;
    std::string attributes;
    double turn = 0;
};

Line::Line(const Node& source) : source(source) {
    // The first word names the shape. A paint is "none" or begins with "#" and has at least 7
    // characters, which takes in gradients too; a shorter "#fff" lands among the arguments.
    for (const std::string& part : wordsOf(source.text())) {
        const std::string name = text::before(part, "=");
        const std::string value = text::after(part, "=");
        if (word.empty()) {
            word = part;
        } else if (part == "none" || (part[0] == '#' && part.size() >= 7)) {
            paint = part;
        } else if (part == "flat") {
            attributes += R"( stroke="none")";
        } else if (name == part || name.empty()) {
            arguments.push_back(part);
        } else if (name == "turn") {
            turn = Node::scalar(source.place(), value).number();
        } else {
            const std::string attribute = name == "w" ? "stroke-width" : name == "o" ? "opacity" : name;
            attributes += fmt::format(R"( {}="{}")", attribute, value);
        }
    }
}

Numbers Line::numbers(size_t from, size_t to) const {
    if (arguments.size() < to) source.refuse("too little is given in \"{}\"", source.text());
    Numbers result;
    for (size_t i = from; i < to; ++i) result.push_back(Node::scalar(source.place(), arguments[i]).number());
    return result;
}

std::string figureElement(const Line& line) {
    if (line.word == "path" || line.word == "curve") {
        return fmt::format(R"(path d="{}")", text::join(line.arguments, " "));
    }
    const auto figure = std::ranges::find(kFigures, line.word, &Figure::word);
    if (figure == std::end(kFigures)) line.source.refuse("there is no shape \"{}\"", line.word);

    const size_t count = line.arguments.size();
    // Where most is 0 the numbers are pairs of coordinates, so an odd count is refused: a line
    // takes 4 or 6 numbers, not 5.
    if (count < figure->fewest || (figure->most ? count > figure->most : count % 2 != 0)) {
        line.source.refuse("wrong count of numbers in \"{}\"", line.source.text());
    }
    return figure->element(line.numbers(0, count));
}

/// Centred on its point.
std::string textElement(const Line& line, const std::string& attributes) {
    // Lowers the baseline so that the letters sit about the point: at y 100 and size 50 it lies at
    // 118.
    constexpr double kBaselineDrop = 0.36;
    // This refuses a line with fewer than three arguments, for which begin() + 3 below would run
    // past the end.
    const Numbers n = line.numbers(0, 3);
    const std::string words = text::join({line.arguments.begin() + 3, line.arguments.end()}, " ");
    return fmt::format(
        R"(<g font-family="WenQuanYi Micro Hei" font-weight="bold" text-anchor="middle" )"
        R"(paint-order="stroke" stroke-width="{}"><text x="{}" y="{}" font-size="{}"{}>{}</text></g>)",
        n[2] / 6, n[0], n[1] + n[2] * kBaselineDrop, n[2], attributes,
        text::replaceAll(text::replaceAll(words, "&", "&amp;"), "<", "&lt;"));
}

/// "#rrggbb", or that with "/" and an opacity.
std::string colorAttributes(std::string_view color, std::string_view opacity, const std::string& word) {
    const std::string share = text::contains(word, "/") ? text::after(word, "/") : "1";
    return fmt::format(R"( {}="{}" {}="{}")", color, text::before(word, "/"), opacity, share);
}

struct GradientKind {
    std::string_view sign;
    std::string_view element;
    std::string_view direction;
};

// The sign ">>" has to come before ">", which would split it as well. An empty direction keeps the
// SVG default, from left to right for a linear gradient; the other one runs from top to bottom.
constexpr GradientKind kGradients[] = {
    {">>", "linearGradient", ""}, {">", "linearGradient", R"(x2="0" y2="1")"}, {"@", "radialGradient", ""}};

}  // namespace

std::string Shapes::svgOf(const Node& drawing) {
    std::string svg;
    if (!drawing.isScalar()) {
        for (const Node& part : drawing.items()) svg += svgOf(part);
        return svg;
    }
    if (text::trimmedView(drawing.text()).starts_with('<')) return drawing.text();

    Place place = drawing.place();
    const std::vector<std::string> rows = text::split(drawing.text(), "\n");
    for (const std::string& row : rows) {
        // A block of lines begins below its "|".
        if (rows.size() > 1) ++place.line;
        for (const std::string& line : text::split(row, ";")) {
            if (!text::trimmedView(line).empty()) svg += svgOfLine(Node::scalar(place, text::trim(line)));
        }
    }
    return svg;
}

std::string Shapes::svgOfLine(const Node& source) {
    const Line line(source);
    if (line.word == "pic") {
        // Starts at 1 because argument 0 is the name. The upper bound of at least 1 gets a bare
        // pic refused here, before arguments[0] is read.
        const Numbers n = line.numbers(1, std::max<size_t>(line.arguments.size(), 1));
        const double scale = optional(n, 2, 1);
        // SVG applies these from right to left: the picture is scaled, then turned, then moved.
        // Without a vertical scale the horizontal one serves for both.
        return fmt::format(R"svg(<g transform="translate({} {}) rotate({}) scale({} {})"{}>{}</g>)svg",
                           optional(n, 0, 0), optional(n, 1, 0), line.turn, scale, optional(n, 3, scale),
                           line.attributes, borrow_(Node::scalar(source.place(), line.arguments[0])));
    }

    std::string definitions;
    const bool isStroke = line.word == "line" || line.word == "curve";
    std::string attributes = line.attributes + paint(isStroke ? "stroke" : "fill", line.paint, definitions);
    // SVG fills a shape in black unless told otherwise.
    if (isStroke) attributes += R"( fill="none")";
    if (line.turn != 0) {
        // A path or curve holds path data and no plain numbers, so it turns about the origin. The
        // others turn about their first two numbers, such as the corner of a rect or the centre of
        // a star.
        const Numbers pivot =
            line.word == "path" || line.word == "curve" ? Numbers{0, 0} : line.numbers(0, 2);
        attributes += fmt::format(R"svg( transform="rotate({} {})")svg", line.turn, pointList(pivot));
    }
    if (line.word == "text") return definitions + textElement(line, attributes);
    return fmt::format("{}<{}{}/>", definitions, figureElement(line), attributes);
}

std::string Shapes::paint(std::string_view use, const std::string& word, std::string& definitions) const {
    if (word.empty()) return "";
    for (const GradientKind& kind : kGradients) {
        const std::vector<std::string> colors = text::split(word, kind.sign);
        if (colors.size() < 2) continue;

        // The id comes from the word itself, so different gradients keep apart when many lines
        // share one SVG, and a repeated gradient only repeats the same definition.
        const std::string id = "g" + md5Hex(word);
        definitions += fmt::format(R"(<{} id="{}" {}>)", kind.element, id, kind.direction);
        for (size_t i = 0; i < colors.size(); ++i) {
            // Three colours land at 0, 0.5 and 1. The test above leaves at least two colours, so
            // the divisor is not 0.
            definitions +=
                fmt::format(R"(<stop offset="{}"{}/>)", static_cast<double>(i) / (colors.size() - 1),
                            colorAttributes("stop-color", "stop-opacity", colors[i]));
        }
        definitions += fmt::format("</{}>", kind.element);
        return fmt::format(R"svg( {}="url(#{})")svg", use, id);
    }
    return colorAttributes(use, fmt::format("{}-opacity", use), word);
}

}  // namespace quorin::pack
