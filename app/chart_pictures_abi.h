#pragma once
// What the window module offers the batch mode: the three charts of a run drawn offscreen as PNG
// files, exactly as the window draws them. Plain C types, because the program finds the function
// by name in the module it loads only when pictures are asked for.
#include <cstddef>

extern "C" {

// The points one chart received, in the order the run added them.
struct NpcalcChartPoints {
  const double* xy;   // x0, y0, x1, y1, ...
  std::size_t count;  // number of points
};

// Receives the PNG file of chart 1, 2 or 3.
typedef void (*NpcalcPictureSink)(void* context, int chartNumber, const char* bytes, std::size_t size);

// Draws Chart1 (n), Chart2 (p) and Chart3 (EF) at scale times 385 × 345 pixels on the offscreen
// platform (no display needed) and hands each PNG file to sink. Returns 0, or 1 when a picture
// could not be made.
typedef int (*NpcalcDrawChartPictures)(const NpcalcChartPoints* charts, int scale, NpcalcPictureSink sink,
                                       void* context);
}

inline constexpr const char* kDrawChartPicturesSymbol = "npcalcDrawChartPictures";
