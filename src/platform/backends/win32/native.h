// The Windows side of the Win32 back end, in plain types: the real windows, menus, dialog
// boxes, message boxes and open dialog of the system. Its sources include <windows.h> and
// nothing of the platform, whose names of the system (HWND, CreateWindow, a 16-bit WPARAM)
// clash with it; the platform side (backend.cpp) includes only the platform. Windows are
// named by the platform's handle numbers; texts are UTF-8; styles and flags are the
// system's own values, which the platform's constants share.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace native {

using Key = uint32_t;  // the platform's handle of a window or a dialog box

// What the person did, reported as it happens; set once by the platform side. Each only
// queues input there, so nothing of the program runs inside the system's callbacks.
struct Events {
  std::function<void(Key window, unsigned vk, unsigned modifiers)> key;  // KEY_* of backend.h
  std::function<void(Key window, int id)> command;                       // a menu item
  std::function<void(Key window)> close;
  std::function<void(Key window, int width, int height)> resized;           // the client area
  std::function<void(Key window, std::vector<std::string> paths)> dropped;  // '/' between names
  std::function<void(Key window, int x, int y, int delta, unsigned modifiers)> wheel;
  std::function<void(Key window, int x, int y, bool down, unsigned modifiers)> button;
  std::function<void(Key window, int x, int y, bool left_down, unsigned modifiers)> move;
  std::function<void(Key dialog, int id, std::string text)> dialog_text;
  std::function<void(Key dialog, int id)> dialog_button;
  std::function<void(Key dialog, unsigned vk)> dialog_key;  // VK_RETURN, VK_ESCAPE
  std::function<void(Key dialog)> dialog_close;
};

// Registers the window class; false when the system refuses (no window station).
bool start(Events events);
int system_metric(int index);

// An icon as pixels: 0x00RRGGBB a pixel, row by row from the top, and which are background.
struct IconPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  std::vector<bool> clear;
};

struct MenuEntry {
  enum Kind { popup, item, separator, end_of_popup } kind = item;
  std::string text;  // "&" marks the mnemonic, "\t" starts the shortcut column
  int id = 0;
  bool checked = false, grayed = false, disabled = false;
};

// The main window: its client area of the size given (or what the screen holds of it).
void create_window(Key window, const std::string& caption, int client_width, int client_height,
                   const IconPixels& icon);
// Shows it; the client size it got.
void show_window(Key window, int cmd_show, int* client_width, int* client_height);
void destroy_window(Key window);
void set_caption(Key window, const std::string& caption);
// The menu bar, flat: a popup's entries follow it up to its end_of_popup.
void set_menu(Key window, const std::vector<MenuEntry>& entries);
// The client area's pixels, 3 bytes (R, G, B) each, row by row; kept for repaints.
void present(Key window, const uint8_t* rgb, int width, int height);
// Where the client area's top left corner is on the screen.
bool client_origin(Key window, int* x, int* y);
void set_wait_cursor(bool wait);
void beep(bool error);

// The bits of a static's style that give its kind (SS_ICON, SS_RIGHT, ...): the platform's
// SS_TYPEMASK, narrower than the mask that <windows.h> names so.
constexpr uint32_t kStaticKindMask = 0x000F;

struct Control {
  std::string class_name;  // "BUTTON", "EDIT" or "STATIC"
  uint32_t style = 0;
  int id = -1;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string text;
  IconPixels icon;  // an SS_ICON static's picture
  bool enabled = true;
  int limit = 0;
};

struct Dialog {
  Key owner = 0;
  uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units, relative to the owner's client area
  std::string caption, font;
  int point_size = 0;
  int focus_id = -1;
  std::vector<Control> controls;
};

// A modeless dialog box over its owner, which is disabled until it closes; the system lays
// out its dialog units with the dialog's font.
bool show_dialog(Key dialog, const Dialog& view);
// Texts, enabled states and limits as they are now.
void dialog_changed(Key dialog, const Dialog& view);
void close_dialog(Key dialog);

// A message box with one OK button; returns once the person closed it.
void message_box(Key owner, const std::string& text, const std::string& caption, bool stop,
                 bool information);

struct Filter {
  std::string text, pattern;
};
struct OpenRequest {
  Key owner = 0;
  std::vector<Filter> filters;
  unsigned filter_index = 1;
  std::string initial_file, initial_dir, title;
  uint32_t flags = 0;  // OFN_*
};
struct OpenResult {
  enum Outcome { chosen, cancelled, failed } outcome = cancelled;
  std::string path;  // '/' between names
  unsigned filter_index = 1;
  unsigned error = 0;
};
// The system's open dialog; returns once the person closed it.
OpenResult open_dialog(const OpenRequest& request);

// Handles the system's messages until one of the events above was reported or `timeout_ms`
// passed (-1: no limit). False when no window of ours is left.
bool wait(int timeout_ms, const std::function<bool()>& reported);

}  // namespace native
