// The PDF device over cairo: one page of the kept part's size, the title and creator in the
// document's information, no date (the same bytes every time), and, read back from the page's
// content, the SVG device's shapes: a paint of every sample holds every line of its trace, in
// order, as a segment with the pen's colour, width and ends (lines that go on in one direction
// joined, as cairo keeps a path), one subpath a run of lines, and every pixel as a square.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "offscreen/export.h"
#include "offscreen/offscreen.h"
#include "output/trace_shapes.h"
#include "platform/gdi/gdi.h"
#include "platform/output/pdf/pdf.h"
#include "platform/output/trace.h"

namespace {

using trace_shapes::Line;
using trace_shapes::Pixel;

std::string document(gdi::PdfDevice& pdf) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(pdf.document(&bytes, &error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

void draw(gdi::PdfDevice& pdf) {
  const gdi::Pen thin{PS_SOLID, 1, RGB(255, 0, 0)}, wide{PS_SOLID, 6, RGB(0, 0, 255)};
  pdf.fill(RGB(0, 0, 0));
  pdf.line_to(1, 1, 30, 1, thin);
  pdf.line_to(30, 1, 30, 20, thin);
  pdf.line_to(30, 20, 30, 20, thin);  // length zero
  pdf.move_to(5, 5);
  pdf.line_to(5, 5, 40, 30, wide);
  pdf.set_pixel(7, 8, RGB(0, 255, 0));
}

TEST(Pdf, OnePageOfTheKeptSizeWithItsTitleAndNoDate) {
  gdi::PdfDevice pdf(120, 90);
  draw(pdf);
  pdf.keep(10, 5, 100, 75);
  pdf.set_text("Roses", "RZDEMO");
  const std::string doc = document(pdf);
  EXPECT_EQ(doc.rfind("%PDF-", 0), 0u);
  EXPECT_NE(doc.find("/MediaBox [ 0 0 100 75 ]"), std::string::npos);
  EXPECT_NE(doc.find("/Title (Roses)"), std::string::npos);
  EXPECT_NE(doc.find("/Creator (RZDEMO)"), std::string::npos);
  EXPECT_EQ(doc.find("/CreationDate"), std::string::npos);
  EXPECT_EQ(doc.find("/Type /Page\n"), doc.rfind("/Type /Page\n")) << "more than one page";

  gdi::PdfDevice again(120, 90);
  draw(again);
  again.keep(10, 5, 100, 75);
  again.set_text("Roses", "RZDEMO");
  EXPECT_EQ(document(again), doc);
}

TEST(Pdf, WithoutTextsTheInformationHasNoTitle) {
  gdi::PdfDevice pdf(20, 10);
  draw(pdf);
  const std::string doc = document(pdf);
  EXPECT_NE(doc.find("/MediaBox [ 0 0 20 10 ]"), std::string::npos);
  EXPECT_EQ(doc.find("/Title"), std::string::npos);
}

// ---- the page read back: its content streams inflated, their operators as shapes --------

// Every compressed stream of the document, inflated and joined: the page's content and the
// form cairo draws it through.
std::string inflated_streams(const std::string& doc) {
  std::string all;
  for (size_t at = 0; (at = doc.find("/FlateDecode", at)) != std::string::npos;) {
    const size_t begin = doc.find("stream\n", at);
    if (begin == std::string::npos) break;
    at = begin + 7;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) break;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(doc.data() + at));
    z.avail_in = uInt(doc.size() - at);
    char out[4096];
    int rc = Z_OK;
    while (rc == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      rc = inflate(&z, Z_NO_FLUSH);
      all.append(out, sizeof out - z.avail_out);
    }
    EXPECT_EQ(rc, Z_STREAM_END) << "a stream at " << at << " does not inflate";
    inflateEnd(&z);
    all += '\n';
  }
  return all;
}

std::string hex_colour(const std::vector<std::string>& operands) {
  char hex[8];
  auto byte = [&](size_t i) { return int(std::lround(std::stod(operands[i]) * 255)); };
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(0), byte(1), byte(2));
  return hex;
}

// A segment with its ends in order, so that segments compare whichever way they were drawn.
Line undirected(Line l) {
  if (std::make_pair(l.x1, l.y1) < std::make_pair(l.x0, l.y0)) {
    std::swap(l.x0, l.x1);
    std::swap(l.y0, l.y1);
  }
  return l;
}

// The content's stroked segments and its 1 x 1 filled squares, in order, and the number of
// subpaths stroked. A stroke's ends must be the SVG device's: square for one pixel, round
// for wider pens. cairo writes a path that is one closed axis-aligned box as a rectangle,
// which keeps neither the corner it began at nor its direction: its four sides are given
// undirected and sorted, and *boxes has the index of the first.
void from_pdf(const std::string& content, std::vector<Line>* lines, std::vector<Pixel>* pixels,
              int* subpaths, std::vector<size_t>* boxes) {
  std::istringstream in(content);
  std::vector<std::string> operands;
  std::string stroke = "#000000", fill = "#000000", x = "0", y = "0";
  int width = 1, cap = 0;
  std::vector<std::vector<std::string>> segments;  // x0 y0 x1 y1 of the path being built
  std::vector<std::string> box;                    // the last re: x y w h
  int path_subpaths = 0;
  *subpaths = 0;
  auto at = [&](const std::string& v) { return trace_shapes::unoffset(v, width); };
  auto plus = [](const std::string& a, const std::string& b) {
    return std::to_string(std::stod(a) + std::stod(b));
  };
  for (std::string t; in >> t;) {
    const char c = t[0];
    if (std::isdigit((unsigned char)c) || c == '-' || c == '.') {
      operands.push_back(t);
      continue;
    }
    if (t == "RG" && operands.size() == 3) stroke = hex_colour(operands);
    if (t == "rg" && operands.size() == 3) fill = hex_colour(operands);
    if (t == "w" && operands.size() == 1) width = std::stoi(operands[0]);
    if (t == "J" && operands.size() == 1) cap = std::stoi(operands[0]);
    if (t == "m" && operands.size() == 2) {
      x = operands[0], y = operands[1];
      ++path_subpaths;
    }
    if (t == "l" && operands.size() == 2) {
      segments.push_back({x, y, operands[0], operands[1]});
      x = operands[0], y = operands[1];
    }
    if (t == "re" && operands.size() == 4) box = operands;
    if (t == "S") {
      if (!box.empty()) {
        const std::string right = plus(box[0], box[2]), bottom = plus(box[1], box[3]);
        segments = {{box[0], box[1], right, box[1]},
                    {right, box[1], right, bottom},
                    {right, bottom, box[0], bottom},
                    {box[0], bottom, box[0], box[1]}};
        path_subpaths = 1;
      }
      if (!segments.empty()) {
        EXPECT_EQ(cap, width == 1 ? 2 : 1) << "line ends of width " << width;
        *subpaths += path_subpaths;
      }
      const size_t first = lines->size();
      for (const auto& s : segments)
        lines->push_back({at(s[0]), at(s[1]), at(s[2]), at(s[3]), width, stroke});
      if (!box.empty()) {
        for (size_t i = first; i < lines->size(); ++i) (*lines)[i] = undirected((*lines)[i]);
        std::sort(lines->begin() + long(first), lines->end(), [](const Line& a, const Line& b) {
          return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
        });
        boxes->push_back(first);
      }
    }
    if (t == "f" && box.size() == 4 && box[2] == "1" && box[3] == "1")
      pixels->push_back({std::stoi(box[0]), std::stoi(box[1]), fill});
    if (t == "S" || t == "f" || t == "n") {
      segments.clear();
      box.clear();
      path_subpaths = 0;
    }
    operands.clear();
  }
}

// The lines as cairo keeps them in a path: within a run, a line that goes on in the same
// direction as the one before lengthens it.
std::vector<Line> joined(const std::vector<Line>& lines, const std::vector<size_t>& run_starts) {
  std::vector<Line> out;
  size_t next_run = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool starts = next_run < run_starts.size() && run_starts[next_run] == i;
    if (starts) ++next_run;
    const Line& l = lines[i];
    if (!starts && !out.empty()) {
      Line& last = out.back();
      const long dx0 = last.x1 - last.x0, dy0 = last.y1 - last.y0;
      const long dx1 = l.x1 - l.x0, dy1 = l.y1 - l.y0;
      if (dx0 * dy1 == dy0 * dx1 && dx0 * dx1 + dy0 * dy1 > 0) {
        last.x1 = l.x1, last.y1 = l.y1;
        continue;
      }
    }
    out.push_back(l);
  }
  return out;
}

class PdfSamplePaint : public trace_shapes::SamplePaintTest {};

TEST_F(PdfSamplePaint, PageHoldsEveryLineAndPixelOfTheTrace) {
  struct View {
    const char* what;
    int cx, cy, propor, invers, t_lin;  // the client area, as --size gives it
    int width, height;                  // the image, as -W and -H give it; 0: the client area
  };
  const View views[] = {
      {"640x480", 640, 480, 0, 0, 1, 0, 0},
      {"proportional 800x500, width 7", 800, 500, 1, 0, 7, 0, 0},
      {"-W 800, inverse, width 3", 640, 480, 0, 1, 3, 800, 0},
      {"-W 400 -H 400, width 2", 640, 480, 0, 0, 2, 400, 400},
  };
  const std::vector<std::string> samples = trace_shapes::sample_paths();
  ASSERT_GE(samples.size(), 6u);
  for (const std::string& path : samples) {
    ASSERT_TRUE(trace_shapes::load_sample(path)) << path;
    for (const View& v : views) {
      const std::string what = std::filesystem::path(path).filename().string() + ", " + v.what;
      offscreen::ViewOptions view;
      view.width = v.cx, view.height = v.cy;
      view.propor = v.propor, view.invers = v.invers, view.t_lin = v.t_lin;
      offscreen::ExportOptions image;
      image.width = v.width, image.height = v.height;
      offscreen::ExportPlan plan;
      std::string why;
      ASSERT_TRUE(offscreen::plan_export(view, image, &plan, &why)) << what << ": " << why;
      gdi::TraceDevice trace;
      gdi::PdfDevice pdf(plan.client_width, plan.client_height);
      offscreen::paint_export(view, image, plan, offscreen::Targets{nullptr, {&pdf}, {&trace}});
      EXPECT_EQ(pdf.width(), plan.width) << what;
      EXPECT_EQ(pdf.height(), plan.height) << what;

      std::vector<Line> want_lines, got_lines;
      std::vector<Pixel> want_pixels, got_pixels;
      int line_calls = 0, runs = 0, subpaths = 0;
      std::vector<size_t> boxes, run_starts;
      trace_shapes::from_trace(trace.text(), &want_lines, &want_pixels, &line_calls, &runs,
                               &run_starts);
      want_lines = joined(want_lines, run_starts);
      from_pdf(inflated_streams(document(pdf)), &got_lines, &got_pixels, &subpaths, &boxes);
      // The trace's sides of each box the page holds as a rectangle, in the same order.
      for (size_t b : boxes) {
        if (b + 4 > want_lines.size()) break;
        const auto side = want_lines.begin() + long(b);
        std::transform(side, side + 4, side, undirected);
        std::sort(side, side + 4, [](const Line& p, const Line& q) {
          return std::tie(p.x0, p.y0, p.x1, p.y1) < std::tie(q.x0, q.y0, q.x1, q.y1);
        });
      }
      EXPECT_GT(line_calls, 100) << what;
      EXPECT_EQ(got_lines.size(), want_lines.size()) << what << ": segments";
      EXPECT_EQ(got_lines, want_lines) << what;
      EXPECT_EQ(got_pixels, want_pixels) << what;
      EXPECT_EQ(subpaths, runs) << what << ": one subpath a run of connected lines of one pen";
    }
  }
}

}  // namespace
