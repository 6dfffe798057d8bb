// Testing the drawing routine: pictures loaded through the one way in, the window state and
// the drawing routine's inputs (matr among them) set as a case needs, and DrawLines run into
// a tracing device (and a framebuffer). The paint handler as a whole is offscreen::paint.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "offscreen/offscreen.h"
#include "picture/picture.h"
#include "platform/gdi/gdi.h"
#include "platform/output/trace.h"
#include "render/drawlines.h"
#include "shell/radez.h"
#include "shell/settings.h"
#include "zowrite.h"

namespace rendertest {

// A device that records where every line starts as well as where it ends.
class SegmentDevice final : public gdi::Device {
 public:
  void rectangle(int, int, int, int, const gdi::Pen&, const gdi::Brush&) override {}
  void move_to(int, int) override {}
  void line_to(int x0, int y0, int x1, int y1, const gdi::Pen&) override {
    text += "L " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
            std::to_string(y1) + "\n";
  }
  void set_pixel(int, int, COLORREF) override {}
  std::string text;
};

struct View {
  int cx = 640, cy = 480;
  int aspx = 1, aspy = 1;
  int propor = 0, invers = 0, t_lin = 1, matr = 0;
};

class Paint : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { unload(); }

  static void reset() { reset_program(); }

  // Loads the bytes as an opener would; the test fails if they are not a valid picture.
  void load(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(offscreen::load(bytes), offscreen::Load::loaded) << zo_fault_text();
  }
  void load(const zo::Writer& w) { load(w.bytes()); }
  void unload() { offscreen::unload(); }

  static void apply(const View& v) {
    cxClient = int16_t(v.cx);
    cyClient = int16_t(v.cy);
    aspx = int16_t(v.aspx);
    aspy = int16_t(v.aspy);
    propor = int16_t(v.propor);
    invers = int16_t(v.invers);
    t_lin = int16_t(v.t_lin);
    matr = int16_t(v.matr);
  }

  // Paints once with the view into the given devices; returns the trace of the paint.
  static std::string paint(const View& v, std::vector<gdi::Device*> more = {}) {
    apply(v);
    gdi::TraceDevice trace;
    more.push_back(&trace);
    HDC dc = gdi::create_dc(more);
    SetMapMode(dc, MM_TEXT);
    DrawLines(dc);
    gdi::release_dc(dc);
    return trace.text();
  }

  // The trace between the pen selection that starts the walk and the final re-selection
  // of the context's own pen: what the command walk did.
  static std::string walk(const std::string& trace) {
    std::vector<std::string> lines = split(trace);
    // Prologue: border pen, brush, rectangle, brush back, own pen back, pen of colour 15.
    if (lines.size() < 7) return "<short trace>\n" + trace;
    std::string out;
    for (size_t i = 6; i + 1 < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }

  static std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A picture with a new-form header and empty names, so that an empty stream is valid.
  static zo::Writer picture(int height) { return zo::Writer::new_format(height, 0, "", ""); }
  static zo::Writer vga() { return picture(zo::kVga); }
};

}  // namespace rendertest
