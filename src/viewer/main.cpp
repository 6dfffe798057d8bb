// The desktop viewer: rorezivi [OPTION] FILE
// The arguments are joined with single blanks into the command line the program takes
// apart itself, exactly as it would have received it from the system.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/desktop.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/language.h"
#include "platform/path_split.h"
#include "platform/user/user.h"
#include "platform/utf8_path.h"
#include "shell/radez.h"

namespace {

// The program's texts are code page 1251. An argument that 1251 can hold whole is
// converted; one that it cannot is passed on as its UTF-8 bytes, which the file services
// open unchanged, rather than with characters replaced. Paths come in the one form the
// program holds them in (platform/path_split.h), as dropped files do.
std::string program_text(std::string arg) {
  path_split::to_program_form(arg);
  if (!cp::valid_utf8(arg)) return arg;
  std::string converted = cp::utf8_to_cp1251(arg);
  if (cp::cp1251_to_utf8(converted) != arg) return arg;
  return converted;
}

}  // namespace

const char kUsage[] =
    "usage: rorezivi [OPTION] FILE\n"
    "       rorezivi --open FILE\n"
    "\n"
    "Opens the ZO picture FILE in the viewer window (or an empty window without FILE).\n"
    "Any word before or after the file name, separated by a blank, starts the viewer\n"
    "with the presentation preset (as F11): proportional, inverse, raster font, thin lines.\n"
    "--open FILE opens any name, blanks included, as if FILE were dropped on the window\n"
    "(the desktop's menu entry and file managers use it).\n"
    "\n"
    "Keys: Ctrl+O open, F2 about the file, F7 line width, Insert inverse, F11 preset,\n"
    "F10 exit. Page Down/Up (Space, BackSpace), Home, End: the next, previous, first,\n"
    "last picture of the folder. Ctrl++/Ctrl+-/Ctrl+wheel zoom, Ctrl+0 the normal view,\n"
    "arrows and dragging move. Dropping a picture file on the window opens it; a shown\n"
    "file that is written again is read again.\n"
    "\n"
    "Without a display, rorezivi-cli render FILE -o OUT.png draws the picture to a file.\n"
    "rorezivi --version prints the version.\n";

int main(int argc, char** argv) {
  // A lone --help or --version is answered here; every other command line goes to the
  // program as it is.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("rorezivi %s\n", RZ_VERSION);
    return 0;
  }
  // --open FILE: the name reaches the window as a dropped file, so no blank in it is taken
  // for the word that selects the preset; the program's own command line stays empty. A
  // lone --open (the menu entry started without a file) gives the empty window.
  std::vector<std::string> open_at_start;
  std::string command_line;
  if ((argc == 2 || argc == 3) && std::string_view(argv[1]) == "--open") {
    if (argc == 3) {
      // A full path, as a drop gives it, so the caption names the file as after a drop.
      std::error_code ec;
      const std::filesystem::path name = std::filesystem::absolute(utf8_path::to_path(argv[2]), ec);
      open_at_start.push_back(program_text(ec ? argv[2] : utf8_path::to_utf8(name)));
    }
  } else {
    for (int i = 1; i < argc; ++i) {
      if (i > 1) command_line += ' ';
      command_line += program_text(argv[i]);
    }
  }

  // The menus, dialogs and boxes speak the user's language where a catalogue has it.
  catalogue::choose(language::user_languages());
  if (!install_desktop_backend(std::move(open_at_start))) {
    std::fprintf(stderr, "rorezivi: no display to show the window on\n");
    return 1;
  }
  return WinMain(1, 0, command_line.c_str(), SW_SHOWNORMAL);
}
