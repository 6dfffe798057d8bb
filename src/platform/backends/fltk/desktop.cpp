// The desktop back end: the main window with its menu bar and client area, keys, resizing,
// the cursor, the caption and the icon; modal windows come from dialogs.cpp and
// open_dialog.cpp. Nothing of the program runs in FLTK's callbacks: they only queue input.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/backends/desktop.h"
#include "platform/backends/fltk/desktop_ui.h"
#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"
#include "platform/user/cursor.h"
#include "platform/user/menu.h"
#include "platform/user/record_log.h"

namespace win::desktop {
namespace {

constexpr int kMenuBarHeight = 25;
constexpr int kMenuTextSize = 14;
// What the window manager adds is its own affair; these are nominal sizes for programs that
// add a frame and a caption to a client size, and they cancel out again in CreateWindow.
constexpr int kFrame = 4;
constexpr int kCaption = 20;
const Fl_Color kGrey = fl_rgb_color(128, 128, 128);

// The virtual-key code of an FLTK key, or 0 for a key the program has no name for.
WORD virtual_key(int key) {
  if (key >= 'a' && key <= 'z') return WORD(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return WORD(key);
  if (key >= FL_F + 1 && key <= FL_F + 24) return WORD(0x70 + key - FL_F - 1);
  if (key >= FL_KP + '0' && key <= FL_KP + '9') return WORD(0x60 + key - FL_KP - '0');
  switch (key) {
    case ' ': return 0x20;
    case FL_BackSpace: return VK_BACK;
    case FL_Tab: return 0x09;
    case FL_Enter:
    case FL_KP_Enter: return VK_RETURN;
    case FL_Escape: return VK_ESCAPE;
    case FL_Shift_L:
    case FL_Shift_R: return VK_SHIFT;
    case FL_Control_L:
    case FL_Control_R: return VK_CONTROL;
    case FL_Alt_L:
    case FL_Alt_R: return VK_MENU;
    case FL_Page_Up: return 0x21;
    case FL_Page_Down: return 0x22;
    case FL_End: return 0x23;
    case FL_Home: return 0x24;
    case FL_Left: return 0x25;
    case FL_Up: return 0x26;
    case FL_Right: return 0x27;
    case FL_Down: return 0x28;
    case FL_Insert: return VK_INSERT;
    case '=':
    case '+': return VK_OEM_PLUS;
    case '-': return VK_OEM_MINUS;
    case FL_KP + '+': return VK_ADD;
    case FL_KP + '-': return VK_SUBTRACT;
    case FL_Delete: return 0x2E;
    default: return 0;
  }
}

unsigned modifiers(int state) {
  unsigned m = 0;
  if (state & FL_SHIFT) m |= KEY_SHIFT;
  if (state & FL_CTRL) m |= KEY_CTRL;
  if (state & FL_ALT) m |= KEY_ALT;
  return m;
}

// The client area: our framebuffer, copied whole at every present and drawn in one piece,
// so that nothing is erased on the screen between two pictures. Until the program has
// painted at a new size, the part the last picture does not cover shows the class grey.
class ClientArea final : public Fl_Widget {
 public:
  ClientArea(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) { box(FL_NO_BOX); }

  void set_frame(const gdi::Framebuffer& fb) {
    auto p = fb.pixels();
    pixels_.assign(p.begin(), p.end());
    fw_ = fb.width();
    fh_ = fb.height();
    damage(FL_DAMAGE_ALL);
  }

  void draw() override {
    int fw = std::min(fw_, w()), fh = std::min(fh_, h());
    if (fw > 0 && fh > 0 && !pixels_.empty())
      fl_draw_image(pixels_.data(), x(), y(), fw, fh, 3, fw_ * 3);
    fl_color(kGrey);
    if (fw < w()) fl_rectf(x() + std::max(fw, 0), y(), w() - std::max(fw, 0), h());
    if (fh < h()) fl_rectf(x(), y() + std::max(fh, 0), std::max(fw, 0), h() - std::max(fh, 0));
  }

 private:
  std::vector<uchar> pixels_;
  int fw_ = 0, fh_ = 0;
};

// The menu bar leaves the keys to the accelerator table; it answers only Alt with the
// mnemonic of a popup.
class MenuBar final : public Fl_Menu_Bar {
 public:
  using Fl_Menu_Bar::Fl_Menu_Bar;
  int handle(int event) override {
    if (event == FL_SHORTCUT && !(Fl::event_state() & FL_ALT)) return 0;
    return Fl_Menu_Bar::handle(event);
  }
};

class MainWindow final : public Fl_Double_Window {
 public:
  MainWindow(HWND hwnd, int cw, int ch) : Fl_Double_Window(cw, ch + kMenuBarHeight), hwnd_(hwnd) {
    bar_ = new MenuBar(0, 0, cw, kMenuBarHeight);
    bar_->textsize(kMenuTextSize);
    bar_->callback(menu_picked, this);
    client_ = new ClientArea(0, kMenuBarHeight, cw, ch);
    end();
    resizable(client_);
    callback(close_box, this);
    xclass("RoRezivi");
    last_w_ = cw;
    last_h_ = ch;
  }

  HWND hwnd() const { return hwnd_; }
  ClientArea* client() { return client_; }
  MenuBar* bar() { return bar_; }

  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      int state = Fl::event_state();
      // Alt first goes to the menu bar, for its mnemonic.
      if ((state & FL_ALT) && Fl_Double_Window::handle(event)) return 1;
      WORD vk = virtual_key(Fl::event_key());
      if (!vk) return event == FL_KEYBOARD ? Fl_Double_Window::handle(event) : 0;
      input::key(hwnd_, vk, modifiers(state));
      host().reported();
      return 1;
    }
    if (int handled = mouse(event)) return handled;
    switch (event) {
      // Files dragged from the desktop: the whole window takes them, and the names come
      // with the paste that follows the release.
      case FL_DND_ENTER:
      case FL_DND_DRAG:
      case FL_DND_LEAVE: return 1;
      case FL_DND_RELEASE: dropping_ = true; return 1;
      case FL_PASTE:
        if (dropping_) {
          dropping_ = false;
          std::vector<std::string> files =
              dropped_files(std::string_view(Fl::event_text(), size_t(Fl::event_length())));
          Record::line("drop " + std::to_string(files.size()));
          if (!files.empty()) {
            input::files_dropped(hwnd_, files);
            host().reported();
          }
          return 1;
        }
        break;
      default: break;
    }
    return Fl_Double_Window::handle(event);
  }

  void resize(int x, int y, int w, int h) override {
    Fl_Double_Window::resize(x, y, w, h);
    int cw = client_->w(), ch = client_->h();
    if (cw != last_w_ || ch != last_h_) {
      last_w_ = cw;
      last_h_ = ch;
      Record::line("resize " + std::to_string(cw) + " " + std::to_string(ch));
      input::resize(hwnd_, cw, ch);
      host().reported();
    }
  }

 private:
  // The wheel, and the left button pressed, dragged and released, in the client area; 0 for
  // any other event.
  int mouse(int event) {
    const int x = Fl::event_x() - client_->x(), y = Fl::event_y() - client_->y();
    const unsigned keys = modifiers(Fl::event_state());
    switch (event) {
      case FL_MOUSEWHEEL:
        if (!Fl::event_inside(client_) || Fl::event_dy() == 0) return 0;
        // FLTK counts notches towards the person; the services count them away.
        input::mouse_wheel(hwnd_, x, y, -Fl::event_dy() * WHEEL_DELTA, keys);
        break;
      case FL_PUSH:
        if (Fl::event_button() != FL_LEFT_MOUSE || !Fl::event_inside(client_)) return 0;
        pressed_ = true;
        input::mouse_button(hwnd_, x, y, true, keys);
        break;
      case FL_DRAG:
        if (!pressed_) return 0;
        input::mouse_move(hwnd_, x, y, true, keys);
        break;
      case FL_RELEASE:
        if (!pressed_ || Fl::event_button() != FL_LEFT_MOUSE) return 0;
        pressed_ = false;
        input::mouse_button(hwnd_, x, y, false, keys);
        break;
      default: return 0;
    }
    host().reported();
    return 1;
  }

  static void menu_picked(Fl_Widget* w, void* data) {
    auto* self = static_cast<MainWindow*>(data);
    const Fl_Menu_Item* item = static_cast<Fl_Menu_Bar*>(w)->mvalue();
    if (!item || item->submenu()) return;
    int id = int(item->argument());
    Record::line("menu_command " + std::to_string(id));
    input::menu_command(self->hwnd_, id);
    host().reported();
  }
  static void close_box(Fl_Widget*, void* data) {
    auto* self = static_cast<MainWindow*>(data);
    input::close(self->hwnd_);
    host().reported();
  }

  HWND hwnd_;
  MenuBar* bar_;
  ClientArea* client_;
  int last_w_ = 0, last_h_ = 0;
  bool dropping_ = false;  // a drop was released here; its text is on the way
  bool pressed_ = false;   // the left button went down in the client area
};

// The menu bar as FLTK's item array: popups become submenus ended by an empty item,
// separators a divider under the item before them; the texts live beside the array.
class MenuItems {
 public:
  void build(const std::vector<MenuItem>& bar) {
    items_.clear();
    texts_.clear();
    add_level(bar, true);
    items_.push_back(Fl_Menu_Item{});
  }
  const Fl_Menu_Item* data() const { return items_.data(); }

 private:
  void add_level(const std::vector<MenuItem>& level, bool top) {
    for (const MenuItem& m : level) {
      if (m.kind == res::MenuKind::separator) {
        if (!items_.empty() && items_.back().text) items_.back().flags |= FL_MENU_DIVIDER;
        continue;
      }
      std::string text = screen_text(m.text);
      texts_.push_back(top ? text : menu_label(text, m.checked(), m.grayed()));
      Fl_Menu_Item item{};
      item.text = texts_.back().c_str();
      item.labeltype_ = kLabel;
      item.labelfont_ = FL_HELVETICA;
      item.labelsize_ = kMenuTextSize;
      if (m.grayed() || m.disabled()) item.flags |= FL_MENU_INACTIVE;
      if (m.checked()) item.flags |= FL_MENU_VALUE;
      if (m.kind == res::MenuKind::popup) {
        item.flags |= FL_SUBMENU;
        items_.push_back(item);
        add_level(m.items, false);
        items_.push_back(Fl_Menu_Item{});
      } else {
        item.user_data_ = reinterpret_cast<void*>(long(m.id));
        items_.push_back(item);
      }
    }
  }

  std::vector<Fl_Menu_Item> items_;
  std::deque<std::string> texts_;  // stable addresses for the items' texts
};

void record_menu(const std::vector<MenuItem>& level, int depth) {
  for (const MenuItem& m : level) {
    std::string line = "menuitem " + std::string(size_t(depth) * 2, ' ');
    if (m.kind == res::MenuKind::separator) {
      Record::line(line + "---");
      continue;
    }
    line += one_line(screen_text(m.text));
    if (m.kind == res::MenuKind::item) line += " #" + std::to_string(m.id);
    if (m.checked()) line += " checked";
    if (m.grayed()) line += " grayed";
    if (m.disabled()) line += " disabled";
    Record::line(line);
    record_menu(m.items, depth + 1);
  }
}

class Desktop final : public Backend {
 public:
  explicit Desktop(std::vector<std::string> open_at_start)
      : open_at_start_(std::move(open_at_start)) {
    host().client_on_screen = [this](HWND h, int* x, int* y, int* w, int* hh) {
      return client_on_screen(h, x, y, w, hh);
    };
    host().reported = [this] { reported_ = true; };
  }
  ~Desktop() override {
    modals_.clear();
    windows_.clear();
    host() = Host{};
  }

  int system_metric(int index) override {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h);
    switch (index) {
      case SM_CXSCREEN: return Fl::w();
      case SM_CYSCREEN: return Fl::h();
      case SM_CXFULLSCREEN: return w;
      case SM_CYFULLSCREEN: return h - kCaption;
      case SM_CYCAPTION: return kCaption;
      case SM_CYMENU: return kMenuBarHeight;
      case SM_CXFRAME:
      case SM_CYFRAME: return kFrame;
      default: return 0;
    }
  }

  void create_window(const WindowView& view) override {
    auto window = std::make_unique<Window>();
    window->fl = std::make_unique<MainWindow>(view.hwnd, view.client_width, view.client_height);
    window->caption = screen_text(view.caption);
    window->fl->label(window->caption.c_str());
    window->icon = icon_image(icon_resource(view.icon), true);
    if (window->icon) {
      window->fl->icon(window->icon.get());
      // The modal windows over it wear the program's icon too (FLTK copies the image).
      Fl_Window::default_icon(window->icon.get());
    }
    // Centred on the screen's work area; without a window manager this is where it stays.
    place(window->fl.get(), 0, 0, 0, true);
    Window& w = *windows_.emplace(view.hwnd, std::move(window)).first->second;
    Record::line("create " + std::to_string(view.client_width) + " " +
                 std::to_string(view.client_height) + " " + w.caption);
    if (view.menu) build_menu(w, view.menu);
    else w.fl->bar()->hide();
  }

  void show_window(HWND hwnd, int) override {
    Window* w = find(hwnd);
    if (!w) return;
    w->fl->show();
    w->fl->cursor(cursor_);
    Fl::flush();
    Record::line("show " + std::to_string(w->fl->x()) + " " + std::to_string(w->fl->y()) +
                 " client_top " + std::to_string(kMenuBarHeight));
    if (!open_at_start_.empty()) {
      input::files_dropped(hwnd, open_at_start_);
      open_at_start_.clear();
    }
  }

  void destroy_window(HWND hwnd) override {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    it->second->fl->hide();
    windows_.erase(it);
    Record::line("destroy");
    Fl::flush();
  }

  void set_caption(HWND hwnd, const std::string& caption) override {
    Window* w = find(hwnd);
    if (!w) return;
    w->caption = screen_text(caption);
    w->fl->label(w->caption.c_str());
    Record::line("caption " + w->caption);
  }

  void menu_changed(HWND hwnd, HMENU menu) override {
    Window* w = find(hwnd);
    if (w) build_menu(*w, menu);
  }

  void present(HWND hwnd, const gdi::Framebuffer& client) override {
    Window* w = find(hwnd);
    if (!w) return;
    w->fl->client()->set_frame(client);
    w->fl->damage(FL_DAMAGE_CHILD);
    Fl::flush();
    Record::line("present " + std::to_string(client.width()) + " " +
                 std::to_string(client.height()));
  }

  void set_cursor(HCURSOR cursor) override {
    int id = win::cursor_id(cursor);
    cursor_ = id == IDC_WAIT ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT;
    for (auto& [h, w] : windows_)
      if (w->fl->shown()) w->fl->cursor(cursor_);
    Fl::flush();
    Record::line("cursor " + std::to_string(id));
  }

  void beep(UINT type) override {
    fl_beep(type == MB_ICONHAND ? FL_BEEP_ERROR : FL_BEEP_DEFAULT);
    Record::line("beep " + std::to_string(type));
  }

  void show_dialog(const DialogView& dialog) override {
    Record::line("dialog " + std::to_string(dialog.template_id) + " " +
                 screen_text(dialog.caption));
    dialogs_[dialog.hwnd] = add_modal(make_dialog(dialog));
  }

  void dialog_changed(const DialogView& dialog) override {
    auto it = dialogs_.find(dialog.hwnd);
    if (it != dialogs_.end()) it->second->changed(dialog);
  }

  void close_dialog(HWND dialog) override {
    auto it = dialogs_.find(dialog);
    if (it == dialogs_.end()) return;
    ModalWindow* m = it->second;
    dialogs_.erase(it);
    std::erase_if(modals_, [m](const auto& p) { return p.get() == m; });
    Fl::flush();
    Record::line("dialog_closed");
  }

  void show_message_box(const MessageBoxView& box) override {
    const char* icon = (box.type & 0xF0) == MB_ICONHAND          ? "stop"
                       : (box.type & 0xF0) == MB_ICONINFORMATION ? "information"
                                                                 : "none";
    Record::line(std::string("box ") + icon + " " + one_line(screen_text(box.caption)) + " | " +
                 one_line(screen_text(box.text)));
    add_modal(make_message_box(box));
  }

  void begin_open_dialog(const OpenFileRequest& request) override {
    std::string line = "open_dialog filter_index=" + std::to_string(request.filter_index) +
                       " file=" + screen_text(request.initial_file) + " filters=";
    for (const auto& f : request.filters) line += screen_text(f.text) + ";";
    Record::line(line);
    add_modal(make_open_dialog(request));
  }

  void wait_input() override {
    reported_ = false;
    for (;;) {
      sweep_modals();
      if (reported_) return;
      if (!Fl::first_window()) {
        // Nothing on the screen to take input from: let the services go on.
        Fl::wait(0.05);
        return;
      }
      Fl::wait(1.0);
    }
  }

  void wait_input_for(int timeout_ms, int fd) override {
    using clock = std::chrono::steady_clock;
    const clock::time_point end = clock::now() + std::chrono::milliseconds(timeout_ms);
    reported_ = false;
    // The services read the descriptor themselves; FLTK only wakes us when it can be read.
    if (fd >= 0) Fl::add_fd(fd, FL_READ, descriptor_ready, this);
    for (;;) {
      sweep_modals();
      if (reported_) break;
      double left = 1.0;
      if (timeout_ms >= 0) {
        left = std::chrono::duration<double>(end - clock::now()).count();
        if (left <= 0) break;
        left = std::min(left, 1.0);
      }
      Fl::wait(left);
    }
    if (fd >= 0) Fl::remove_fd(fd);
  }

 private:
  struct Window {
    std::unique_ptr<MainWindow> fl;
    std::string caption;
    std::unique_ptr<Fl_RGB_Image> icon;
    MenuItems menu;
  };

  static void descriptor_ready(int, void* data) { static_cast<Desktop*>(data)->reported_ = true; }

  Window* find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
  }

  void build_menu(Window& w, HMENU menu) {
    const std::vector<MenuItem>* bar = menu_bar(menu);
    MenuItems next;
    next.build(bar ? *bar : std::vector<MenuItem>{});
    w.menu = std::move(next);  // the array keeps its storage when it moves
    w.fl->bar()->menu(w.menu.data());
    w.fl->bar()->redraw();
    if (Record::active()) {
      Record::line("menu");
      if (bar) record_menu(*bar, 1);
    }
  }

  ModalWindow* add_modal(std::unique_ptr<ModalWindow> m) {
    ModalWindow* raw = m.get();
    modals_.push_back(std::move(m));
    Fl::flush();
    return raw;
  }

  // Message boxes and the open dialog leave the screen by themselves once they reported
  // their end; dialog boxes stay until close_dialog.
  void sweep_modals() {
    std::erase_if(modals_, [this](const std::unique_ptr<ModalWindow>& m) {
      if (!m->finished()) return false;
      for (const auto& [h, d] : dialogs_)
        if (d == m.get()) return false;
      return true;
    });
  }

  bool client_on_screen(HWND hwnd, int* x, int* y, int* w, int* h) {
    Window* win = find(hwnd);
    if (!win || !win->fl->shown()) return false;
    ClientArea* c = win->fl->client();
    *x = win->fl->x() + c->x();
    *y = win->fl->y() + c->y();
    *w = c->w();
    *h = c->h();
    return true;
  }

  std::map<HWND, std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<ModalWindow>> modals_;
  std::map<HWND, ModalWindow*> dialogs_;
  Fl_Cursor cursor_ = FL_CURSOR_DEFAULT;
  bool reported_ = false;
  std::vector<std::string> open_at_start_;  // dropped on the first window shown
};

// The display's pixel aspect: square unless the screen's resolution differs by more than a
// twentieth between across and down.
void measure_display_aspect() {
  float h = 0, v = 0;
  Fl::screen_dpi(h, v);
  if (h <= 0 || v <= 0) return;
  if (std::fabs(h - v) * 20 <= std::max(h, v)) return;
  // A pixel's width is inverse to the dots across: ASPECTX : ASPECTY = dpi down : dpi across.
  gdi::set_display_aspect(int(std::lround(v)), int(std::lround(h)));
}

}  // namespace
}  // namespace win::desktop

bool install_desktop_backend(std::vector<std::string> open_at_start) {
  using namespace win::desktop;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  fl_open_display(d);
  Fl::visual(FL_RGB);
  Fl::scheme("gtk+");
  register_label_type();
  measure_dialog_font();
  Record::open_from_environment();
  win::set_backend(std::make_unique<Desktop>(std::move(open_at_start)));
  measure_display_aspect();
  return true;
}
