// The web back end: the program's window, menu, dialogs and boxes as parts of a web page,
// drawn and driven by the page's script (web/page.js), which keeps the person's actions in
// a queue that the back end takes them from. The web page's entry installs it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace win::web {

// What the page may ask for besides showing the program: the current view as a file. Each
// fills the file's bytes and returns true, or returns false when it cannot be made. They
// are called while the program waits for input, never inside one of its handlers.
struct Exports {
  std::function<bool(std::vector<uint8_t>*)> png;
  std::function<bool(std::vector<uint8_t>*)> svg;
  // The loaded picture's own name, UTF-8; empty when it has none. The page names the
  // picture by it beside the caption.
  std::function<std::string()> picture_name;
};

// Where the files the person gives the page are kept for the program to open.
constexpr const char* kFileFolder = "/files";

}  // namespace win::web

// Makes the web back end the one the window services use.
void install_web_backend(win::web::Exports exports);
