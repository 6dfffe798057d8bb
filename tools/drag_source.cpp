// A drag source for the window tests: a small window at the screen's top-left corner; a
// press in it starts dragging TEXT (a text/uri-list of files, say), and the drag ends where
// the button is released. It keeps running to hand the text to the target; the test ends it.
//   drag-source TEXT
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstring>

namespace {

const char* text = "";

class Source final : public Fl_Box {
 public:
  using Fl_Box::Fl_Box;
  int handle(int event) override {
    if (event == FL_PUSH) {
      Fl::copy(text, int(std::strlen(text)), 0);
      Fl::dnd();
      // The drop's target asks for the text afterwards: keep running to hand it over
      // (the test ends this program).
      std::puts("dragged");
      std::fflush(stdout);
      return 1;
    }
    return Fl_Box::handle(event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drag-source TEXT\n");
    return 2;
  }
  text = argv[1];
  Fl_Window window(0, 0, 120, 120, "drag-source");
  Source box(0, 0, 120, 120, "drag me");
  box.box(FL_FLAT_BOX);
  window.end();
  window.xclass("DragSource");
  window.show();
  std::puts("ready");
  std::fflush(stdout);
  return Fl::run();
}
