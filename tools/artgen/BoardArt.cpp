// The board's sample pictures: the grass tileset (ground, water, lava, acid, ice, forest, sand,
// mountains, building pads and the building sheet), the square marks and lines, the preview icons,
// numbers and arrows, fire, smoke and the other effect sheets, and the three mechs' and three
// enemies' frames. Flat shapes only; tiles are 56 x 50 diamonds on the board's 28 by 21 steps.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {
// Fully transparent, and used in two ways: as the colour that cuts holes in finished shapes, which
// depends on a fill replacing what is there rather than blending, and as the bank colour for tiles
// without banks, where Tile ignores it.
const Rgba kClear(0, 0, 0, 0);
const Rgba kInk(13, 15, 23);
const Rgba kWhite(255, 255, 255);

// Scales each colour channel to d tenths and leaves alpha alone. The product is taken before the
// division so that little is lost to rounding: the dirt (80, 70, 50) at 8 gives (64, 56, 40), and
// at 6 it gives (48, 42, 30). Keep d from 0 to 10, since a larger value brightens and can pass
// 255.
Rgba Darker(Rgba c, int d) { return Rgba(c.r * d / 10, c.g * d / 10, c.b * d / 10, c.a); }

// A tile diamond with its two side faces; banks darken the up-right and up-left top edges.
Canvas Tile(Rgba top, Rgba sides, bool bankUp, bool bankLeft, Rgba bank)
{
    // The top diamond takes rows 0 to 42 and the side faces hang 8 rows below its lower edges,
    // which makes the height of 50. The left face is kept at 8 tenths and the right one at 6, so
    // the light seems to come from the left.
    Canvas c(56, 50);
    c.FillPolygon({{0, 21}, {28, 42}, {28, 50}, {0, 29}}, Darker(sides, 8));
    c.FillPolygon({{28, 42}, {56, 21}, {56, 29}, {28, 50}}, Darker(sides, 6));
    c.FillPolygon({{28, 0}, {56, 21}, {28, 42}, {0, 21}}, top);
    // The banks come after the top, which would otherwise paint over them. Both strips share the
    // edge from (28, 0) to (28, 6), so a tile with both has no gap at its upper corner.
    if (bankUp)
        c.FillPolygon({{28, 0}, {56, 21}, {52, 24}, {28, 6}}, bank);
    if (bankLeft)
        c.FillPolygon({{28, 0}, {0, 21}, {4, 24}, {28, 6}}, bank);
    return c;
}

// Draws a flat diamond without side faces. The inset moves all four corners inward by the same
// number of pixels, so a large one also flattens the shape: 56 x 42 with inset 12 has half-axes of
// 16 and 9 instead of 28 and 21. It must stay below half the shorter side, or the corners cross
// over.
Canvas Diamond(int w, int h, Rgba fill, int inset = 0)
{
    Canvas c(w, h);
    // The casts are needed because a braced point with floating coordinates does not accept a
    // plain int variable; dividing by 2.0f also keeps the half pixel for odd sizes.
    c.FillPolygon({{w / 2.0f, static_cast<float>(inset)}, {static_cast<float>(w - inset), h / 2.0f},
                   {w / 2.0f, static_cast<float>(h - inset)}, {static_cast<float>(inset), h / 2.0f}},
                  fill);
    return c;
}

// Something standing on a tile, in a 56 x 70 picture whose lower 50 rows line up with a tile.
Canvas Mountain(int variant, bool broken)
{
    Canvas c(56, 70);
    const Rgba rock(120, 110, 95), shade(85, 78, 68), snow(235, 235, 240);
    // Higher variants are lower and lean further left: the summit is at (28, 8) for variant 0,
    // (25, 12) for 1 and (22, 16) for 2. The foot of the mountain is the same for each of them.
    float peak = 8.0f + variant * 4.0f;
    c.FillPolygon({{6, 44}, {28 - variant * 3.0f, peak}, {50, 44}, {28, 60}}, rock);
    // Shade and snow overlap the rock and reuse its summit point, so the three polygons must be
    // changed together or the peak comes apart.
    c.FillPolygon({{28 - variant * 3.0f, peak}, {50, 44}, {28, 60}, {30, 30}}, shade);
    c.FillPolygon({{28 - variant * 3.0f, peak}, {34, peak + 10}, {22, peak + 10}}, snow);
    if (broken) {
        c.Line(18, 30, 30, 46, 2, kInk);
        c.Line(30, 46, 26, 56, 2, kInk);
        // Cuts the summit off by filling it with the clear colour, so it has to follow the rock
        // and snow. The cut reaches 12 rows below the peak and the snow only 10, so a strip of
        // rock goes too. Even for variant 2 it ends at row 28, above the crack that starts at row
        // 30.
        c.FillPolygon({{28 - variant * 3.0f, peak}, {36, peak + 12}, {20, peak + 12}}, kClear);
    }
    return c;
}

// Draws the forest for one of two layers. With front false the picture holds all four trees; with
// front true it holds just the two nearer ones. Those two stand at the same spots in both
// pictures, so laying the front over the back doesn't shift them.
Canvas Trees(bool front)
{
    Canvas c(56, 70);
    const Rgba leaf(40, 100, 45), dark(25, 70, 30), trunk(90, 60, 30);
    struct T {
        float x, y, r;
        bool front;
    } trees[] = {{18, 34, 8, false}, {36, 32, 9, false}, {26, 46, 7, true}, {42, 48, 6, true}};
    for (const T& t : trees) {
        // Skips a tree only while the front layer is drawn. Testing t.front != front alone would
        // also drop the nearer trees from the back picture.
        if (t.front != front && front)
            continue;
        // Trunk first, then the crown over its upper part, then the dark patch on the crown; the
        // array lists the two farther trees first so that the nearer ones overlap them.
        c.FillRect(static_cast<int>(t.x) - 1, static_cast<int>(t.y), 3, 8, trunk);
        c.FillCircle(t.x, t.y - 2, t.r, leaf);
        c.FillCircle(t.x + 2, t.y, t.r / 2, dark);
    }
    return c;
}

// Only the front layer has anything in it: two low mounds near the lower corner of the tile. With
// front false the result is a blank picture of the same size.
Canvas Dunes(bool front)
{
    Canvas c(56, 70);
    if (front) {
        c.FillEllipse(20, 62, 10, 4, Rgba(200, 180, 120));
        c.FillEllipse(38, 60, 8, 3, Rgba(190, 170, 110));
    }
    return c;
}

// The building sheet: three columns (a lit building, a dark one, rubble), each a block 28 x 40.
Canvas BuildingSheet()
{
    Canvas c(84, 40);
    const Rgba lit(250, 230, 140), dark(70, 70, 80);
    for (int col = 0; col < 3; ++col) {
        // Left edge of the block: 0, 28 or 56. Every x below is an offset from it, and adding a
        // float such as 3.0f also keeps the braced points from being given an int variable.
        int x = col * 28;
        // Rubble is a low heap with no walls or windows, hence the early continue. CollapseSheet
        // ends on a heap with these same four corners, so moving one means moving the other.
        if (col == 2) {
            c.FillPolygon({{x + 3.0f, 32}, {x + 14.0f, 24}, {x + 25.0f, 32}, {x + 14.0f, 39}}, Rgba(110, 100, 90));
            c.FillRect(x + 8, 28, 5, 4, Rgba(80, 74, 66));
            continue;
        }
        // Left wall, right wall and roof, meeting at (x + 14, 19). CollapseSheet repeats these
        // points and colours for its first frame, so a change here has to be made there too or the
        // building jumps when it starts to fall.
        c.FillPolygon({{x + 2.0f, 12}, {x + 14.0f, 19}, {x + 14.0f, 39}, {x + 2.0f, 32}}, Rgba(150, 150, 160));
        c.FillPolygon({{x + 14.0f, 19}, {x + 26.0f, 12}, {x + 26.0f, 32}, {x + 14.0f, 39}}, Rgba(110, 110, 122));
        c.FillPolygon({{x + 14.0f, 5}, {x + 26.0f, 12}, {x + 14.0f, 19}, {x + 2.0f, 12}}, Rgba(90, 100, 130));
        // Three rows of windows, at 20, 25 and 30, one on each wall. Their colour is the only
        // difference between columns 0 and 1.
        for (int i = 0; i < 3; ++i) {
            c.FillRect(x + 5, 20 + i * 5, 3, 3, col == 0 ? lit : dark);
            c.FillRect(x + 19, 20 + i * 5, 3, 3, col == 0 ? lit : dark);
        }
    }
    return c;
}

// The 5 x 7 glyph of a digit, one string a row.
const char* const* DigitGlyph(int d)
{
    // Static, so the returned row pointers stay valid after the call.
    static const char* const glyphs[10][7] = {
        {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
        {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
        {"01110", "10001", "00001", "00110", "01000", "10000", "11111"},
        {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
        {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
        {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
        {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
        {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
        {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
        {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}};
    // d must be 0 to 9; there is no range check, and anything else reads outside the table.
    return glyphs[d];
}

// A number of one or two digits, each dot 2 pixels, white (the drawing tints it), outlined: the
// preview and attack-order numbers (the attack order counts up to 18 steps).
Canvas Digit(int n)
{
    // n must not be negative: a minus sign would become index -3 in the glyph table. Larger
    // numbers simply add digits and widen the picture.
    const std::string digits = std::to_string(n);
    // Each digit takes 12 pixels, 10 for its five dots and 2 of gap, after a left margin of 2. So
    // 7 is 14 wide and 18 is 26 wide, with its digits starting at 2 and 14. The height is seven
    // dots of 2 plus a margin of 2 above and below.
    Canvas c(2 + 12 * static_cast<int>(digits.size()), 18);
    for (size_t i = 0; i < digits.size(); ++i) {
        const char* const* glyph = DigitGlyph(digits[i] - '0');
        const int left = 2 + 12 * static_cast<int>(i);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (glyph[y][x] == '1')
                    c.FillRect(left + x * 2, 2 + y * 2, 2, 2, kWhite);
    }
    // The outline goes on last, when the dots are in place to be traced, and the 2-pixel margins
    // leave it room on each side.
    c.OutlineShape(kInk);
    return c;
}

// A 5 x 7 letter A to H in the digits' style: the grid option's row labels.
Canvas RowLetter(char letter)
{
    static const char* const glyphs[8][7] = {
        {"01110", "10001", "10001", "11111", "10001", "10001", "10001"},
        {"11110", "10001", "10001", "11110", "10001", "10001", "11110"},
        {"01110", "10001", "10000", "10000", "10000", "10001", "01110"},
        {"11110", "10001", "10001", "10001", "10001", "10001", "11110"},
        {"11111", "10000", "10000", "11110", "10000", "10000", "11111"},
        {"11111", "10000", "10000", "11110", "10000", "10000", "10000"},
        {"01110", "10001", "10000", "10111", "10001", "10001", "01111"},
        {"10001", "10001", "10001", "11111", "10001", "10001", "10001"}};
    // The letter must be a capital from A to H, giving 0 to 7; nothing checks this before the
    // table is read.
    const int i = letter - 'A';
    // The same 14 x 18 as a one-digit number from Digit, with the same margins and dot size, so
    // row and column labels match. A change to one belongs in the other.
    Canvas c(14, 18);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (glyphs[i][y][x] == '1')
                c.FillRect(2 + x * 2, 2 + y * 2, 2, 2, kWhite);
    c.OutlineShape(kInk);
    return c;
}

// A round status icon with a symbol; "miss" versions are crossed out.
Canvas StatusIcon(Rgba fill, int symbol, bool miss)
{
    Canvas c(22, 22);
    // A dark disc with a smaller coloured one on top leaves a ring 1.5 pixels wide. The symbol
    // follows, so it covers the fill and never the other way round.
    c.FillCircle(10.5f, 10.5f, 10.0f, kInk);
    c.FillCircle(10.5f, 10.5f, 8.5f, fill);
    switch (symbol) {
    case 0:  // skull-ish cross
        c.Line(6, 6, 15, 15, 2, kInk);
        c.Line(15, 6, 6, 15, 2, kInk);
        break;
    case 1:  // flame
        c.FillPolygon({{10.5f, 4}, {15, 12}, {10.5f, 17}, {6, 12}}, Rgba(250, 220, 90));
        break;
    case 2:  // plus
        c.FillRect(9, 5, 3, 11, kWhite);
        c.FillRect(5, 9, 11, 3, kWhite);
        break;
    case 3:  // shield
        c.FillPolygon({{10.5f, 4}, {16, 7}, {14, 14}, {10.5f, 17}, {7, 14}, {5, 7}}, kWhite);
        break;
    case 4:  // drops
        c.FillCircle(8, 9, 3, Rgba(200, 250, 120));
        c.FillCircle(13, 13, 3, Rgba(200, 250, 120));
        break;
    case 5:  // snowflake
        c.Line(10, 4, 10, 17, 2, kWhite);
        c.Line(4, 10, 17, 10, 2, kWhite);
        c.Line(6, 6, 15, 15, 1, kWhite);
        break;
    case 6: {  // two arrows, dark on a white disc (the deployment's swap mark, tinted by the board)
        // Picks an arrow colour that shows against the disc. All three channels must be over 200,
        // so plain white gets dark arrows, while (200, 160, 240) fails on red and green and gets
        // white ones.
        const bool light = fill.r > 200 && fill.g > 200 && fill.b > 200;
        const Rgba arrows = light ? kInk : kWhite;
        c.FillPolygon({{4, 8}, {10, 4}, {10, 12}}, arrows);
        c.FillPolygon({{17, 13}, {11, 9}, {11, 17}}, arrows);
        break;
    }
    // Any number without a case of its own ends here; the icon table in AddBoardArt uses 7 for
    // this on purpose-free entries such as smoke and emerge.
    default:  // a dot
        c.FillCircle(10.5f, 10.5f, 3.0f, kWhite);
        break;
    }
    // Drawn last so that the red stroke crosses the symbol as well as the disc.
    if (miss)
        c.Line(3, 18, 18, 3, 2, Rgba(230, 40, 40));
    return c;
}

// A push arrow along one board direction, drawn from the space's centre to its edge.
Canvas PushArrow(int dir, Rgba fill)
{
    Canvas c(56, 42);
    // Direction vectors on screen: up = up-right, right = down-right, down = down-left, left = up-left.
    const float dx[4] = {1, 1, -1, -1}, dy[4] = {-0.75f, 0.75f, 0.75f, -0.75f};
    float cx = 28, cy = 21;
    // The step (1, 0.75) has the slope of the tile edges, 21 down for 28 across. For dir 1 the tip
    // lands at (28 + 22, 21 + 16.5) = (50, 37.5). dir must be 0 to 3, in the order up, right,
    // down, left.
    float ex = cx + dx[dir] * 22, ey = cy + dy[dir] * 22;
    // The shaft stops 6 steps before the tip and the head's base lies 8 steps before it, so they
    // overlap by 2 and leave no gap, while the blunt end of the shaft stays inside the head.
    c.Line(cx, cy, ex - dx[dir] * 6, ey - dy[dir] * 6, 4, fill);
    // The direction turned by a right angle, used to spread the head's base to both sides. For dir
    // 1 it is (-0.75, 1), which puts the base corners at (37.5, 37.5) and (46.5, 25.5).
    float px = -dy[dir], py = dx[dir];
    c.FillPolygon({{ex, ey}, {ex - dx[dir] * 8 + px * 6, ey - dy[dir] * 8 + py * 6},
                   {ex - dx[dir] * 8 - px * 6, ey - dy[dir] * 8 - py * 6}},
                  fill);
    // Outlining once, after shaft and head are both there, traces the joined arrow instead of
    // leaving a dark line between the parts.
    c.OutlineShape(kInk);
    return c;
}

// A move-arrow piece: white band segments from the centre towards the given sides.
Canvas MovePiece(int a, int b, bool head)
{
    Canvas c(56, 42);
    const float dx[4] = {1, 1, -1, -1}, dy[4] = {-0.75f, 0.75f, 0.75f, -0.75f};
    // a and b are sides from 0 to 3, in PushArrow's order, and -1 means no arm there. Without a
    // head their order doesn't matter. An arm runs 20 steps from the centre, so side 1 ends at
    // (48, 36).
    for (int dir : {a, b}) {
        if (dir < 0)
            continue;
        c.Line(28, 21, 28 + dx[dir] * 20, 21 + dy[dir] * 20, 4, kWhite);
    }
    // For a = 0, the path coming from the up side, to is 2. The head's base is centred on (20, 27)
    // and its tip is at (14, 31.5), the middle of the tile's down-left edge.
    if (head && a >= 0) {
        // The head points away from the side the path came from.
        int to = (a + 2) % 4;
        float ex = 28 + dx[to] * 8, ey = 21 + dy[to] * 8;
        c.FillPolygon({{ex + dx[to] * 6, ey + dy[to] * 6}, {ex - dy[to] * 7, ey + dx[to] * 7},
                       {ex + dy[to] * 7, ey - dx[to] * 7}},
                      kWhite);
    }
    // Only a start cap has no first side but has a second one; the dot rounds off the end of its
    // single arm at the centre.
    if (!head && a < 0 && b >= 0)
        c.FillCircle(28, 21, 4, kWhite);
    return c;
}

// An animation sheet of n frames of w x h, each drawn by the frame function.
template <typename F>
Canvas Sheet(int n, int w, int h, F frame)
{
    // Frames stand side by side, frame i in columns i * w to i * w + w - 1. The function is called
    // once per frame, in order, with i from 0 to n - 1.
    Canvas c(w * n, h);
    for (int i = 0; i < n; ++i) {
        Canvas f = frame(i);
        // The loops stop at the smaller of the frame's size and its slot. A picture that is too
        // large is cropped instead of spilling into its neighbour, and one that is too small
        // leaves the rest of the slot untouched.
        for (int y = 0; y < h && y < f.Height(); ++y)
            for (int x = 0; x < w && x < f.Width(); ++x)
                c.Set(i * w + x, y, f.Get(x, y));
    }
    return c;
}

// One tower of the building sheet sinking into its own dust, frame by frame, until only the rubble
// of the sheet's third column is left: six frames the size of one sheet column.
Canvas CollapseSheet()
{
    return Sheet(6, 28, 40, [](int i) {
        Canvas c(28, 40);
        const Rgba dust(150, 140, 125, 200), rubble(110, 100, 90);
        // The tower is in frames 0 to 3, sunk by 0, 7, 14 and 21 pixels. Only the roof and the
        // tops of the walls move; the bottom corners stay put, so the walls shorten until almost
        // nothing but the roof is left in frame 3.
        if (i < 4) {
            float d = i * 7.0f;  // how far the tower has sunk
            c.FillPolygon({{2, 12 + d}, {14, 19 + d}, {14, 39}, {2, 32}}, Rgba(150, 150, 160));
            c.FillPolygon({{14, 19 + d}, {26, 12 + d}, {26, 32}, {14, 39}}, Rgba(110, 110, 122));
            c.FillPolygon({{14, 5 + d}, {26, 12 + d}, {14, 19 + d}, {2, 12 + d}}, Rgba(90, 100, 130));
        }
        // The heap appears while the tower is still sinking and is drawn over it, so frames 2 and
        // 3 show both and the change to bare rubble isn't abrupt.
        if (i >= 2)
            c.FillPolygon({{3, 32}, {14, 24}, {25, 32}, {14, 39}}, rubble);
        // The dust rises with the fall and thins out at the end.
        float r = 3.0f + static_cast<float>(std::min(i, 3)) * 2.0f;
        // The puffs grow with radius 3, 5, 7, then stay at 9. Alpha holds at 200 through frame 3
        // and falls to 140 and 80 in the last two.
        Rgba cloud = dust;
        cloud.a = static_cast<uint8_t>(i < 4 ? 200 : 200 - (i - 3) * 60);
        c.FillEllipse(6, 34, r, r * 0.6f, cloud);
        c.FillEllipse(22, 34, r, r * 0.6f, cloud);
        // A third puff climbs 2 pixels a frame, from row 28 in frame 1 to row 22 in frame 4, and
        // is gone from the last frame so that it doesn't hide the rubble.
        if (i >= 1 && i <= 4)
            c.FillEllipse(14, 30.0f - i * 2.0f, r * 0.8f, r * 0.5f, cloud);
        return c;
    });
}

// One frame of a tile's fire, for the layer behind or in front. The feet stay on row 42 while the
// upper points swing 2 pixels right on even frames and left on odd ones, which reads as flicker.
Canvas Flame(int i, Rgba outer, Rgba inner, bool front)
{
    Canvas c(36, 44);
    float sway = (i % 2 == 0 ? 2.0f : -2.0f);
    // The back flame's tip goes through rows 6, 7, 8 and 6 over four frames. The front one stays
    // at row 20, level with its shoulder, so it is a low flame that leaves the upper part of the
    // picture open.
    float top = front ? 20.0f : 6.0f + (i % 3);
    c.FillPolygon({{6, 42}, {10 + sway, 20}, {18 + sway, top}, {26 + sway, 22}, {30, 42}}, outer);
    c.FillPolygon({{12, 42}, {16 + sway, 28}, {18 + sway, top + 12}, {22 + sway, 30}, {24, 42}}, inner);
    return c;
}

// One frame of smoke for the back or front layer. Each puff drifts one pixel per frame, so over a
// four-frame sheet it strays 3 pixels at most and the jump back to the start is small. The outline
// sheet calls this too, so its rim follows any change made here.
Canvas Smoke(int i, bool front)
{
    Canvas c(56, 50);
    Rgba a(150, 150, 160, 200), b(185, 185, 195, 200);
    float d = static_cast<float>(i);
    if (front) {
        c.FillCircle(14 + d, 38, 9, a);
        c.FillCircle(40 - d, 36, 10, b);
    } else {
        c.FillCircle(20 + d, 20, 11, b);
        c.FillCircle(36 - d, 22, 12, a);
        c.FillCircle(28, 12 - d, 9, b);
    }
    return c;
}

// One frame of a mech in the base palette; frame moves the body a pixel for an idle bob.
Canvas MechFrame(int kind, int frame, int state)
{
    // The colours come from this palette alone, by index, and entries 0 to 6 are used, so it needs
    // at least seven.
    const std::vector<Rgba>& p = BasePalette();
    Canvas c(48, 56);
    // Either 0 or 1, so two frames make the whole loop. Legs, feet and the body's lower edge
    // ignore it; the upper edge and the fittings drop by a pixel, which looks like the body
    // settling on its legs.
    int bob = frame % 2;
    c.FillRect(14, 36, 7, 16, p[2]);
    c.FillRect(27, 36, 7, 16, p[2]);
    c.FillRect(12, 50, 10, 4, p[4]);
    c.FillRect(26, 50, 10, 4, p[4]);
    c.FillPolygon({{10.0f, 16.0f + bob}, {38.0f, 16.0f + bob}, {40.0f, 38.0f}, {8.0f, 38.0f}}, p[0]);
    c.FillRect(12, 18 + bob, 24, 6, p[1]);
    // The strip across the body takes another palette entry in the broken state, 4 in place of 6.
    c.FillRect(18, 26 + bob, 12, 4, state == 1 ? p[4] : p[6]);
    // The kind chooses the weapon: 0 has an arm and fist on each side, 1 a barrel sticking out to
    // the right and a plain left arm, and any other value a block on top with two openings.
    // AddBoardArt's list of mech names follows this order.
    if (kind == 0) {
        c.FillRect(2, 18 + bob, 7, 14, p[2]);
        c.FillRect(39, 18 + bob, 7, 14, p[2]);
        c.FillRect(1, 30 + bob, 9, 8, p[3]);
        c.FillRect(38, 30 + bob, 9, 8, p[3]);
    } else if (kind == 1) {
        c.FillRect(36, 20 + bob, 12, 5, p[4]);
        c.FillRect(3, 20 + bob, 6, 12, p[2]);
    } else {
        c.FillRect(14, 6 + bob, 20, 10, p[2]);
        c.FillRect(16, 8 + bob, 4, 4, p[5]);
        c.FillRect(28, 8 + bob, 4, 4, p[5]);
    }
    // Damage and water are cut out of the finished figure, so both steps have to stay after all
    // the drawing. They can't combine, as state holds one value.
    if (state == 1) {  // broken: torn plates
        c.Line(12, 20, 30, 34, 2, p[4]);
        c.FillRect(30, 16, 8, 6, kClear);
    }
    // Rows 40 to 55 are cleared. The body ends at row 38, so just a short stump of the legs shows
    // above the water.
    if (state == 2)  // in water: the legs are under the surface
        c.FillRect(0, 40, 48, 16, kClear);
    return c;
}

// One frame of an enemy: a shelled body, legs, and for the flier wings that beat.
Canvas EnemyFrame(int kind, int frame, int state)
{
    // Shell and belly colours by kind; kind has to be 0, 1 or 2, since both arrays are read
    // without a check.
    const Rgba shells[3] = {Rgba(120, 60, 140), Rgba(70, 140, 60), Rgba(200, 160, 40)};
    const Rgba bellies[3] = {Rgba(200, 150, 90), Rgba(220, 210, 120), Rgba(60, 40, 20)};
    Canvas c(48, 48);
    float rise = 0;
    // Written for six frames: the body starts 24 pixels low and climbs 4 a frame, to 4 pixels low
    // in frame 5, one step short of the idle height. A longer sheet would lift it above that
    // height.
    if (state == 1)  // emerging: climbing out of the ground
        rise = 24.0f - frame * 4.0f;
    // The body loses 1.5 pixels of half-height a frame while its centre sinks by half as much. By
    // frame 5 the squash is 7.5, the centre is at row 31.75 and the shell's half-height is 2.5.
    float squash = state == 2 ? frame * 1.5f : 0.0f;  // dying: flattening
    float y = 28 + rise + squash / 2;
    // Wings belong to kind 2 only and go on before the shell, which covers their inner ends. They
    // drop 4 pixels on odd frames.
    if (kind == 2) {
        float beat = frame % 2 ? 4.0f : 0.0f;
        c.FillEllipse(12, y - 12 + beat, 10, 5, Rgba(200, 220, 230, 180));
        c.FillEllipse(36, y - 12 + beat, 10, 5, Rgba(200, 220, 230, 180));
    }
    // The lower limits of 2 and 1 keep a thin body visible however far the squash goes. The
    // six-frame death sheet doesn't reach them, ending at 2.5 and 1.25.
    c.FillEllipse(24, y, 15, std::max(2.0f, 10 - squash), shells[kind]);
    c.FillEllipse(24, y + 4, 9, std::max(1.0f, 5 - squash / 2), bellies[kind]);
    if (kind != 2)
        for (int i = 0; i < 3; ++i) {
            // Neighbouring legs step in opposite directions and swap on the next frame, and the
            // two rows are mirrored, so the walk repeats every two frames.
            float step = (frame + i) % 2 ? 1.0f : -1.0f;
            c.Line(12 + i * 8, y + 7, 8 + i * 8 + step, y + 13, 2, kInk);
            c.Line(20 + i * 8, y + 7, 24 + i * 8 - step, y + 13, 2, kInk);
        }
    c.FillCircle(34, y - 4, 2, Rgba(255, 80, 40));
    if (kind == 1)
        c.FillCircle(38, y - 8, 3, Rgba(160, 230, 70));
    // Row 44 acts as ground level while climbing out. In frame 0 the body's centre is at row 52
    // and its top at 42, so two rows of shell show; the clearing must follow all the drawing to
    // hide legs and belly as well.
    if (state == 1)
        c.FillRect(0, 44, 48, 4, kClear);
    return c;
}
}  // namespace

// Appends one recipe, a name and a drawing function, for each board picture. Nothing is drawn here
// and whatever r already holds is kept.
void AddBoardArt(std::vector<ArtRecipe>& r)
{
    // The drawing functions are stored in r and can run after this function has returned, so they
    // must capture loop counters and colours by value; a reference to a local would dangle.
    // Capturing r by reference is fine in add itself, which is only called from here.
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    const std::string t = "combat/tiles_grass/";
    const Rgba grass(110, 150, 80), dirt(80, 70, 50), water(60, 110, 170), bank(150, 130, 90);
    add(t + "ground_0.png", [=] { return Tile(grass, dirt, false, false, kClear); });
    add(t + "ground_1.png", [=] { return Tile(Rgba(150, 150, 140), dirt, false, false, kClear); });
    // Water by its liquid edges: 0 both up and left are water, 1 up only, 2 left only, 3 neither.
    for (int i = 0; i < 4; ++i) {
        // A bank is drawn on each side that isn't liquid: i = 1 has liquid up, so only the left
        // bank shows, i = 2 only the upper one, and i = 3 both. Acid uses the same rule below with
        // other colours.
        add(t + "water_" + std::to_string(i) + ".png", [=] {
            return Tile(water, Rgba(40, 70, 110), i == 2 || i == 3, i == 1 || i == 3, bank);
        });
        add(t + "acid_" + std::to_string(i) + ".png", [=] {
            return Tile(Rgba(90, 170, 60), Rgba(50, 100, 40), i == 2 || i == 3, i == 1 || i == 3, bank);
        });
    }
    // Only the glints, on a clear ground, so the sheet can lie over a water tile. One slides right
    // 2 pixels a frame and the other left by 1.
    add(t + "water_anim.png", [] {
        return Sheet(4, 56, 50, [](int i) {
            Canvas c(56, 50);
            c.Line(14.0f + i * 2, 20, 24.0f + i * 2, 20, 1, Rgba(150, 200, 240, 200));
            c.Line(30.0f - i, 26, 42.0f - i, 26, 1, Rgba(150, 200, 240, 200));
            return c;
        });
    });
    add(t + "lava_0.png", [] { return Tile(Rgba(230, 90, 30), Rgba(120, 40, 20), false, false, kClear); });
    const Rgba ice(200, 230, 245, 170);
    // Ice has no side faces and an alpha of 170, so what is beneath it shows through.
    add(t + "ice_1.png", [=] { return Diamond(56, 42, ice, 1); });
    add(t + "ice_2.png", [=] { return Diamond(56, 42, Rgba(185, 220, 240, 170), 1); });
    for (const char* n : {"ice_1_crack.png", "ice_2_crack.png"})
        add(t + n, [=] {
            Canvas c = Diamond(56, 42, ice, 1);
            c.Line(14, 18, 30, 26, 1, kInk);
            c.Line(30, 26, 40, 20, 1, kInk);
            return c;
        });
    add(t + "forest_0.png", [] { return Trees(false); });
    add(t + "forest_0_front.png", [] { return Trees(true); });
    add(t + "sand_0.png", [] { return Tile(Rgba(220, 200, 140), Rgba(170, 150, 100), false, false, kClear); });
    add(t + "sand_1.png", [] { return Tile(Rgba(212, 192, 132), Rgba(170, 150, 100), false, false, kClear); });
    add(t + "sand_0_front.png", [] { return Dunes(true); });
    add(t + "sand_1_front.png", [] { return Dunes(true); });
    add(t + "mountain_0.png", [] { return Mountain(0, false); });
    add(t + "mountain_1.png", [] { return Mountain(1, false); });
    add(t + "mountain_2.png", [] { return Mountain(2, false); });
    add(t + "mountain_0_broken.png", [] { return Mountain(0, true); });
    add(t + "mountain_1_brokenpng.png", [] { return Mountain(1, true); });
    add(t + "mountain_2_brokenpng.png", [] { return Mountain(2, true); });
    // The heap sinks to nothing: k counts 13 down to 1, taking the tip from row 21 to row 57 while
    // the foot stays at row 60. The 13 in k and the sheet's frame count belong together.
    add(t + "mountain_explode.png", [] {
        return Sheet(13, 56, 70, [](int i) {
            Canvas c(56, 70);
            int k = 13 - i;
            c.FillPolygon({{8, 60}, {28, 60.0f - k * 3}, {48, 60}, {28, 66}}, Rgba(120, 110, 95));
            return c;
        });
    });
    // The pads differ only in shade: the red and green of the top go 130, 120, 110 with blue fixed
    // at 130.
    for (int m = 1; m <= 3; ++m)
        add(t + "building_" + std::to_string(m) + "_tile.png",
            [=] { return Tile(Rgba(140 - m * 10, 140 - m * 10, 130), dirt, false, false, kClear); });
    add(t + "building_sheet.png", [] { return BuildingSheet(); });
    add(t + "building_collapse.png", [] { return CollapseSheet(); });
    // Frame i has i + 1 cracks, so they add up from one to four. The tile's colours are the same
    // numbers as grass and dirt above and must follow them, or the ground changes colour as it
    // starts to crack.
    add(t + "shatter_0.png", [] {
        return Sheet(4, 56, 50, [](int i) {
            Canvas c = Tile(Rgba(110, 150, 80), Rgba(80, 70, 50), false, false, kClear);
            for (int k = 0; k <= i; ++k)
                c.Line(10.0f + k * 9, 12, 20.0f + k * 7, 34, 2, kInk);
            return c;
        });
    });

    // Marks on the ground.
    add("combat/square.png", [] { return Diamond(56, 42, kWhite, 2); });
    // The second diamond serves as a stencil: wherever it has any alpha, the first is cleared,
    // leaving a ring between insets 2 and 12.
    add("combat/square_hole.png", [] {
        Canvas c = Diamond(56, 42, kWhite, 2);
        Canvas hole = Diamond(56, 42, kWhite, 12);
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 56; ++x)
                if (hole.Get(x, y).a)
                    c.Set(x, y, kClear);
        return c;
    });
    // The same diamond as the stencil above, so this picture fills the hole of square_hole
    // exactly.
    add("combat/square_small.png", [] { return Diamond(56, 42, kWhite, 12); });
    // The plain ground under the developer console's animation previews.
    add("combat/square_plain.png", [] { return Diamond(56, 42, kWhite, 0); });
    // A space's outline: its up side, its left side, or all four (a selected space). Sand spaces
    // have their own names for the same lines.
    auto upSide = [] {
        // One pixel larger each way than the 56 x 42 space, because the lines end on column 56 and
        // row 42, which a canvas of the space's own size doesn't have.
        Canvas c(57, 43);
        c.Line(28, 0, 56, 21, 2, kWhite);
        return c;
    };
    auto leftSide = [] {
        Canvas c(57, 43);
        c.Line(28, 0, 0, 21, 2, kWhite);
        return c;
    };
    // Repeats the lines of upSide and leftSide at the same coordinates and adds the two lower
    // sides, so a full outline lies exactly over the partial ones.
    auto outline = [] {
        Canvas c(57, 43);
        c.Line(28, 0, 56, 21, 2, kWhite);
        c.Line(28, 0, 0, 21, 2, kWhite);
        c.Line(0, 21, 28, 42, 2, kWhite);
        c.Line(28, 42, 56, 21, 2, kWhite);
        return c;
    };
    for (const char* p : {"0", "1"}) {
        add(std::string("combat/square_sand_") + p + ".png", [] { return Diamond(56, 42, kWhite, 2); });
        add(std::string("combat/square_hole_sand_") + p + ".png", [] { return Diamond(56, 42, kWhite, 6); });
        // The lambda itself is passed, not its result, so several names can share one drawing and
        // each recipe still makes its own canvas.
        add(std::string("combat/square_line_sand_") + p + ".png", outline);
        add(std::string("combat/square_line_sand_") + p + "_u.png", upSide);
        add(std::string("combat/square_line_sand_") + p + "_l.png", leftSide);
    }
    add("combat/square_line_u.png", upSide);
    add("combat/square_line_l.png", leftSide);
    add("combat/square_line.png", outline);
    // A selected space's highlight in two halves, the back sides (up, left) and the front sides
    // (down, right), brightening and fading over four frames.
    auto selectedHalf = [](bool front) {
        return Sheet(4, 57, 43, [front](int i) {
            Canvas c(57, 43);
            Rgba glow = kWhite;
            // Alpha runs 120, 165, 210, 165, and the loop then returns to 120 without a jump. Both
            // halves use this one formula, so they pulse together as long as they show the same
            // frame.
            glow.a = static_cast<uint8_t>(120 + 45 * (i < 3 ? i : 1));
            if (front) {
                c.Line(0, 21, 28, 42, 3, glow);
                c.Line(28, 42, 56, 21, 3, glow);
            } else {
                c.Line(28, 0, 56, 21, 3, glow);
                c.Line(28, 0, 0, 21, 3, glow);
            }
            return c;
        });
    };
    // selectedHalf is a local, so the stored function takes its own copy.
    add("combat/selected_back.png", [selectedHalf] { return selectedHalf(false); });
    add("combat/selected_front.png", [selectedHalf] { return selectedHalf(true); });
    add("combat/square_fadeaway.png", [] { return Diamond(56, 42, Rgba(0, 0, 0, 60), 0); });
    // The same stencil method as square_hole, with insets 4 and 8, which leaves a narrow band.
    add("combat/push_box.png", [] {
        Canvas c = Diamond(56, 42, kWhite, 4);
        Canvas inner = Diamond(56, 42, kWhite, 8);
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 56; ++x)
                if (inner.Get(x, y).a)
                    c.Set(x, y, kClear);
        return c;
    });
    // The controller's and touch's mark round the selected unit's space: the space's four corners,
    // each a short bracket along its two sides (white, the board tints it).
    add("combat/joy_box.png", [] {
        Canvas c(57, 43);
        // Corners in order round the space: top, right, bottom, left. The order matters, because
        // the loop finds a corner's two neighbours by stepping 1 and 3 places on.
        const float cx[4] = {28, 56, 28, 0};
        const float cy[4] = {0, 21, 42, 21};
        for (int i = 0; i < 4; ++i)
            for (int n : {1, 3}) {
                const int j = (i + n) % 4;
                // Each bracket arm covers 30 percent of its side, leaving the middle 40 percent
                // open. From the top corner (28, 0) towards the right one (56, 21) it ends at
                // (36.4, 6.3).
                c.Line(cx[i], cy[i], cx[i] + (cx[j] - cx[i]) * 0.3f, cy[i] + (cy[j] - cy[i]) * 0.3f, 3, kWhite);
            }
        return c;
    });
    add("combat/groundcrack.png", [] {
        Canvas c(56, 42);
        c.Line(16, 16, 28, 24, 2, kInk);
        c.Line(28, 24, 40, 18, 2, kInk);
        c.Line(28, 24, 26, 34, 1, kInk);
        return c;
    });
    add("combat/spike_back.png", [] {
        Canvas c(56, 42);
        for (int i = 0; i < 4; ++i)
            c.FillPolygon({{12.0f + i * 9, 22}, {16.0f + i * 9, 8}, {20.0f + i * 9, 22}}, Rgba(170, 170, 180));
        return c;
    });
    // Three spikes, set 4 pixels to the right of the back row and 12 lower, so their tips at 20,
    // 29 and 38 fall between the back tips at 16, 25, 34 and 43.
    add("combat/spike_front.png", [] {
        Canvas c(56, 42);
        for (int i = 0; i < 3; ++i)
            c.FillPolygon({{16.0f + i * 9, 34}, {20.0f + i * 9, 20}, {24.0f + i * 9, 34}}, Rgba(200, 200, 210));
        return c;
    });
    const Rgba shield(90, 170, 240, 110), shieldEdge(160, 210, 250, 200);
    // All three names get the same pair of pictures. The front ellipse has the back one's outline
    // but an alpha of 60 against 110, so it veils less; the bright stroke is on the front alone.
    for (const char* n : {"shield", "shield2", "shieldhq"}) {
        add(std::string("combat/") + n + "_back.png", [=] {
            Canvas c(56, 60);
            c.FillEllipse(28, 34, 26, 24, shield);
            return c;
        });
        add(std::string("combat/") + n + "_front.png", [=] {
            Canvas c(56, 60);
            c.FillEllipse(28, 34, 26, 24, Rgba(90, 170, 240, 60));
            c.Line(8, 30, 20, 14, 2, shieldEdge);
            return c;
        });
    }
    add("combat/iceblock.png", [] {
        Canvas c(56, 60);
        c.FillPolygon({{8, 30}, {28, 12}, {48, 30}, {48, 48}, {28, 58}, {8, 48}}, Rgba(190, 230, 250, 150));
        c.Line(14, 30, 28, 20, 2, Rgba(240, 250, 255, 220));
        return c;
    });
    // Eight spaces each way at steps of 28 by 21 make a board of 448 x 336, so this diamond
    // reaches 8 pixels past it on every side. The final one differs only in being darker.
    add("combat/map_shadow.png", [] { return Diamond(464, 352, Rgba(0, 0, 0, 90), 0); });
    add("combat/map_shadow_final.png", [] { return Diamond(464, 352, Rgba(0, 0, 0, 120), 0); });
    // The ending's stencil: the board shows only where this picture is clear. The sample's ending
    // shows its whole island: only the picture's four corners, where no space of the diamond lies,
    // are masked.
    add("main_menus/map_stencil.png", [] {
        Canvas c(512, 400);
        const Rgba mask(255, 255, 255);
        // Each masked corner is 40 wide and 30 high, so its slanted edge has the same 3 to 4 slope
        // as the board's edges and runs parallel to them.
        c.FillPolygon({{0, 0}, {40, 0}, {0, 30}}, mask);
        c.FillPolygon({{512, 0}, {472, 0}, {512, 30}}, mask);
        c.FillPolygon({{0, 400}, {40, 400}, {0, 370}}, mask);
        c.FillPolygon({{512, 400}, {472, 400}, {512, 370}}, mask);
        return c;
    });
    add("combat/pod/crashed_pod.png", [] {
        Canvas c(30, 30);
        c.FillEllipse(15, 18, 11, 9, Rgba(200, 200, 215));
        c.FillEllipse(15, 16, 5, 4, Rgba(90, 200, 240));
        c.OutlineShape(kInk);
        return c;
    });
    add("combat/pod/crashed_pod_empty.png", [] {
        Canvas c(30, 30);
        c.FillEllipse(15, 18, 11, 9, Rgba(120, 120, 130));
        c.OutlineShape(kInk);
        return c;
    });
    // The buried device's glint, by what it lies under: ice or water, a mountain, rubble.
    for (const char* under : {"water", "mountain", "rubble"})
        add(std::string("combat/pod/secret_") + under + ".png", [] {
            Canvas c(16, 12);
            c.FillEllipse(8, 6, 6, 4, Rgba(240, 120, 220, 200));
            c.FillEllipse(8, 5, 2, 1.5f, Rgba(255, 230, 250));
            return c;
        });
    add("combat/pod/crashed_pod_wyr.png", [] {
        Canvas c(30, 30);
        c.FillEllipse(15, 18, 11, 9, Rgba(200, 200, 215));
        c.FillEllipse(15, 16, 5, 4, Rgba(240, 120, 220));
        c.OutlineShape(kInk);
        return c;
    });

    // Preview numbers, icons and arrows.
    for (int d = 0; d <= 18; ++d)
        add("combat/icons/damage_" + std::to_string(d) + ".png", [d] { return Digit(d); });
    // The grid option's coordinates along the board's last row (1 to 8) and column (A to H).
    for (int d = 1; d <= 8; ++d)
        add("ui/overlay/overlay_" + std::to_string(d) + ".png", [d] { return Digit(d); });
    // The text must begin as a std::string: adding a char to a bare literal would move the pointer
    // instead of appending the letter.
    for (char letter = 'A'; letter <= 'H'; ++letter)
        add(std::string("ui/overlay/overlay_") + letter + ".png", [letter] { return RowLetter(letter); });
    add("combat/icons/damage_shield.png", [] { return StatusIcon(Rgba(90, 170, 240), 3, false); });
    add("combat/icons/damage_ice.png", [] { return StatusIcon(Rgba(160, 210, 240), 5, false); });
    add("combat/icons/damage_armor.png", [] { return StatusIcon(Rgba(150, 150, 160), 3, false); });
    add("combat/icons/damage_acid.png", [] { return StatusIcon(Rgba(120, 200, 40), 4, false); });
    // One row per icon, with the file name and StatusIcon's three arguments. The symbol is a case
    // number there, and 7 has no case, so those icons carry the plain dot.
    struct IconSpec {
        const char* name;
        Rgba fill;
        int symbol;
        bool miss;
    } icons[] = {
        {"icon_kill_glow", Rgba(200, 40, 40), 0, false},     {"icon_fire_glow", Rgba(240, 110, 30), 1, false},
        {"icon_fire_miss", Rgba(240, 110, 30), 1, true},     {"icon_smoke_glow", Rgba(150, 150, 160), 7, false},
        {"icon_shield_glow", Rgba(90, 170, 240), 3, false},  {"icon_shield_miss", Rgba(90, 170, 240), 3, true},
        {"icon_heal_glow", Rgba(60, 200, 90), 2, false},     {"icon_acid_glow", Rgba(120, 200, 40), 4, false},
        {"icon_frozen_glow", Rgba(160, 210, 240), 5, false}, {"icon_frozen_miss", Rgba(160, 210, 240), 5, true},
        {"icon_injured_glow", Rgba(220, 120, 60), 0, false}, {"icon_swap_glow", Rgba(200, 160, 240), 6, false},
        {"icon_swap_off_glow", Rgba(120, 110, 130), 6, true}, {"icon_crack_glow_off", Rgba(140, 120, 100), 7, true},
        {"icon_emerge_glow", Rgba(200, 60, 40), 7, false},   {"icon_emerge_cb_glow", Rgba(240, 110, 225), 7, false},
        {"icon_boss_glow", Rgba(240, 200, 60), 7, false},    {"icon_purple_glow", Rgba(140, 60, 200), 7, false},
        {"icon_armor", Rgba(150, 150, 160), 3, false},       {"icon_gridpower_glow", kWhite, 7, false},
    };
    // i is a reference, but capturing it by value copies the whole row, which is needed because
    // the table is a local. The name inside points to a literal and stays valid.
    for (const IconSpec& i : icons)
        add(std::string("combat/icons/") + i.name + ".png", [i] { return StatusIcon(i.fill, i.symbol, i.miss); });
    add("combat/icons/icon_gridpower_glow_inner.png", [] {
        Canvas c(22, 22);
        c.FillCircle(10.5f, 10.5f, 6.0f, kWhite);
        return c;
    });
    // A dark disc with its middle cleared leaves a ring 1.5 pixels wide, the same rim that
    // StatusIcon puts round its fill.
    add("combat/icons/icon_gridpower_glow_ol.png", [] {
        Canvas c(22, 22);
        c.FillCircle(10.5f, 10.5f, 10.0f, kInk);
        c.FillCircle(10.5f, 10.5f, 8.5f, kClear);
        return c;
    });
    add("combat/icons/people.png", [] {
        Canvas c(26, 18);
        c.FillCircle(7, 5, 3, kWhite);
        c.FillRect(4, 9, 7, 8, kWhite);
        c.FillCircle(18, 5, 3, kWhite);
        c.FillRect(15, 9, 7, 8, kWhite);
        c.OutlineShape(kInk);
        return c;
    });
    // The order has to match the direction vectors in PushArrow, since the same index picks both
    // the file name and the arrow.
    const char* dirNames[4] = {"_up.png", "_right.png", "_down.png", "_left.png"};
    struct ArrowSpec {
        const char* part;
        Rgba fill;
    } arrows[] = {{"", Rgba(250, 250, 250)},
                  {"_off", Rgba(150, 150, 150)},
                  {"_hit", Rgba(250, 90, 60)},
                  {"_guard", Rgba(90, 170, 240)}};
    // Sixteen pictures: four colours by four directions. Both a and d are copied, as neither
    // outlives the loop.
    for (const ArrowSpec& a : arrows)
        for (int d = 0; d < 4; ++d)
            add(std::string("combat/arrow") + a.part + dirNames[d], [a, d] { return PushArrow(d, a.fill); });
    for (int d = 0; d < 4; ++d)
        add("combat/projectile_arrow_" + std::to_string(d) + ".png", [d] { return PushArrow(d, kWhite); });
    for (int n = 0; n < 8; ++n)
        add("combat/melee_" + std::to_string(n) + ".png", [n] {
            Canvas c(56, 42);
            // The first four are the board's directions in PushArrow's order, and the next four
            // point straight up, right, down and left on the screen.
            const float dx[8] = {1, 1, -1, -1, 0, 1, 0, -1}, dy[8] = {-0.75f, 0.75f, 0.75f, -0.75f, -1, 0, 1, 0};
            // The reach is 24 across and 18 up or down, so that the end dot of radius 3 still
            // fits: n = 5 ends at (52, 21) and n = 6 at (28, 39) in a picture of 56 x 42.
            c.Line(28, 21, 28 + dx[n] * 24, 21 + dy[n] * 18, 3, kWhite);
            c.FillCircle(28 + dx[n] * 24, 21 + dy[n] * 18, 3, kWhite);
            return c;
        });
    add("combat/artillery_dot.png", [] {
        Canvas c(6, 6);
        c.FillCircle(2.5f, 2.5f, 2.5f, kWhite);
        return c;
    });
    for (const char* n : {"up", "down"})
        add(std::string("combat/artillery_icon_") + n + ".png", [n] {
            Canvas c(16, 16);
            // Compares the text; n == "up" would compare two addresses. Holding just the pointer
            // is enough, because it refers to a string literal.
            bool up = std::string(n) == "up";
            c.FillPolygon({{8, up ? 1.0f : 15.0f}, {15, up ? 12.0f : 4.0f}, {1, up ? 12.0f : 4.0f}}, kWhite);
            return c;
        });
    // Move arrows: the straight pieces, the four turns, the start caps and the heads.
    add("combat/icons/movearrow_du.png", [] { return MovePiece(0, 2, false); });
    // The numbers are MovePiece's sides: 0 up, 1 right, 2 down, 3 left. A straight piece joins two
    // opposite sides and a corner joins two adjacent ones.
    add("combat/icons/movearrow_lr.png", [] { return MovePiece(1, 3, false); });
    add("combat/icons/movearrow_corner1.png", [] { return MovePiece(2, 1, false); });
    add("combat/icons/movearrow_corner2.png", [] { return MovePiece(0, 3, false); });
    add("combat/icons/movearrow_corner3.png", [] { return MovePiece(0, 1, false); });
    add("combat/icons/movearrow_corner4.png", [] { return MovePiece(2, 3, false); });
    const char* letters[4] = {"d", "l", "u", "r"};  // the piece's letter for UP, RIGHT, DOWN, LEFT
    for (int d = 0; d < 4; ++d) {
        // The cap has no first side, which gives it the dot and one arm towards d. The head has
        // its arm towards d and points the opposite way, so for d = 0 the arm goes up and the head
        // points down, matching its letter.
        add(std::string("combat/icons/movearrow_cap_") + letters[d] + ".png", [d] { return MovePiece(-1, d, false); });
        add(std::string("combat/icons/movearrow_") + letters[d] + ".png", [d] { return MovePiece(d, -1, true); });
    }
    add("combat/turn_icon_1.png", [] {
        Canvas c(12, 12);
        c.FillCircle(5.5f, 5.5f, 5.0f, kWhite);
        c.OutlineShape(kInk);
        return c;
    });
    add("combat/turn_icon_2.png", [] {
        Canvas c(12, 12);
        c.FillPolygon({{1, 10}, {6, 1}, {11, 10}}, kWhite);
        return c;
    });
    add("combat/deployment_x.png", [] {
        Canvas c(30, 30);
        c.Line(4, 4, 26, 26, 4, kWhite);
        c.Line(26, 4, 4, 26, 4, kWhite);
        return c;
    });
    add("combat/deployment_arrow.png", [] {
        Canvas c(30, 30);
        c.FillPolygon({{15, 28}, {3, 12}, {10, 12}, {10, 2}, {20, 2}, {20, 12}, {27, 12}}, kWhite);
        return c;
    });
    add("combat/deployment_swap.png", [] { return StatusIcon(kWhite, 6, false); });

    // Effect sheets.
    add("effects/fire_back.png", [] {
        // The four fire sheets share Flame's shapes. The pair ending in _cb changes the colours
        // only, and in both pairs the front layer's outer flame is slightly transparent at alpha
        // 220.
        return Sheet(4, 36, 44, [](int i) { return Flame(i, Rgba(230, 90, 30), Rgba(250, 200, 60), false); });
    });
    add("effects/fire_front.png", [] {
        return Sheet(4, 36, 44, [](int i) { return Flame(i, Rgba(240, 120, 40, 220), Rgba(250, 230, 90), true); });
    });
    add("effects/fire_back_cb.png", [] {
        return Sheet(4, 36, 44, [](int i) { return Flame(i, Rgba(160, 60, 200), Rgba(240, 200, 250), false); });
    });
    add("effects/fire_front_cb.png", [] {
        return Sheet(4, 36, 44, [](int i) { return Flame(i, Rgba(170, 70, 210, 220), Rgba(240, 210, 250), true); });
    });
    add("effects/smoke_back.png", [] { return Sheet(4, 56, 50, [](int i) { return Smoke(i, false); }); });
    add("effects/smoke_front.png", [] { return Sheet(4, 56, 50, [](int i) { return Smoke(i, true); }); });
    // The rim of the back puffs alone, frame for frame.
    add("effects/smoke_outline.png", [] {
        return Sheet(4, 56, 50, [](int i) {
            // The rim is found in three steps: make a solid white silhouette of the puffs, outline
            // it, then erase every pixel the puffs cover. Only the added outline is left.
            Canvas puffs = Smoke(i, false);
            Canvas rim(56, 50);
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 56; ++x)
                    rim.Set(x, y, puffs.Get(x, y).a ? kWhite : kClear);
            rim.OutlineShape(kWhite);
            // This has to follow OutlineShape; erasing first would leave nothing to outline.
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 56; ++x)
                    if (puffs.Get(x, y).a)
                        rim.Set(x, y, kClear);
            return rim;
        });
    });
    add("effects/unit_fire.png", [] {
        return Sheet(4, 14, 18, [](int i) {
            Canvas c(14, 18);
            c.FillPolygon({{2, 17}, {7, 2.0f + i}, {12, 17}}, Rgba(240, 120, 30));
            c.FillPolygon({{5, 17}, {7, 8.0f + i}, {9, 17}}, Rgba(250, 220, 90));
            return c;
        });
    });
    // The drop falls 2 pixels a frame, from row 4 to row 10, and its lower part runs off the
    // picture in the last frame.
    add("effects/unit_acid.png", [] {
        return Sheet(4, 10, 12, [](int i) {
            Canvas c(10, 12);
            c.FillCircle(5, 4.0f + i * 2, 3, Rgba(130, 220, 50));
            return c;
        });
    });
    add("effects/acid_tile.png", [] {
        return Sheet(4, 56, 42, [](int i) {
            Canvas c(56, 42);
            c.FillCircle(20.0f + i, 20, 3, Rgba(160, 240, 80, 200));
            c.FillCircle(36.0f - i, 24, 2, Rgba(160, 240, 80, 200));
            return c;
        });
    });
    for (int v = 0; v < 4; ++v)
        add("effects/acid_pool" + std::to_string(v) + ".png", [v] {
            Canvas c(56, 42);
            // The four pools are one ellipse shifted sideways, with centres at 25, 27, 29 and 31.
            c.FillEllipse(28.0f + v * 2 - 3, 21, 16, 9, Rgba(120, 200, 40, 180));
            return c;
        });
    // The diamond shrinks towards the centre, its inset going 2, 4, 6, 8.
    add("effects/queued_shot.png", [] {
        return Sheet(4, 56, 42, [](int i) { return Diamond(56, 42, Rgba(255, 255, 255, 120), 2 + i * 2); });
    });
    add("effects/waterfall.png", [] {
        return Sheet(4, 56, 60, [](int i) {
            Canvas c(56, 60);
            c.FillRect(4, 20, 48, 40, Rgba(60, 110, 170, 200));
            // Four streaks slide down 5 pixels a frame, from rows 20 to 30 in the first to 35 to
            // 45 in the last, so they stay inside the water, which starts at row 20.
            for (int k = 0; k < 4; ++k)
                c.Line(10.0f + k * 12, 20.0f + i * 5, 10.0f + k * 12, 30.0f + i * 5, 1, Rgba(180, 220, 250));
            return c;
        });
    });
    add("effects/emerge.png", [] {
        return Sheet(4, 56, 42, [](int i) {
            Canvas c(56, 42);
            // Dividing by 2.0f keeps the halves, so the height grows 6, 6.5, 7, 7.5; integer
            // division would make it grow only every other frame.
            c.FillEllipse(28, 24, 10.0f + i, 6.0f + i / 2.0f, Rgba(90, 60, 40));
            return c;
        });
    });
    add("effects/explo_small.png", [] {
        return Sheet(6, 48, 48, [](int i) {
            Canvas c(48, 48);
            // The blast grows from radius 4 to 21.5, inside the 24 available, while green drops
            // from 180 to 80 and alpha from 230 to 80: it reddens and thins but is still visible
            // in the last frame.
            c.FillCircle(24, 24, 4.0f + i * 3.5f, Rgba(250, 180 - i * 20, 60, 230 - i * 30));
            return c;
        });
    });
    add("effects/poweron_back.png", [] { return Diamond(56, 42, Rgba(255, 255, 255, 120), 4); });
    add("effects/poweron_front.png", [] { return Diamond(56, 42, Rgba(255, 255, 255, 80), 10); });

    // The units' frames: idle (and active) loops, broken and in-water pictures, emerging and dying.
    const char* mechs[3] = {"mech_punch", "mech_tank", "mech_artillery"};
    // k is both the index of the name and the kind given to MechFrame, so the list above must keep
    // that function's order. The idle sheet has two frames because the bob repeats after two; the
    // broken and water pictures are single stills.
    for (int k = 0; k < 3; ++k) {
        std::string base = std::string("units/player/") + mechs[k];
        add(base + "_a.png", [k] { return Sheet(2, 48, 56, [k](int i) { return MechFrame(k, i, 0); }); });
        add(base + "_broken.png", [k] { return MechFrame(k, 0, 1); });
        add(base + "_w.png", [k] { return MechFrame(k, 0, 2); });
    }
    const char* enemies[3] = {"scuttler", "spitter", "gnatwing"};
    // k also selects the colours and features in EnemyFrame. Idle uses four frames of a motion
    // that repeats every two, so it loops smoothly.
    for (int k = 0; k < 3; ++k) {
        std::string base = std::string("units/aliens/") + enemies[k];
        add(base + ".png", [k] { return Sheet(4, 48, 48, [k](int i) { return EnemyFrame(k, i, 0); }); });
        // Six frames are what the climb in EnemyFrame is measured for, 24 pixels at 4 a frame;
        // changing the count here means changing the rate there.
        add(base + "_emerge.png", [k] { return Sheet(6, 48, 48, [k](int i) { return EnemyFrame(k, i, 1); }); });
        add(base + "_death.png", [k] { return Sheet(6, 48, 48, [k](int i) { return EnemyFrame(k, i, 2); }); });
    }
}

}  // namespace artgen
