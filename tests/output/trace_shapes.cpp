// The trace's shapes (trace_shapes.h).
#include "output/trace_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "offscreen/offscreen.h"
#include "shell/radez.h"

namespace trace_shapes {

// Turns a paint trace back into lines and pixels that a test can compare with what a drawing
// holds. One pass over the words separated by white space carries the pen width, the colour and
// the current point from one operation to the next, so a line starts wherever the last M or L
// ended. Coordinates read from a document come back through unoffset. The sample files are listed
// in sorted order and loaded through offscreen, and the fixture resets the program before a test
// and unloads the picture after it.
std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << l.x0 << "," << l.y0 << "-" << l.x1 << "," << l.y1 << " w" << l.width << " "
           << l.colour;
}
std::ostream& operator<<(std::ostream& o, const Pixel& p) {
  return o << p.x << "," << p.y << " " << p.colour;
}

void from_trace(const std::string& trace, std::vector<Line>* lines, std::vector<Pixel>* pixels,
                int* line_calls, int* runs, std::vector<size_t>* run_starts) {
  std::istringstream in(trace);
  int x = 0, y = 0, width = 1;
  std::string colour = "#000000";
  bool in_run = false;
  *line_calls = *runs = 0;
  for (std::string op; in >> op;) {
    // P and L are left out here: a P ends the run only if it changes the pen, and an L may extend
    // it.
    if (op != "P" && op != "L") in_run = false;
    if (op == "P") {
      std::string c;
      int w;
      in >> w >> c;
      // Compared before the new pen is stored. Width 0 counts as 1, so P 0 after P 1 in the same
      // colour keeps the run going.
      if (std::max(w, 1) != width || "#" + c != colour) in_run = false;
      width = std::max(w, 1);
      colour = "#" + c;
    } else if (op == "B") {
      std::string c;
      in >> c;
    } else if (op == "R") {
      int l, t, r, b;
      in >> l >> t >> r >> b;
    } else if (op == "M") {
      in >> x >> y;
    } else if (op == "L") {
      int x1, y1;
      in >> x1 >> y1;
      ++*line_calls;
      // An L to the current point counts in *line_calls but adds no line and neither starts nor
      // ends a run.
      if (x1 != x || y1 != y) {
        lines->push_back({x, y, x1, y1, width, colour});
        if (!in_run) {
          ++*runs;
          if (run_starts) run_starts->push_back(lines->size() - 1);
        }
        in_run = true;
      }
      x = x1, y = y1;
    } else if (op == "S") {
      Pixel p;
      std::string c;
      in >> p.x >> p.y >> c;
      p.colour = "#" + c;
      pixels->push_back(p);
    } else {
      ADD_FAILURE() << "unknown trace line " << op;
      // The number of operands of an unknown operation is not known, so the words after it could
      // not be told apart.
      return;
    }
  }
}

int unoffset(const std::string& v, int width) {
  // For width 3, "10.5" gives 10; for width 2, "10" gives 10.
  const double d = std::stod(v) - (width % 2 ? 0.5 : 0.0);
  const int i = int(d);
  EXPECT_EQ(double(i), d) << v << " for width " << width;
  return i;
}

std::vector<std::string> sample_paths() {
  std::vector<std::string> samples;
  for (const auto& f :
       std::filesystem::directory_iterator(std::string(RZ_SOURCE_DIR) + "/examples"))
    if (f.path().extension() == ".zo") samples.push_back(f.path().string());
  // directory_iterator promises no order.
  std::sort(samples.begin(), samples.end());
  return samples;
}

bool load_sample(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  return in.is_open() && offscreen::load(bytes) == offscreen::Load::loaded;
}

void SamplePaintTest::SetUp() { reset_program(); }
void SamplePaintTest::TearDown() { offscreen::unload(); }

}  // namespace trace_shapes
