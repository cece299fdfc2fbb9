/*
 * Generates a synthetic CAM finishing program and can write it to a file. MakeCamProgram emits
 * header, raster passes over a random surface and footer into one text, noting where each line
 * ends, and finally cuts that text into views. The lines therefore depend on the program's text
 * staying in place and unchanged.
 */
#include "CamProgram.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace {

// A smooth surface z = f(x, y) of gentle mould-like slopes, above a flat floor.
class Surface {
public:
    explicit Surface(std::mt19937_64& random) {
        std::uniform_real_distribution<double> amplitude(0.8, 3.0), wavelength(25.0, 90.0), phase(0.0, 6.283);
        for (Term& t : terms_)
            t = {amplitude(random), 2 * std::numbers::pi / wavelength(random), 2 * std::numbers::pi / wavelength(random),
                 phase(random), phase(random)};
    }

    double Z(double x, double y) const {
        // Three terms with amplitudes up to 3 can move z by up to 9 around -12, that is from -21
        // to -3; the floor cuts off what falls below -17.5.
        double z = -12.0;
        for (const Term& t : terms_) z += t.a * std::sin(t.kx * x + t.px) * std::cos(t.ky * y + t.py);
        return std::max(z, -17.5);
    }

private:
    struct Term {
        double a, kx, ky, px, py;
    };
    std::array<Term, 3> terms_{};
};

// An address word with three decimals: "X12.345", "Y-6.789", "J0.050"; never a negative zero.
void AppendWord(std::string& line, char letter, double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    std::string_view number(digits, static_cast<std::size_t>(result.ptr - digits));
    // A value such as -0.0004 rounds to "-0.000", so the sign is dropped after formatting.
    if (number == "-0.000") number.remove_prefix(1);
    line += letter;
    line += number;
}

}  // namespace

// Every random choice draws from the one seeded generator, so adding or reordering a draw changes
// everything generated after it.
CamProgram MakeCamProgram(std::size_t lineCount, std::uint64_t seed, CamHeader order) {
    // Seven header and three footer lines leave at least six for the raster.
    lineCount = std::max<std::size_t>(lineCount, 16);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const Surface surface(random);

    CamProgram program;
    program.text.reserve(lineCount * 25);
    std::vector<std::size_t> ends;
    ends.reserve(lineCount);
    // Notes offsets instead of views, because the text may be reallocated while it grows.
    auto emit = [&](std::string_view ascii) {
        for (const char c : ascii) program.text.push_back(static_cast<char16_t>(c));
        ends.push_back(program.text.size());
    };

    // With ZWithOffset the first Z appears in the G43 line.
    const char* const positioning = order == CamHeader::ZWithOffset ? "G00 X0 Y0" : "G00 X0 Y0 Z50.";
    for (const char* header : {"%", "O1234", "(T1 D=6. BALL)", "G90 G54 G17 G21", positioning, "G43Z50.H01",
                               "S12000M03"})
        emit(header);

    // Raster along X, stepping over in +Y; the footer's three lines are kept free.
    constexpr double HalfWidth = 60.0, Stepover = 0.1, MeanStep = 0.25;
    const std::size_t rasterEnd = lineCount - 3;
    double x = -HalfWidth, y = -HalfWidth;
    int direction = 1;
    int feed = 1200;
    bool needG01 = true, needFeed = true;
    std::string line;
    for (int pass = 1; ends.size() < rasterEnd; ++pass) {
        // Passes 1, 33, 65 and so on start with a comment line.
        if (pass % 32 == 1) {
            line.assign("(PASS ").append(std::to_string(pass)).append(")");
            emit(line);
        }

        // One pass: points a quarter millimetre apart on average, the surface plus a little noise.
        while (ends.size() < rasterEnd) {
            // Steps range from 0.125 to 0.375. One that would leave the raster is dropped and ends
            // the pass at the current x.
            const double next = x + direction * MeanStep * (0.5 + unit(random));
            if (next < -HalfWidth || next > HalfWidth) break;
            x = next;
            line.clear();
            if (needG01) line += "G01";
            AppendWord(line, 'X', x);
            AppendWord(line, 'Y', y);
            AppendWord(line, 'Z', surface.Z(x, y) + 0.004 * (unit(random) - 0.5));
            // About one line in 200 draws a feed, which may equal the old one; the F word is
            // written all the same.
            if (!needFeed && unit(random) < 0.005) {
                feed = std::array{1200, 1500, 1800, 2000}[random() % 4];
                needFeed = true;
            }
            if (needFeed) {
                line += 'F';
                line += std::to_string(feed);
                line += '.';
            }
            needG01 = needFeed = false;
            emit(line);
        }
        // The line budget can run out within a pass; a link line now would take a footer line's
        // place.
        if (ends.size() >= rasterEnd) break;

        // Link to the next pass: a half circle of diameter Stepover now and then, else a straight move.
        // Along +X a turn to +Y is counter-clockwise (G03), along -X clockwise (G02).
        y += Stepover;
        line.clear();
        const bool arc = unit(random) < 0.3;
        if (arc) line += direction > 0 ? "G03" : "G02";
        AppendWord(line, 'X', x);
        AppendWord(line, 'Y', y);
        AppendWord(line, 'Z', surface.Z(x, y));
        if (arc) {
            AppendWord(line, 'I', 0.0);
            AppendWord(line, 'J', Stepover / 2);
        }
        emit(line);
        // G02 or G03 stays in effect after an arc, so the next straight line must name G01 again.
        needG01 = arc;
        direction = -direction;
    }

    for (const char* footer : {"G91G28Z0.", "M30", "%"}) emit(footer);

    // The text holds no separators; each line starts where the previous one ended.
    std::size_t start = 0;
    program.lines.reserve(ends.size());
    for (const std::size_t end : ends) {
        program.lines.push_back(std::u16string_view(program.text).substr(start, end - start));
        start = end;
    }
    return program;
}

// Narrowing each unit to a char fits the ASCII text generated above.
bool WriteCamProgram(const CamProgram& program, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    constexpr std::size_t ChunkBytes = std::size_t{1} << 20;
    std::string chunk;
    chunk.reserve(ChunkBytes);
    bool written = true;
    for (const std::u16string_view line : program.lines) {
        for (const char16_t unit : line) chunk.push_back(static_cast<char>(unit));
        chunk += "\r\n";
        // Flushing 256 bytes early leaves room for the next line without growing the chunk.
        if (chunk.size() >= ChunkBytes - 256) {
            written = written && std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
            chunk.clear();
        }
    }
    written = written && std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
    // fclose comes first so that the file is closed even after a failed write; its own result
    // counts because buffered data may be written only then.
    return std::fclose(file) == 0 && written;
}
