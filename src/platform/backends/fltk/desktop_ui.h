// The pieces of the desktop back end: the record of what was shown (record.cpp), the label
// drawing shared by menus and controls and the dialog font (labels.cpp), icons as images
// (icons.cpp), texts fitted to the screen (text_fit.cpp), where windows go (placement.cpp),
// and the modal windows (dialogs.cpp, open_dialog.cpp). The names of dropped and chosen
// files come from the toolkit-free desktop_names.h.
#pragma once
#include <FL/Enumerations.H>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/backend.h"
#include "platform/user/desktop_names.h"

class Fl_RGB_Image;
class Fl_Window;

namespace win::desktop {

// A log of what the back end showed, one line at a time, appended to the file that the
// environment variable RZ_RECORD names. Only tests set it; without it nothing is written.
// Texts are UTF-8; line breaks inside a text are written as "\n".
class Record {
 public:
  static void open_from_environment();
  static bool active();
  static void line(std::string_view text);
};

// Every label is drawn by one label type of ours: its text is taken literally (no "@"
// symbols), "&" marks a mnemonic only where the widget asks for it, and a menu item's
// label carries its check column and its "\t" shortcut column (see menu_label).
extern const Fl_Labeltype kLabel;
void register_label_type();
// The label of a popup item: the check column (marked when checked), the text (grey when
// the item is greyed) and the shortcut column after the "\t", drawn right-aligned.
std::string menu_label(const std::string& utf8, bool checked, bool greyed);

// The font of dialogs and message boxes and its dialog units.
struct DialogFont {
  Fl_Font face = FL_HELVETICA;
  int size = 12;
  int average_width = 6;  // pixels
  int height = 14;        // pixels
  int x(int dlu) const { return (dlu * average_width + 2) / 4; }
  int y(int dlu) const { return (dlu * height + 4) / 8; }
};
const DialogFont& dialog_font();
void measure_dialog_font();

// An icon resource as an image; null for none. With clear_background the grey around the
// drawing is transparent (for the window manager's title bars and task bars).
std::unique_ptr<Fl_RGB_Image> icon_image(const res::Icon* icon, bool clear_background);

// Where the main window's client area is on the screen (for placing modal windows), and
// reporting that the person did something (wait_input may return).
struct Host {
  std::function<bool(HWND, int*, int*, int*, int*)> client_on_screen;
  std::function<void()> reported;
};
Host& host();

// The modal windows. Each reports the person's actions through win::input and host().
class ModalWindow;
std::unique_ptr<ModalWindow> make_dialog(const DialogView& view);
std::unique_ptr<ModalWindow> make_message_box(const MessageBoxView& box);
std::unique_ptr<ModalWindow> make_open_dialog(const OpenFileRequest& request);

class ModalWindow {
 public:
  virtual ~ModalWindow() = default;
  virtual void changed(const DialogView&) {}
  virtual bool finished() const = 0;  // reported its end and left the screen
};

// The part of the screen's work area that a window's own area may take: the work area less
// room for what a window manager adds around a window (its frame and caption).
struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};
Area usable_area(int near_x, int near_y);

// Texts reach the screen as UTF-8; literal line breaks are kept.
std::string screen_text(const std::string& cp1251);
// The text broken into lines no wider than `width` pixels in the current font: between
// words where it can, inside a word longer than a line (a path, say) where it must, after
// a slash or a hyphen if the line holds one. The
// text's own line breaks are kept; a line that fits stays exactly as it is.
std::string wrap_text(const std::string& utf8, int width);
// The text cut to `width` pixels in the current font: Cut::end keeps its start and puts
// "…" at the end, Cut::start keeps its end after a "…", Cut::middle keeps both ends around
// a "…". A text that fits stays as it is.
enum class Cut { end, start, middle };
std::string fit_text(const std::string& utf8, int width, Cut cut);

// Places a window of the given size over the owner's client area at (x, y) relative to it,
// or centred on the owner (or the screen) when centre is true, and kept on the screen.
void place(Fl_Window* w, HWND owner, int x, int y, bool centre);

// Shows a modal window at a fixed size, asking the window manager for the frame of a
// dialog: a caption and a close box, no minimise or maximise buttons (a window manager that
// reads the Motif hints on a mapped window honours the last part).
void show_modal_frame(Fl_Window* w);

}  // namespace win::desktop
