// Writes view/ChessBitmapData.cpp: the run-length tables of the 15 point and stone pictures.
//
//   build/tools/make-stones > view/ChessBitmapData.cpp && clang-format -i view/ChessBitmapData.cpp
//
// The test stone_tables_are_generated fails when the committed tables differ from what this writes.
//
// The point pictures follow the board's fixed pixel layout. The stones are lit from the upper
// left: a sphere shading sampled 4x4 per pixel inside the fixed disc outline, so they read as
// round at 21x21. The board colour 45296 and the line colour 0 are written as placeholders that
// the program replaces while decoding.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int Size = 21;
constexpr std::uint32_t Board = 45296;
constexpr std::uint32_t Line = 0;

using Picture = std::array<std::uint32_t, Size * Size>;

std::uint32_t Rgb(int r, int g, int b)
{
    auto clamp = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    return clamp(r) | (clamp(g) << 8) | (clamp(b) << 16);
}

std::uint32_t Grey(double v)
{
    const int g = int(std::lround(v));
    return Rgb(g, g, g);
}

// Disc outline: the first and last x of each row.
constexpr int DiscFrom[Size] = {7, 5, 4, 3, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 4, 5, 7};
constexpr int DiscTo[Size] = {13, 15, 16, 17, 18, 19, 19, 20, 20, 20, 20, 20, 20, 20, 19, 19, 18, 17, 16, 15, 13};

bool InDisc(int x, int y)
{
    return y >= 0 && y < Size && x >= DiscFrom[y] && x <= DiscTo[y];
}

Picture Filled(std::uint32_t colour)
{
    Picture p;
    p.fill(colour);
    return p;
}

void Set(Picture& p, int x, int y, std::uint32_t colour)
{
    p[y * Size + x] = colour;
}

void HLine(Picture& p, int y, int x0, int x1)
{
    for (int x = x0; x <= x1; ++x)
        Set(p, x, y, Line);
}

void VLine(Picture& p, int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        Set(p, x, y, Line);
}

// Slots 0..9: crossing, star point, four edges, four corners.
Picture PointPicture(int slot)
{
    Picture p = Filled(Board);
    switch (slot) {
    case 0:
        HLine(p, 10, 0, 20);
        VLine(p, 10, 0, 20);
        break;
    case 1:
        HLine(p, 10, 0, 20);
        VLine(p, 10, 0, 20);
        HLine(p, 8, 9, 11);
        HLine(p, 12, 9, 11);
        HLine(p, 9, 8, 12);
        HLine(p, 11, 8, 12);
        break;
    case 2:
        VLine(p, 10, 0, 20);
        HLine(p, 10, 0, 10);
        break;
    case 3:
        HLine(p, 10, 0, 20);
        VLine(p, 10, 0, 10);
        break;
    case 4:
        VLine(p, 10, 0, 20);
        HLine(p, 10, 10, 20);
        break;
    case 5:
        HLine(p, 10, 0, 20);
        VLine(p, 10, 10, 20);
        break;
    case 6:
        HLine(p, 10, 0, 10);
        VLine(p, 10, 0, 10);
        break;
    case 7:
        HLine(p, 10, 0, 10);
        VLine(p, 10, 10, 20);
        break;
    case 8:
        HLine(p, 10, 10, 20);
        VLine(p, 10, 0, 10);
        break;
    case 9:
        HLine(p, 10, 10, 20);
        VLine(p, 10, 10, 20);
        break;
    }
    return p;
}

struct Light {
    double Diffuse = 0;   // 0..1, Lambert term of the light from the upper left
    double Specular = 0;  // 0..1, Blinn highlight
    double Rim = 0;       // 0 in the middle, 1 at the outline
};

// The sphere's lighting at pixel (x, y), averaged over 4x4 samples.
Light LightAt(int x, int y, double shininess)
{
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double Lx = lx / ln, Ly = ly / ln, Lz = lz / ln;
    double hx = Lx, hy = Ly, hz = Lz + 1.0;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hn;
    hy /= hn;
    hz /= hn;

    Light sum;
    const double radius = 10.6;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = (x + (sx + 0.5) / 4.0 - 0.5 - 10.0) / radius;
            const double py = (y + (sy + 0.5) / 4.0 - 0.5 - 10.0) / radius;
            const double r2 = std::min(px * px + py * py, 0.995);
            const double nz = std::sqrt(1.0 - r2);
            const double nl = px * Lx + py * Ly + nz * Lz;
            const double nh = px * hx + py * hy + nz * hz;
            sum.Diffuse += std::max(0.0, nl);
            sum.Specular += std::pow(std::max(0.0, nh), shininess);
            sum.Rim += std::sqrt(r2);
        }
    sum.Diffuse /= 16;
    sum.Specular /= 16;
    sum.Rim /= 16;
    return sum;
}

// Style 1: shaded, photographic-looking stones filling the cell.
Picture Style1(bool black)
{
    Picture p = Filled(Board);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            if (!InDisc(x, y))
                continue;
            if (black) {
                const Light l = LightAt(x, y, 28);
                double v = 4 + 44 * std::pow(l.Diffuse, 2.2);
                v += 150 * l.Specular;
                Set(p, x, y, Grey(std::min(v, 170.0)));
            } else {
                const Light l = LightAt(x, y, 12);
                double v = 222 + 30 * std::pow(l.Diffuse, 1.7) + 10 * l.Specular;
                v -= 6 * std::pow(l.Rim, 8);  // a faint darkening at the outline
                Set(p, x, y, Grey(std::clamp(v, 224.0, 255.0)));
            }
        }
    return p;
}

// Style 0: flatter stones of a few tones with a wood-coloured shadow on the lower right.
Picture Style0(bool black)
{
    Picture p = Filled(Board);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            if (!InDisc(x, y))
                continue;
            const Light l = LightAt(x, y, 30);
            const bool lowerRightEdge = (!InDisc(x + 1, y) || !InDisc(x, y + 1)) && (x - 10) + (y - 10) > 2;
            if (black) {
                // A round highlight left of and above the centre, ringed by two lighter greys.
                const double spot = std::hypot(x - 6.5, y - 6.5);
                std::uint32_t c = Rgb(48, 48, 48);
                if (lowerRightEdge)
                    c = Rgb(0, 0, 0);
                else if (spot <= 1.6)
                    c = Rgb(128, 144, 160);
                else if (spot <= 2.9)
                    c = Rgb(128, 128, 128);
                else if (spot <= 4.6 || l.Diffuse > 0.9)
                    c = Rgb(96, 96, 96);
                Set(p, x, y, c);
            } else {
                std::uint32_t c = Rgb(240, 240, 240);
                if (lowerRightEdge || l.Diffuse < 0.42)
                    c = Rgb(224, 224, 208);
                Set(p, x, y, c);
            }
        }
    // The shadow: one pixel beyond the disc's right end on the lower rows, dark in the middle of
    // the crescent and lighter towards its ends.
    for (int y = 14; y < Size; ++y) {
        const int x = DiscTo[y] + 1;
        if (x >= Size)
            continue;
        const bool middle = y >= 15 && y <= 18;
        Set(p, x, y, middle ? Rgb(160, 32, 32) : Rgb(240, 128, 32));
    }
    return p;
}

std::vector<std::uint32_t> Encode(const Picture& p)
{
    std::vector<std::uint32_t> pairs;
    for (int i = 0; i < Size * Size;) {
        int j = i;
        while (j < Size * Size && p[j] == p[i])
            ++j;
        pairs.push_back(p[i]);
        pairs.push_back(std::uint32_t(j - i));
        i = j;
    }
    std::vector<std::uint32_t> entry{std::uint32_t(pairs.size())};
    entry.insert(entry.end(), pairs.begin(), pairs.end());
    return entry;
}

}  // namespace

int main()
{
    std::vector<std::uint32_t> data;
    std::vector<std::uint32_t> starts;
    for (int slot = 0; slot < 15; ++slot) {
        starts.push_back(std::uint32_t(data.size()));
        std::vector<std::uint32_t> entry;
        if (slot <= 9)
            entry = Encode(PointPicture(slot));
        else if (slot == 10 || slot == 11)
            entry = Encode(Style0(slot == 10));
        else if (slot == 12 || slot == 13)
            entry = Encode(Style1(slot == 12));
        else
            entry = {0};
        data.insert(data.end(), entry.begin(), entry.end());
    }

    std::printf("// Generated by tools/make-stones.cpp; regenerate rather than edit.\n");
    std::printf("// Per slot: a count N, then N / 2 (colour, run) pairs covering 21 x 21 pixels row by row.\n\n");
    std::printf("#include \"view/ChessBitmap.h\"\n\n");
    std::printf("const std::uint32_t SlotData[] = {");
    for (std::size_t i = 0; i < data.size(); ++i)
        std::printf("%s%u,", i % 12 == 0 ? "\n    " : " ", data[i]);
    std::printf("\n};\n\n");
    std::printf("const std::uint32_t SlotDataSize = %zu;\n\n", data.size());
    std::printf("const std::uint32_t SlotStart[TChessBitmap::SlotCount] = {");
    for (std::size_t i = 0; i < starts.size(); ++i)
        std::printf("%s%u", i ? ", " : "", starts[i]);
    std::printf("};\n");
    return 0;
}
