// What the vector drawings (the SVG and PDF devices) add to a device: the window's erase,
// the part of the client area kept, and the document's texts.
#pragma once
#include <string>

#include "platform/gdi/device.h"

namespace gdi {

class Drawing : public Device {
 public:
  // The window's background erase: the whole area in the colour, over all drawn before.
  virtual void fill(COLORREF colour) = 0;
  // Keeps only the part at left, top of width x height: the document is of that size and
  // shows that part (by default the whole area).
  virtual void keep(int left, int top, int width, int height) = 0;
  // The document's title and a second text (the SVG's description, the PDF's creator),
  // UTF-8; each left out when empty.
  virtual void set_text(std::string title, std::string second) = 0;
};

}  // namespace gdi
