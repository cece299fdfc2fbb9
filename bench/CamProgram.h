#pragma once
// A seeded stand-in for CAM output: an absolute (G90) 3D finishing program for a ball end
// mill, a zig-zag raster over a smooth free-form surface. Workload for the benchmarks only.
//
//   %  O1234  (T1 D=6. BALL)  G90 G54 G17 G21  G00 X0 Y0 Z50.  G43Z50.H01  S12000M03
//   G01X-59.761Y-60.000Z-12.871F1200.          first cut of a pass: G01 and a feed
//   X-59.522Y-60.000Z-12.866                   then modal moves naming X, Y and Z
//   ...
//   G03X59.907Y-59.900Z-13.413I0.000J0.050     some passes are linked by a half circle
//   (PASS 33)                                  a comment every few dozen passes
//   ...
//   G91G28Z0.  M30  %
//
// The same line count and seed always give the same program.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CamProgram {
    std::u16string text;                     // every line, one after the other, no line ends
    std::vector<std::u16string_view> lines;  // one view into text per line
};

// How the header reaches the first position known on all three axes.
enum class CamHeader {
    ZBeforeOffset,   // "G00 X0 Y0 Z50." then "G43Z50.H01": the block model benchmark's program
    ZWithOffset,     // "G00 X0 Y0" then "G43Z50.H01", the usual order of a post-processor: Z is
                     // first known with the tool length offset on, so a G91 conversion starts
                     // after it (the other order puts the offset change after the switch-over,
                     // which the converter refuses)
};

inline constexpr std::uint64_t DefaultCamSeed = 20240611;

// A program of exactly lineCount lines (at least 16). The header changes only the fifth line.
CamProgram MakeCamProgram(std::size_t lineCount, std::uint64_t seed = DefaultCamSeed,
                          CamHeader order = CamHeader::ZBeforeOffset);

// Writes program to the file at path as the converter meets it on disk: ASCII bytes (the
// generator writes nothing else), CR LF line ends. False when the file cannot be written.
bool WriteCamProgram(const CamProgram& program, const std::string& path);
