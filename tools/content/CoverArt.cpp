/*
 * Builds a song's cover as SVG text from its seed, style, title and the colours of its pack.
 * Palette::FromLooks reads those colours out of JSON, and Svg then paints back to front on one
 * Canvas: background, texture, style motif, title, frame. SVG has no depth, so the order of the
 * Add calls decides what covers what. The drawing functions share the Canvas's one random
 * generator, so an added, removed or reordered draw shifts the values that later shapes get.
 * Shapes are placed with literal coordinates on a 256-unit square, and motifs keep their main
 * figure high because the title band is laid over the bottom.
 */
#include "tools/content/CoverArt.h"

#include "tools/content/SeededRandom.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <vector>

namespace content {
namespace {

// Held as a double so that centring and band arithmetic in Title stays in floating point.
constexpr double kSize = CoverArt::kSize;
// Near-black, used both as the outline colour and as the colour that others are mixed towards to
// darken them.
constexpr const char* kInk = "#0d0b16";
// The title: along the bottom, at most two lines, as large as fits.
constexpr double kTitleWidth = 228;
// Upper limit for a one-line title; a title broken in two is held to 0.8 of it, 35.2.
constexpr double kTitleLargest = 44;
// Floor that wins over fitting: a title that would need a smaller size is drawn at this one even
// if it then runs wider than kTitleWidth.
constexpr double kTitleSmallest = 22;
// Lower edge of the last text line's box, not its baseline, which Title puts 0.12 of the size
// higher.
constexpr double kTitleBottom = 238;

// Channels run from 0 to 1, not 0 to 255, so that mixing loses nothing to rounding until Hex
// writes the result.
struct Rgb {
    double r, g, b;
};

// Needs a leading # and at least seven characters; anything after the seventh is ignored, so a
// colour with an alpha pair parses as its first six digits. std::stoi throws when a pair has no
// hex digit to start with, and the catch turns that into nullopt, so callers test the result
// instead of handling exceptions.
std::optional<Rgb> ParseHex(const std::string& text) {
    if (text.size() < 7 || text[0] != '#') return std::nullopt;
    auto byte = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    try {
        return Rgb{byte(1), byte(3), byte(5)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Clamps before scaling, so a channel outside 0 to 1 cannot spill into more than two digits. It
// rounds to the nearest step: 0.25 gives 63.75, then 64, written as 40.
std::string Hex(Rgb c) {
    auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", channel(c.r), channel(c.g), channel(c.b));
}

// Linear per channel: t of 0 gives a, 1 gives b, and values between move straight from one to the
// other.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Text form of the blend. A colour that does not parse counts as black instead of failing, so
// palette colours are checked earlier, in FromLooks. Example: black and white at 0.25 give
// #404040.
std::string Mix(const std::string& a, const std::string& b, double t) {
    return Hex(Mix(ParseHex(a).value_or(Rgb{0, 0, 0}), ParseHex(b).value_or(Rgb{0, 0, 0}), t));
}

// The drawing of one cover: elements appended in paint order.
class Canvas {
public:
    // `variant`: which of its style's motifs the song draws (its place among the style's songs).
    Canvas(std::uint64_t seed, int variant) : random_(seed, "cover"), variant_(variant) {}

    int Variant() const { return variant_; }
    // Later elements paint over earlier ones, so callers add backgrounds first and highlights
    // last.
    void Add(const std::string& element) { body_ += element + "\n"; }
    // Definitions are kept apart from the body, so a motif can register a gradient at any moment
    // and still have it written ahead of the shapes. Ids share one document: "back" and "sun" are
    // taken.
    void Defs(const std::string& element) { defs_ += element + "\n"; }
    // Takes the next value from the shared generator and stretches it over the range, so even a
    // call whose result goes unused would change what is drawn after it.
    double Between(double low, double high) { return low + (high - low) * random_.Unit(); }
    int Pick(int low, int high) { return random_.Range(low, high); }
    // Can be called once the drawing is done; it joins the two buffers without changing them.
    std::string Text() const {
        return fmt::format(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{0}\" viewBox=\"0 0 {0} {0}\">\n"
            "<defs>\n{1}</defs>\n{2}</svg>\n",
            CoverArt::kSize, defs_, body_);
    }

private:
    SeededRandom random_;
    int variant_;
    std::string defs_, body_;
};

// One decimal is enough at this scale and keeps the file small. The caller's attributes are pasted
// in unescaped, so they must already be valid SVG.
std::string Polygon(const std::vector<std::pair<double, double>>& points, const std::string& attributes) {
    std::string list;
    for (const auto& [x, y] : points) list += fmt::format("{:.1f},{:.1f} ", x, y);
    return fmt::format("<polygon points=\"{}\" {}/>", list, attributes);
}

// A star of `tips` points around (x, y).
std::string Star(double x, double y, double outer, double inner, int tips, double turn, const std::string& attributes) {
    // Two vertices per tip, alternating between the outer and inner radius at equal angles. Sine
    // for x and minus cosine for y put the first vertex straight above the centre when turn is 0,
    // since y grows downwards: five tips give ten vertices 36 degrees apart.
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 2 * tips; ++i) {
        const double angle = turn + std::numbers::pi * i / tips;
        const double r = i % 2 == 0 ? outer : inner;
        points.push_back({x + r * std::sin(angle), y - r * std::cos(angle)});
    }
    return Polygon(points, attributes);
}

void Sunburst(Canvas& c, const CoverArt::Palette& p) {
    const double x = c.Between(70, 186), y = c.Between(60, 110);
    const int rays = c.Pick(12, 18);
    const double turn = c.Between(0, 1);
    // Stepping by two leaves every other sector empty, which makes the rays: 12 sectors give six
    // wedges of 30 degrees. The length of 300 carries them past the farthest corner, at most about
    // 270 from the centre.
    for (int i = 0; i < rays; i += 2) {
        const double a = turn + 2 * std::numbers::pi * i / rays, b = turn + 2 * std::numbers::pi * (i + 1) / rays;
        c.Add(Polygon(
            {{x, y}, {x + 300 * std::cos(a), y + 300 * std::sin(a)}, {x + 300 * std::cos(b), y + 300 * std::sin(b)}},
            fmt::format("fill=\"{}\" opacity=\"0.35\"", p.lightA)));
    }
    const double r = c.Between(40, 56);
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\" stroke=\"{}\" stroke-width=\"5\"/>",
                      x, y, r, kInk, p.lightB));
    // Rings step inwards by 8 and stop before 14, clear of the centre disc of radius 10. A radius
    // of 40 gets rings at 30 and 22; a radius of 56 gets four, from 46 down to 22.
    for (double groove = r - 10; groove > 14; groove -= 8)
        c.Add(fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\" "
            "opacity=\"0.5\"/>",
            x, y, groove, p.lightA));
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"10\" fill=\"{}\"/>", x, y, p.lightA));
}

void DiscoBall(Canvas& c, const CoverArt::Palette& p) {
    const double slant = c.Between(-30, 30);
    // The bands start at -60 and are 380 long so that they still span the square when rotated by
    // up to 30 degrees about its centre.
    for (int i = 0; i < 4; ++i)
        c.Add(fmt::format("<rect x=\"-60\" y=\"{:.1f}\" width=\"380\" height=\"18\" fill=\"{}\" opacity=\"0.3\" "
                          "transform=\"rotate({:.1f} 128 128)\"/>",
                          40.0 + 44 * i, i % 2 ? p.lightA : p.lightB, slant));
    const double x = c.Between(90, 166), y = c.Between(72, 100), r = c.Between(46, 58);
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\" stroke=\"{}\" stroke-width=\"4\"/>",
                      x, y, r, Mix(p.road, "#808080", 0.3), kInk));
    // Walks a square grid 12 apart and keeps tiles whose offset lies within r - 6 of the centre,
    // so the mosaic ends inside the ball's rim. The colour follows the diagonal dx + dy; for
    // negative sums the remainder is -1, which still counts as odd.
    for (double dy = -r + 8; dy < r - 4; dy += 12)
        for (double dx = -r + 8; dx < r - 4; dx += 12)
            if (dx * dx + dy * dy < (r - 6) * (r - 6))
                c.Add(fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"9\" height=\"9\" fill=\"{}\"/>", x + dx - 4,
                                  y + dy - 4, (static_cast<int>(dx + dy) / 12) % 2 ? p.lightA : "#ffffff"));
    // Glints start 8 outside the rim and end at 26, so they do not touch the ball; the 0.3 radian
    // offset keeps them off the horizontal axis.
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * std::numbers::pi * i / 6 + 0.3;
        c.Add(fmt::format(
            "<path d=\"M{:.1f},{:.1f} L{:.1f},{:.1f}\" stroke=\"{}\" stroke-width=\"4\" stroke-linecap=\"round\"/>",
            x + (r + 8) * std::cos(a), y + (r + 8) * std::sin(a), x + (r + 26) * std::cos(a),
            y + (r + 26) * std::sin(a), p.lightB));
    }
}

// Draws an 8 by 8 sprite picked by the song's variant, so neighbouring variants get different
// sprites and the fifth starts again at the first. A row must hold eight characters, because the
// loops index columns 0 to 7; only 'x' is painted.
void PixelArt(Canvas& c, const CoverArt::Palette& p) {
    static constexpr std::array<std::array<const char*, 8>, 4> kSprites = {{
        {"..x..x..", ".xxxxxx.", "xx.xx.xx", "xxxxxxxx", "x.xxxx.x", "x.x..x.x", "...xx...", "..x..x.."}, // invader
        {".xx..xx.", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", ".xxxxxx.", "..xxxx..", "...xx...", "........"}, // heart
        {"...xx...", "...xx...", "xxxxxxxx", ".xxxxxx.", "..xxxx..", ".xx..xx.", "xx....xx", "........"}, // star
        {"..xxxx..", ".xx..xx.", "xx.xx.xx", "xxxxxxxx", "..x..x..", "..xxxx..", ".x....x.", "........"}, // mushroom
    }};
    const auto& sprite = kSprites[static_cast<size_t>(c.Variant()) % kSprites.size()];
    // The cell size is drawn first because the range for x0 depends on it: a cell of 16 makes the
    // sprite 128 wide and lets x0 run from 40 to 88, which leaves at least 40 free on both sides.
    const double cell = c.Between(13, 16), x0 = c.Between(40, 256 - 40 - 8 * cell), y0 = c.Between(18, 40);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (sprite[static_cast<size_t>(row)][static_cast<size_t>(col)] == 'x')
                c.Add(fmt::format(
                    "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" stroke=\"{}\" "
                    "stroke-width=\"2\"/>",
                    x0 + col * cell, y0 + row * cell, cell, cell, row < 4 ? p.lightA : p.lightB, kInk));
    for (int i = 0; i < 10; ++i)
        c.Add(fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"6\" height=\"6\" fill=\"#ffffff\" opacity=\"0.7\"/>",
                          c.Between(8, 242), c.Between(8, 150)));
}

void StripedSun(Canvas& c, const CoverArt::Palette& p) {
    c.Defs(fmt::format("<linearGradient id=\"sun\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0%\" "
                       "stop-color=\"{}\"/><stop offset=\"100%\" stop-color=\"{}\"/></linearGradient>",
                       p.lightB, p.lightA));
    // y is the horizon. The sun's centre sits 10 above it, and the ground painted afterwards hides
    // the lower part of the disc.
    const double x = c.Between(96, 160), r = c.Between(60, 76), y = 132;
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"url(#sun)\"/>", x, y - 10, r));
    // Bars in the sky colour cut across the disc and grow thicker downwards: 2, 3.5, 5 and so on.
    for (int i = 0; i < 5; ++i)
        c.Add(fmt::format("<rect x=\"0\" y=\"{:.1f}\" width=\"256\" height=\"{:.1f}\" fill=\"{}\"/>", y - 34 + 12 * i,
                          2.0 + 1.5 * i, p.sky));
    // Has to follow the sun and its bars, since it covers what they leave below the horizon, and
    // precede the grid lines that lie on it.
    c.Add(
        fmt::format("<rect x=\"0\" y=\"{:.1f}\" width=\"256\" height=\"140\" fill=\"{}\"/>", y, Mix(p.sky, kInk, 0.4)));
    // Lines fan out from one vanishing point at the middle of the horizon; the outer ones run off
    // the square.
    for (int i = -6; i <= 6; ++i)
        c.Add(fmt::format("<path d=\"M128,{:.1f} L{:.1f},256\" stroke=\"{}\" stroke-width=\"2\" opacity=\"0.8\"/>", y,
                          128 + 60.0 * i, p.lightA));
    // The gap widens with the distance from the horizon, which gives the floor its depth: the
    // offsets go 6, 12.7, about 22.4. The added 4 keeps the first steps from crowding together.
    for (double line = y + 6; line < 256; line += (line - y) * 0.45 + 4)
        c.Add(fmt::format("<path d=\"M0,{:.1f} H256\" stroke=\"{}\" stroke-width=\"2\" opacity=\"0.8\"/>", line,
                          p.lightA));
}

void LightningBolt(Canvas& c, const CoverArt::Palette& p) {
    // Faint background bolts, written as relative segments: x may swing either way while y only
    // grows, so they run downwards from their start.
    for (int i = 0; i < 5; ++i) {
        const double x = c.Between(0, 256), y = c.Between(0, 150);
        c.Add(fmt::format(
            "<path d=\"M{:.1f},{:.1f} l{:.1f},{:.1f} l{:.1f},{:.1f} l{:.1f},{:.1f}\" fill=\"none\" stroke=\"{}\" "
            "stroke-width=\"3\" opacity=\"0.45\"/>",
            x, y, c.Between(-30, 30), c.Between(10, 30), c.Between(-30, 30), c.Between(10, 30), c.Between(-30, 30),
            c.Between(10, 30), p.lightB));
    }
    // The main bolt goes on top of the faint ones. It turns about a fixed point, so its tilt also
    // shifts it slightly sideways when x is off centre.
    const double x = c.Between(100, 156), tilt = c.Between(-12, 12);
    c.Add(Polygon(
        {{x + 8, 12}, {x - 44, 100}, {x - 6, 100}, {x - 26, 168}, {x + 46, 64}, {x + 6, 64}, {x + 30, 12}},
        fmt::format("fill=\"{}\" stroke=\"{}\" stroke-width=\"6\" stroke-linejoin=\"round\" transform=\"rotate({:.1f} "
                    "128 90)\"",
                    p.lightA, kInk, tilt)));
}

void MoonAndStars(Canvas& c, const CoverArt::Palette& p) {
    for (int i = 0; i < 14; ++i)
        c.Add(Star(c.Between(10, 246), c.Between(10, 150), c.Between(3, 7), 1.5, 4, 0,
                   "fill=\"#ffffff\" opacity=\"0.8\""));
    const double x = c.Between(80, 176), y = c.Between(64, 92), r = c.Between(40, 50);
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\"/>", x, y, r, p.lightA));
    // The crescent is the moon disc with a second, slightly smaller disc laid over its upper
    // right. That disc is painted in a darkened sky colour, not cut out, so it also hides stars
    // behind it.
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\"/>", x + r * 0.45, y - r * 0.2,
                      r * 0.85, Mix(p.sky, kInk, 0.2)));
    for (int key = 0; key < 12; ++key)
        c.Add(fmt::format(
            "<rect x=\"{}\" y=\"150\" width=\"20\" height=\"40\" fill=\"#f4f0e6\" stroke=\"{}\" stroke-width=\"2\"/>",
            2 + 21 * key, kInk));
    // Black keys straddle the join to the next white key: the first spans 16 to 28, and the white
    // keys meet at 22. Skipping 2, 6 and 9 gives the piano's groups of two and three.
    for (int key : {0, 1, 3, 4, 5, 7, 8, 10, 11})
        c.Add(fmt::format("<rect x=\"{}\" y=\"150\" width=\"12\" height=\"24\" fill=\"{}\"/>", 16 + 21 * key, kInk));
}

void CrystalPeaks(Canvas& c, const CoverArt::Palette& p) {
    c.Add(Star(c.Between(60, 196), c.Between(34, 60), 26, 6, 4, 0, fmt::format("fill=\"{}\"", p.lightA)));
    double x = -20;
    // Starts left of the edge and steps by 0.55 to 0.8 of a peak's width, so neighbours overlap
    // without gaps and later peaks stand in front. The step is at least 33, so the loop ends.
    while (x < 256) {
        const double width = c.Between(60, 100), height = c.Between(80, 130);
        const double top = 190 - height;
        c.Add(Polygon({{x, 200}, {x + width / 2, top}, {x + width, 200}},
                      fmt::format("fill=\"{}\" stroke=\"{}\" stroke-width=\"3\" stroke-linejoin=\"round\"",
                                  Mix(p.lightB, p.sky, 0.35), kInk)));
        // The shaded facet shares the peak's apex and right foot and begins at 62 percent of the
        // base, which suggests light from the left.
        c.Add(Polygon({{x + width / 2, top}, {x + width * 0.62, 200}, {x + width, 200}},
                      fmt::format("fill=\"{}\" opacity=\"0.45\"", p.sky)));
        x += width * c.Between(0.55, 0.8);
    }
}

void RainbowArcs(Canvas& c, const CoverArt::Palette& p) {
    static constexpr std::array<const char*, 6> kColours = {"#ff4d4d", "#ff9f1c", "#ffe066",
                                                            "#5ee06a", "#4dc3ff", "#9b6bff"};
    const double x = c.Between(110, 146), y = 178;
    for (size_t i = 0; i < kColours.size(); ++i) {
        // Radii fall by 13 from 110 to 45 while the stroke is 12, leaving a hairline between
        // bands.
        const double r = 110 - 13.0 * i;
        c.Add(fmt::format("<path d=\"M{:.1f},{:.1f} A{:.1f},{:.1f} 0 0 1 {:.1f},{:.1f}\" fill=\"none\" stroke=\"{}\" "
                          "stroke-width=\"12\"/>",
                          x - r, y, r, r, x + r, y, kColours[i]));
    }
    // Puffs are painted last to hide the open ends of the arcs; the middle one is larger and
    // raised by 10.
    for (double cloud : {x - 100, x + 100})
        for (int puff = 0; puff < 3; ++puff)
            c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{}\" fill=\"#ffffff\"/>", cloud - 16 + 16 * puff,
                              y - (puff == 1 ? 10 : 0), puff == 1 ? 20 : 15));
    (void)p;
}

// Draws nothing at random, so songs that get this motif differ in texture and colours but not in
// the arrows.
void LaneArrows(Canvas& c, const CoverArt::Palette&) {
    // The four lanes' colours and directions: left, down, up, right.
    static constexpr std::array<const char*, 4> kLanes = {"#a64df5", "#1fc8e8", "#38d96b", "#ffd23a"};
    static constexpr std::array<int, 4> kTurns = {-90, 180, 0, 90};
    for (int lane = 0; lane < 4; ++lane) {
        // Lanes are 60 apart, and odd ones sit 28 lower than even ones. The polygon points up, and
        // kTurns rotates it clockwise about (x, y), so -90 makes it point left.
        const double x = 38 + 60.0 * lane, y = 90 + (lane % 2 ? 14 : -14);
        c.Add(Polygon(
            {{x, y - 34}, {x + 26, y}, {x + 10, y}, {x + 10, y + 30}, {x - 10, y + 30}, {x - 10, y}, {x - 26, y}},
            fmt::format("fill=\"{}\" stroke=\"{}\" stroke-width=\"4\" stroke-linejoin=\"round\" transform=\"rotate({} "
                        "{:.0f} {:.0f})\"",
                        kLanes[static_cast<size_t>(lane)], kInk, kTurns[static_cast<size_t>(lane)], x, y)));
    }
}

void Heart(Canvas& c, const CoverArt::Palette& p) {
    const double x = c.Between(90, 166), y = c.Between(70, 96), r = c.Between(46, 58);
    // Rings are added before the heart so that it stays in front; their radii are r plus 66, 44
    // and 22.
    for (int ring = 3; ring >= 1; --ring)
        c.Add(fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"none\" stroke=\"{}\" stroke-width=\"6\" "
            "opacity=\"0.3\"/>",
            x, y, r + 22.0 * ring, p.lightB));
    // Two mirrored curves, from the notch at the top down to the point at y + r and back up. They
    // share y values through the numbered arguments, so inserting an argument means renumbering
    // the format string.
    c.Add(fmt::format(
        "<path d=\"M{0:.1f},{1:.1f} C{2:.1f},{3:.1f} {4:.1f},{5:.1f} {0:.1f},{6:.1f} C{7:.1f},{5:.1f} {8:.1f},{3:.1f} "
        "{0:.1f},{1:.1f} Z\" fill=\"{9}\" stroke=\"{10}\" stroke-width=\"6\" stroke-linejoin=\"round\"/>",
        x, y - r * 0.45, x - r * 0.2, y - r * 1.2, x - r * 1.5, y - r * 0.2, y + r, x + r * 1.5, x + r * 0.2, p.lightA,
        kInk));
}

void Flame(Canvas& c, const CoverArt::Palette& p) {
    const double x = c.Between(96, 160), base = 170, height = c.Between(120, 150);
    // Three flames on the same base point, each narrower by 16 and lower by 30 than the one
    // before, painted from the outside in. The tip lies 0.15 of the width right of the base, and
    // only the outer layer gets an outline.
    for (int layer = 0; layer < 3; ++layer) {
        const double w = 56.0 - 16 * layer, h = height - 30.0 * layer;
        c.Add(
            fmt::format("<path d=\"M{0:.1f},{1:.1f} C{2:.1f},{3:.1f} {4:.1f},{5:.1f} {6:.1f},{7:.1f} C{8:.1f},{5:.1f} "
                        "{9:.1f},{3:.1f} {0:.1f},{1:.1f} Z\" fill=\"{10}\" stroke=\"{11}\" stroke-width=\"{12}\" "
                        "stroke-linejoin=\"round\"/>",
                        x, base, x - w * 1.4, base - h * 0.3, x - w * 0.2, base - h * 0.7, x + w * 0.15, base - h,
                        x + w * 0.9, x + w * 1.4,
                        layer == 0   ? p.lightB
                        : layer == 1 ? p.lightA
                                     : "#fff4c2",
                        kInk, layer == 0 ? 6 : 0));
    }
}

void Sword(Canvas& c, const CoverArt::Palette& p) {
    const double x = c.Between(100, 156), tilt = c.Between(-30, 30);
    // The blade, guard and grip share this rotation about the same point, which keeps them joined
    // at any tilt; the burst behind them does not turn.
    const std::string turn = fmt::format("transform=\"rotate({:.1f} {:.1f} 100)\"", tilt, x);
    c.Add(Star(x, 100, 90, 30, 8, 0.2, fmt::format("fill=\"{}\" opacity=\"0.35\"", p.lightB)));
    c.Add(Polygon(
        {{x, 14}, {x + 12, 34}, {x + 12, 140}, {x - 12, 140}, {x - 12, 34}},
        fmt::format("fill=\"#e8eef8\" stroke=\"{}\" stroke-width=\"5\" stroke-linejoin=\"round\" {}", kInk, turn)));
    c.Add(fmt::format("<rect x=\"{:.1f}\" y=\"138\" width=\"64\" height=\"14\" rx=\"5\" fill=\"{}\" stroke=\"{}\" "
                      "stroke-width=\"4\" {}/>",
                      x - 32, p.lightA, kInk, turn));
    c.Add(fmt::format("<rect x=\"{:.1f}\" y=\"150\" width=\"14\" height=\"30\" rx=\"4\" fill=\"{}\" stroke=\"{}\" "
                      "stroke-width=\"4\" {}/>",
                      x - 7, Mix(p.road, kInk, 0.4), kInk, turn));
}

void PalmAndSun(Canvas& c, const CoverArt::Palette& p) {
    const double sun = c.Between(70, 186);
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"110\" r=\"58\" fill=\"{}\"/>", sun, p.lightB));
    for (int i = 0; i < 4; ++i)
        c.Add(fmt::format("<rect x=\"0\" y=\"{}\" width=\"256\" height=\"{}\" fill=\"{}\"/>", 96 + 14 * i, 2 + 2 * i,
                          p.sky));
    // The palm goes on the opposite side from the sun and leans towards the middle: a sun at 100
    // puts the trunk between 170 and 220, leaning 18 to the left.
    const double trunk = sun < 128 ? c.Between(170, 220) : c.Between(36, 86), lean = trunk < 128 ? 18 : -18;
    c.Add(fmt::format("<path d=\"M{:.1f},200 Q{:.1f},120 {:.1f},56\" fill=\"none\" stroke=\"{}\" stroke-width=\"10\" "
                      "stroke-linecap=\"round\"/>",
                      trunk, trunk + lean * 0.4, trunk + lean, kInk));
    for (int frond = 0; frond < 5; ++frond) {
        // Negative angles point up, as y grows downwards. The five fronds fan from -18 to -162
        // degrees, and the 18 added to the end point makes their tips droop.
        const double a = -std::numbers::pi * (0.1 + 0.2 * frond);
        c.Add(fmt::format("<path d=\"M{0:.1f},56 Q{1:.1f},{2:.1f} {3:.1f},{4:.1f}\" fill=\"none\" stroke=\"{5}\" "
                          "stroke-width=\"8\" stroke-linecap=\"round\"/>",
                          trunk + lean, trunk + lean + 40 * std::cos(a), 56 + 40 * std::sin(a) - 10,
                          trunk + lean + 64 * std::cos(a), 56 + 64 * std::sin(a) + 18, kInk));
    }
    // The ground follows the sun and palm because it hides the sun's lower edge, which reaches
    // 168, and the foot of the trunk at 200.
    c.Add(fmt::format("<rect x=\"0\" y=\"150\" width=\"256\" height=\"106\" fill=\"{}\"/>", Mix(p.sky, kInk, 0.4)));
    for (int i = -5; i <= 5; ++i)
        c.Add(fmt::format("<path d=\"M128,150 L{:.1f},256\" stroke=\"{}\" stroke-width=\"2\"/>", 128 + 64.0 * i,
                          p.lightA));
}

void MusicNotes(Canvas& c, const CoverArt::Palette& p) {
    for (int note = 0; note < 3; ++note) {
        // Heads sit 70 apart with up to 10 of jitter, so the three keep their order from left to
        // right.
        const double x = 50 + 70.0 * note + c.Between(-10, 10), y = c.Between(96, 130);
        const std::string colour = note % 2 ? p.lightB : p.lightA;
        c.Add(fmt::format("<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"20\" ry=\"15\" fill=\"{}\" stroke=\"{}\" "
                          "stroke-width=\"4\" transform=\"rotate(-20 {:.1f} {:.1f})\"/>",
                          x, y, colour, kInk, x, y));
        // The stem starts near the head's right edge and rises 82; the flag curls from its top.
        // Being relative to x and y, it follows the head's jitter.
        c.Add(fmt::format(
            "<path d=\"M{0:.1f},{1:.1f} V{2:.1f} Q{3:.1f},{4:.1f} {5:.1f},{6:.1f}\" fill=\"none\" stroke=\"{7}\" "
            "stroke-width=\"7\" stroke-linecap=\"round\"/>",
            x + 17, y - 4, y - 82, x + 40, y - 70, x + 36, y - 44, kInk));
    }
}

// A faint pattern behind the motif, the song's own: rings, stripes, dots or sparkles.
void Texture(Canvas& c, const CoverArt::Palette& p) {
    // Colour and pattern are drawn before the motif, and the patterns use different numbers of
    // random values, so the choice made here also changes the motif's placing.
    const std::string colour = c.Pick(0, 1) ? p.lightA : p.lightB;
    switch (c.Pick(0, 3)) {
    case 0: {
        const double x = c.Between(0, 256), y = c.Between(0, 160);
        for (int ring = 1; ring < 9; ++ring)
            c.Add(fmt::format(
                "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"3\" "
                "opacity=\"0.14\"/>",
                x, y, 26 * ring, colour));
        break;
    }
    case 1:
        // Stripes slant 120 to the right on their way down, so they begin at -128 to reach the
        // lower left corner too.
        for (int stripe = -4; stripe < 12; ++stripe)
            c.Add(fmt::format("<path d=\"M{},0 L{},256\" stroke=\"{}\" stroke-width=\"9\" opacity=\"0.12\"/>",
                              32 * stripe, 32 * stripe + 120, colour));
        break;
    case 2:
        // Odd rows shift by half a column, 16, which staggers the dots.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                c.Add(fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"3\" fill=\"{}\" opacity=\"0.25\"/>",
                                  16 + 32 * col + 16 * (row % 2), 12 + 24 * row, colour));
        break;
    default:
        for (int i = 0; i < 12; ++i)
            c.Add(Star(c.Between(8, 248), c.Between(8, 170), c.Between(4, 9), 2, 4, 0.4,
                       fmt::format("fill=\"{}\" opacity=\"0.5\"", colour)));
        break;
    }
}

void Equaliser(Canvas& c, const CoverArt::Palette& p) {
    for (int bar = 0; bar < 9; ++bar) {
        // Bars stand on a common line at 176. The white cap floats 10 above its bar: a height of
        // 100 puts the bar's top at 76 and the cap from 60 to 66.
        const double height = c.Between(40, 150);
        c.Add(
            fmt::format("<rect x=\"{}\" y=\"{:.1f}\" width=\"20\" height=\"{:.1f}\" rx=\"4\" fill=\"{}\" stroke=\"{}\" "
                        "stroke-width=\"3\"/>",
                        12 + 26 * bar, 176 - height, height, bar % 2 ? p.lightA : p.lightB, kInk));
        c.Add(fmt::format("<rect x=\"{}\" y=\"{:.1f}\" width=\"20\" height=\"6\" rx=\"2\" fill=\"#ffffff\"/>",
                          12 + 26 * bar, 160 - height));
    }
}

void Speaker(Canvas& c, const CoverArt::Palette& p) {
    const double x = c.Between(96, 160);
    c.Add(fmt::format("<rect x=\"{:.1f}\" y=\"14\" width=\"120\" height=\"160\" rx=\"14\" fill=\"{}\" stroke=\"{}\" "
                      "stroke-width=\"5\"/>",
                      x - 60, Mix(p.road, kInk, 0.75), p.lightA));
    // The upper cone is smaller than the lower one, and the centre cap scales with its cone at
    // 0.35 of the radius.
    for (const auto& [y, r] : {std::pair{60.0, 30.0}, std::pair{128.0, 40.0}}) {
        c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{}\" r=\"{}\" fill=\"{}\" stroke=\"{}\" stroke-width=\"4\"/>", x,
                          y, r, kInk, p.lightB));
        c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"{}\" r=\"{}\" fill=\"{}\"/>", x, y, r * 0.35, p.lightA));
    }
}

void Cocktail(Canvas& c, const CoverArt::Palette& p) {
    const double x = c.Between(96, 160);
    c.Add(fmt::format("<circle cx=\"{:.1f}\" cy=\"50\" r=\"14\" fill=\"{}\" stroke=\"{}\" stroke-width=\"4\"/>", x + 30,
                      p.lightB, kInk));
    // The bowl's point at y 104 is where the stem starts, so the two must move together.
    c.Add(Polygon({{x - 56, 30}, {x + 56, 30}, {x, 104}}, fmt::format("fill=\"{}\" stroke=\"{}\" stroke-width=\"5\" "
                                                                      "stroke-linejoin=\"round\"",
                                                                      p.lightA, kInk)));
    c.Add(fmt::format("<path d=\"M{0:.1f},104 V160 M{1:.1f},162 H{2:.1f}\" stroke=\"{3}\" stroke-width=\"8\" "
                      "stroke-linecap=\"round\"/>",
                      x, x - 34, x + 34, kInk));
    c.Add(fmt::format("<path d=\"M{:.1f},20 L{:.1f},70\" stroke=\"{}\" stroke-width=\"5\" stroke-linecap=\"round\"/>",
                      x - 40, x - 8, "#ffffff"));
}

void BigStar(Canvas& c, const CoverArt::Palette& p) {
    const double x = c.Between(96, 160), y = c.Between(80, 100);
    // The pale twelve-pointed burst goes under the star and shares its centre; with no turn, both
    // have a tip pointing straight up.
    c.Add(Star(x, y, 110, 16, 12, 0, fmt::format("fill=\"{}\" opacity=\"0.3\"", p.lightB)));
    c.Add(Star(x, y, 64, 26, 5, 0,
               fmt::format("fill=\"{}\" stroke=\"{}\" stroke-width=\"6\" stroke-linejoin=\"round\"", p.lightA, kInk)));
}

// Each style has its motifs; a song draws the one of its place among the style's songs, so the
// songs of a style wear different ones.
void Motif(Canvas& c, const std::string& style, const CoverArt::Palette& p) {
    using Draw = void (*)(Canvas&, const CoverArt::Palette&);
    // Wraps round when a style has more songs than motifs: with three, variant 3 draws the first
    // again. The variant must not be negative, as the remainder is used as an offset into the
    // list.
    auto pick = [&](std::initializer_list<Draw> motifs) {
        (*(motifs.begin() + c.Variant() % static_cast<int>(motifs.size())))(c, p);
    };
    if (style == "pop") return pick({Sunburst, Heart, MusicNotes});
    if (style == "funk") return pick({DiscoBall, BigStar, Equaliser, Sunburst});
    if (style == "chiptune") return PixelArt(c, p);
    if (style == "synthwave") return pick({StripedSun, PalmAndSun, Equaliser});
    if (style == "rock") return pick({LightningBolt, Flame, Speaker, Heart, Equaliser});
    if (style == "lounge") return pick({MoonAndStars, MusicNotes, Cocktail, Speaker, BigStar});
    if (style == "epic") return pick({CrystalPeaks, Sword, BigStar});
    if (style == "rainbow") return RainbowArcs(c, p);
    // A style not named above, including an empty one, gets the lane arrows, so a new style has a
    // cover before it has motifs.
    return LaneArrows(c, p);
}

// The title in as few lines as fit (at most two), each as large as fits kTitleWidth.
void Title(Canvas& c, const std::string& title, const TitleType& type) {
    std::vector<std::string> lines = {title};
    // Scales the largest size down by how far the title overshoots: a width of 456 at size 44
    // gives 22. This relies on width growing in proportion to size.
    double size = std::min(kTitleLargest, kTitleLargest * kTitleWidth / type.Width(title, kTitleLargest));
    // Breaks the title only when one line would fall below 30.8, and only at a space; a single
    // long word stays on one line.
    if (size < kTitleSmallest * 1.4 && title.find(' ') != std::string::npos) {
        // Two lines, broken at the space that balances them best.
        size_t best = std::string::npos;
        double widest = 1e9;
        for (size_t at = title.find(' '); at != std::string::npos; at = title.find(' ', at + 1)) {
            // Measured at size 1, so the wider half can be divided straight into kTitleWidth
            // below: a widest half of 8 gives a size of 28.5. The space at the break belongs to
            // neither line.
            const double w = std::max(type.Width(title.substr(0, at), 1), type.Width(title.substr(at + 1), 1));
            if (w < widest) widest = w, best = at;
        }
        lines = {title.substr(0, best), title.substr(best + 1)};
        size = std::min(kTitleLargest * 0.8, kTitleWidth / widest);
    }
    size = std::max(size, kTitleSmallest);
    const double lineHeight = size * 1.05;
    // The band grows upwards from the fixed bottom: two lines at size 30 take 63, so with the
    // margin of 10 it starts at 165, while one line at 44 starts at about 182.
    const double bandTop = kTitleBottom - lineHeight * static_cast<double>(lines.size()) - 10;
    c.Add(fmt::format(
        "<rect x=\"6\" y=\"{:.1f}\" width=\"244\" height=\"{:.1f}\" rx=\"14\" fill=\"{}\" opacity=\"0.72\"/>", bandTop,
        kSize - 6 - bandTop, kInk));
    for (size_t i = 0; i < lines.size(); ++i) {
        const double baseline = kTitleBottom - lineHeight * static_cast<double>(lines.size() - 1 - i) - size * 0.12;
        const double x = (kSize - type.Width(lines[i], size)) / 2;
        const std::string path = type.Path(lines[i], size, x, baseline);
        // The outline goes first: its stroke is centred on the contour, and the white fill added
        // next covers the inner half, leaving a rim of 2.5 with the letters at full weight.
        c.Add(fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"5\" stroke-linejoin=\"round\"/>",
                          path, kInk));
        c.Add(fmt::format("<path d=\"{}\" fill=\"#ffffff\"/>", path));
    }
}

} // namespace

// Takes the look of the named mod when it is listed, otherwise the default. A listed look that
// lacks a colour yields nullopt; it is not filled in from the default.
std::optional<CoverArt::Palette> CoverArt::Palette::FromLooks(const nlohmann::json& looks, const std::string& nameMod) {
    const nlohmann::json* look = nullptr;
    if (!nameMod.empty() && looks.contains("mods") && looks["mods"].is_object() && looks["mods"].contains(nameMod))
        look = &looks["mods"][nameMod];
    else if (looks.contains("default"))
        look = &looks["default"];
    if (!look || !look->is_object()) return std::nullopt;
    // Accepts a plain string or an array. For an array the index must exist; for a string the
    // index is ignored, so "lights" given as one string makes both lights the same. The result is
    // cut to seven characters, which drops an alpha pair.
    auto colour = [&](const char* key, size_t index = 0) -> std::optional<std::string> {
        const nlohmann::json* value = look->contains(key) ? &(*look)[key] : nullptr;
        if (value && value->is_array()) value = value->size() > index ? &(*value)[index] : nullptr;
        if (!value || !value->is_string() || !ParseHex(value->get<std::string>())) return std::nullopt;
        return value->get<std::string>().substr(0, 7);
    };
    const auto sky = colour("sky"), a = colour("lights", 0), b = colour("lights", 1), road = colour("road");
    if (!sky || !a || !b || !road) return std::nullopt;
    return Palette{*sky, *a, *b, *road};
}

std::string CoverArt::Svg(const SongSource& song, int variant, const Palette& pack, const TitleType& type) {
    Canvas c(song.seed, variant);
    // The pack's two lights, in the song's own order.
    Palette palette = pack;
    // Swapped on the copy and before anything is painted, so background, texture, motif and frame
    // agree on which light is first.
    if (c.Pick(0, 1)) std::swap(palette.lightA, palette.lightB);
    c.Defs(fmt::format("<linearGradient id=\"back\" x1=\"0%\" y1=\"0%\" x2=\"30%\" y2=\"100%\"><stop offset=\"0%\" "
                       "stop-color=\"{}\"/><stop offset=\"100%\" stop-color=\"{}\"/></linearGradient>",
                       Mix(palette.sky, palette.lightB, 0.25), Mix(palette.sky, kInk, 0.5)));
    c.Add(fmt::format("<rect x=\"0\" y=\"0\" width=\"{0}\" height=\"{0}\" rx=\"20\" fill=\"url(#back)\"/>", kSize));
    Texture(c, palette);
    Motif(c, song.style, palette);
    Title(c, song.nameSong, type);
    // Painted last to lie over shapes that run to the edge. The inset of 3 is half the stroke, so
    // the frame's outer side falls exactly on the border.
    c.Add(fmt::format(
        "<rect x=\"3\" y=\"3\" width=\"{0}\" height=\"{0}\" rx=\"18\" fill=\"none\" stroke=\"{1}\" stroke-width=\"6\"/>",
        kSize - 6, palette.lightA));
    return c.Text();
}

std::filesystem::path CoverArt::CoverPath(const std::filesystem::path& generatedDir, const std::string& nameJson) {
    return generatedDir / "Resources" / "Covers" / (nameJson + ".svg");
}

std::string CoverArt::CoverResource(const std::string& nameJson) { return "Covers/" + nameJson; }

} // namespace content
