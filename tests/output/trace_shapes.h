// What a paint's trace says a drawing must hold: its lines of non-zero length with their pen,
// and its pixels; shared by the tests of the vector devices, which read their documents back
// into the same shapes.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace trace_shapes {

struct Line {
  int x0, y0, x1, y1;
  int width;           // 0 and 1 both as 1
  std::string colour;  // #rrggbb
  bool operator==(const Line&) const = default;
};
struct Pixel {
  int x, y;
  std::string colour;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Line& l);
std::ostream& operator<<(std::ostream& o, const Pixel& p);

// From the trace: the lines of non-zero length with the pen selected, and the pixels; and
// the runs, lines one after the other of one colour and width with no other call between,
// and where each run begins in *lines.
void from_trace(const std::string& trace, std::vector<Line>* lines, std::vector<Pixel>* pixels,
                int* line_calls, int* runs, std::vector<size_t>* run_starts = nullptr);

// A coordinate of a drawing back in pixels: centre-run strokes are half a pixel in.
int unoffset(const std::string& v, int width);

// The samples' files, every examples/*.zo, in name order.
std::vector<std::string> sample_paths();

// Reads the sample at `path` and loads it through the one door; false if either fails.
bool load_sample(const std::string& path);

// Tests that paint the samples: the program reset before, the picture unloaded after.
class SamplePaintTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace trace_shapes
