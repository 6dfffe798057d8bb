// The open-file dialog: a file name box, the files of the current directory that match the
// file type shown, the directories to move to, and the list of file types the program gave.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backends/fltk/desktop_ui.h"
#include "platform/catalogue.h"
#include "platform/codepage.h"
#include "platform/folder.h"
#include "platform/user/commdlg.h"

namespace win::desktop {
namespace {

namespace fs = std::filesystem;

// File names in the program are code page 1251, unless 1251 cannot hold them: then they
// are the UTF-8 bytes of the file system, which the file services take unchanged.
std::string name_on_screen(const std::string& program_name) {
  return cp::valid_utf8(program_name) ? program_name : cp::cp1251_to_utf8(program_name);
}

std::vector<std::string> split_patterns(const std::string& patterns) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string p = patterns.substr(start, end - start);
    while (!p.empty() && p.front() == ' ') p.erase(p.begin());
    while (!p.empty() && p.back() == ' ') p.pop_back();
    if (!p.empty()) out.push_back(p);
    start = end + 1;
  }
  return out;
}

// The patterns match as the program's users know them: without regard to case, and "*.*"
// matches every name, with a dot or without.
bool matches(const std::string& name, const std::string& patterns) {
  for (const std::string& p : split_patterns(patterns)) {
    if (p == "*.*" || p == "*") return true;
    if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The dialog's own texts; the filter texts are the program's.
constexpr const char* kTitle = "Открыть";
constexpr const char* kFileName = "Имя файла:";
constexpr const char* kFolders = "Папки:";
constexpr const char* kTypes = "Тип файлов:";
constexpr const char* kOk = "OK";
constexpr const char* kCancel = "Отмена";
constexpr const char* kAllFiles = "Все файлы (*.*)";
constexpr const char* kPathNotFound = "Путь не найден.";
constexpr const char* kFileNotFound = "Файл не найден.\nПроверьте имя файла.";

// One of them in the user's language.
const char* said(const char* text) { return catalogue::text(text); }

// A text on the dialog's background. It paints the background under it, so that a changed
// or redrawn text never lies over the old one.
class Label final : public Fl_Box {
 public:
  Label(int x, int y, int w, int h, const char* text) : Fl_Box(FL_FLAT_BOX, x, y, w, h, nullptr) {
    copy_label(text);
    labeltype(kLabel);
    labelfont(dialog_font().face);
    labelsize(dialog_font().size);
    align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
  }
};

class Button final : public Fl_Button {
 public:
  Button(int x, int y, int w, int h, const char* text, bool is_default)
      : Fl_Button(x, y, w, h), default_(is_default) {
    copy_label(text);
    labeltype(kLabel);
    labelfont(dialog_font().face);
    labelsize(dialog_font().size);
  }
  void draw() override {
    Fl_Button::draw();
    if (default_) {
      fl_color(FL_BLACK);
      fl_rect(x(), y(), w(), h());
    }
  }

 private:
  bool default_;
};

// A list of names for the keyboard as for the mouse: arrows, Home, End and the page keys
// move, typing a name's first letters selects the first name that starts with them, Enter
// and a double-click open the selected line, Backspace calls on_back. The lines show the
// names fitted to the width, with "…" in the middle of a name too long for it; names()
// keeps them whole.
class List final : public Fl_Hold_Browser {
 public:
  List(int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h) {
    format_char(0);  // names are shown as they are, "@" included
    textfont(dialog_font().face);
    textsize(dialog_font().size);
    has_scrollbar(VERTICAL);
    when(FL_WHEN_CHANGED);
  }

  std::function<void()> on_open, on_back;

  void set_names(const std::vector<std::string>& names) {
    names_ = names;
    clear();
    fl_font(textfont(), textsize());
    int room = w() - Fl::box_dw(box()) - Fl::scrollbar_size() - 8;
    for (const std::string& n : names_) add(fit_text(n, room, Cut::middle).c_str());
    if (Fl::focus() == this) select_first();
  }
  // The height of a line in pixels; 0 when the list is empty.
  int line_height() const {
    void* first = item_first();
    return first ? item_height(first) : 0;
  }
  // The lines as shown, separated by " | ", for the record.
  std::string shown() const {
    std::string out;
    for (int line = 1; line <= size(); ++line)
      out += (line > 1 ? " | " : "") + std::string(text(line));
    return out;
  }
  const std::vector<std::string>& names() const { return names_; }
  // The whole name of the selected line, or null.
  const std::string* selected() const {
    int line = value();
    return line >= 1 && line <= int(names_.size()) ? &names_[size_t(line - 1)] : nullptr;
  }

  int handle(int event) override {
    // A list that gets the focus shows where it is: its first line is selected unless one is.
    if (event == FL_FOCUS) {
      int used = Fl_Hold_Browser::handle(event);
      if (Fl::event() != FL_PUSH) select_first();
      return used;
    }
    if (event == FL_KEYBOARD) {
      int key = Fl::event_key();
      // Enter goes on to the dialog, which knows what the focused part does with it.
      if (key == FL_Enter || key == FL_KP_Enter) return 0;
      if (key == FL_BackSpace && on_back) {
        on_back();
        return 1;
      }
      // Home and End go to the first and the last line, Page Up and Page Down a page of
      // lines up or down, as in any list.
      if ((key == FL_Home || key == FL_End || key == FL_Page_Up || key == FL_Page_Down) &&
          !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META))) {
        if (size() > 0) select_line(line_for_key(key));
        return 1;
      }
      const char* typed = Fl::event_text();
      if (!(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) && Fl::event_length() > 0 &&
          static_cast<unsigned char>(typed[0]) > ' ' && typed[0] != 0x7F) {
        type_ahead(typed);
        return 1;
      }
    }
    int used = Fl_Hold_Browser::handle(event);
    if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() &&
        selected() && on_open) {
      Fl::event_clicks(0);
      on_open();
    }
    return used;
  }

 private:
  void type_ahead(const char* typed) {
    auto now = std::chrono::steady_clock::now();
    if (now - last_key_ > std::chrono::milliseconds(1000)) prefix_.clear();
    last_key_ = now;
    prefix_ += typed;
    if (!select_prefix(prefix_)) {
      // A letter that continues no name starts a new search.
      prefix_ = typed;
      select_prefix(prefix_);
    }
  }

  int line_for_key(int key) const {
    const int height = line_height();
    const int page = std::max(1, height > 0 ? (h() - Fl::box_dh(box())) / height - 1 : 1);
    const int at = std::max(1, value());
    switch (key) {
      case FL_Home: return 1;
      case FL_End: return size();
      case FL_Page_Up: return std::max(1, at - page);
      default: return std::min(size(), value() == 0 ? 1 : at + page);
    }
  }

  void select_line(int line) {
    if (value() != line) {
      value(line);
      do_callback();
    }
    make_visible(line);
  }

  void select_first() {
    if (value() == 0 && size() > 0) {
      value(1);
      make_visible(1);
      do_callback();
    }
  }

  bool select_prefix(const std::string& prefix) {
    int chars =
        fl_utf_nb_char(reinterpret_cast<const unsigned char*>(prefix.c_str()), int(prefix.size()));
    for (size_t i = 0; i < names_.size(); ++i) {
      const std::string& n = names_[i];
      if (fl_utf_nb_char(reinterpret_cast<const unsigned char*>(n.c_str()), int(n.size())) < chars)
        continue;
      if (fl_utf_strncasecmp(n.c_str(), prefix.c_str(), chars) != 0) continue;
      int line = int(i) + 1;
      if (value() != line) {
        value(line);
        make_visible(line);
        do_callback();
      }
      return true;
    }
    return false;
  }

  std::vector<std::string> names_;
  std::string prefix_;
  std::chrono::steady_clock::time_point last_key_{};
};

class OpenDialog final : public Fl_Double_Window, public ModalWindow {
 public:
  explicit OpenDialog(const OpenFileRequest& request)
      : Fl_Double_Window(kWidth, kHeight), request_(request) {
    const DialogFont& f = dialog_font();
    title_ = request.title.empty() ? std::string(said(kTitle)) : screen_text(request.title);
    label(title_.c_str());
    for (const FileFilter& filter : request.filters) filters_.push_back(filter);
    if (filters_.empty()) filters_.push_back({cp::utf8_to_cp1251(said(kAllFiles)), "*.*"});

    // Three columns: the file name and the files, the folders, the buttons; the file types
    // and the notices below.
    const int lh = f.height + 6, top = 8 + lh, list_y = 40 + lh, list_h = 190;
    const int bottom = list_y + list_h + 8;
    new Label(kLeft, 8, kLeftW, lh, said(kFileName));
    name_ = new Fl_Input(kLeft, top, kLeftW, 24);
    name_->textfont(f.face);
    name_->textsize(f.size);
    files_ = new List(kLeft, list_y, kLeftW, list_h);
    files_->callback(file_selected, this);
    files_->on_open = [this] { accept(); };

    new Label(kMiddle, 8, kMiddleW, lh, said(kFolders));
    folder_ = new Label(kMiddle, top, kMiddleW, 24, "");
    dirs_ = new List(kMiddle, list_y, kMiddleW, list_h);
    dirs_->on_open = [this] { enter_selected_dir(); };
    dirs_->on_back = [this] { go_up(); };

    new Label(kLeft, bottom, kLeftW, lh, said(kTypes));
    types_ = new Fl_Choice(kLeft, bottom + lh, kLeftW, 24);
    types_->textfont(f.face);
    types_->textsize(f.size);
    for (const FileFilter& filter : filters_) type_texts_.push_back(screen_text(filter.text));
    for (const std::string& t : type_texts_) {
      Fl_Menu_Item item{};
      item.text = t.c_str();
      item.labeltype_ = kLabel;
      item.labelfont_ = f.face;
      item.labelsize_ = f.size;
      type_items_.push_back(item);
    }
    type_items_.push_back(Fl_Menu_Item{});
    types_->menu(type_items_.data());
    DWORD index = std::clamp<DWORD>(request.filter_index, 1, DWORD(filters_.size()));
    types_->value(int(index - 1));
    types_->callback(type_chosen, this);

    ok_ = new Button(kRight, top, kRightW, 26, kOk, true);
    ok_->callback(ok_clicked, this);
    cancel_ = new Button(kRight, top + 34, kRightW, 26, said(kCancel), false);
    cancel_->callback(cancel_clicked, this);
    status_ = new Label(kMiddle, bottom, kWidth - kMiddle - 12, kHeight - bottom - 8, "");
    status_->labelcolor(fl_rgb_color(170, 0, 0));
    status_->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_CLIP);
    end();

    set_patterns_from_type();
    start_place(request);
    set_modal();
    callback(cancel_clicked, this);
    place(this, request.owner, 0, 0, true);
    Record::line("open_window " + title_ + " | " + said(kFileName) + " | " + said(kFolders) +
                 " | " + said(kTypes) + " | " + kOk + " | " + said(kCancel));
    refresh();
    // Where the lists are and how high a line is, for tests that point at a line.
    Record::line("open_lists " + std::to_string(files_->x() + Fl::box_dx(files_->box())) + " " +
                 std::to_string(files_->y() + Fl::box_dy(files_->box())) + " " +
                 std::to_string(files_->w()) + " " + std::to_string(files_->h()) + " " +
                 std::to_string(dirs_->x() + Fl::box_dx(dirs_->box())) + " " +
                 std::to_string(dirs_->y() + Fl::box_dy(dirs_->box())) + " " +
                 std::to_string(dirs_->w()) + " " + std::to_string(dirs_->h()) + " " +
                 std::to_string(line_height()));
    show_modal_frame(this);
    name_->take_focus();
    name_->position(name_->size(), 0);
  }

  bool finished() const override { return finished_; }

  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      int key = Fl::event_key();
      if (key == FL_Escape) {
        finish({});
        return 1;
      }
      if (key == FL_Enter || key == FL_KP_Enter) {
        // Enter does what the focused part is for: the folder list enters its folder, the
        // Cancel button cancels, everything else opens what the file name says.
        if (Fl::focus() == dirs_) enter_selected_dir();
        else if (Fl::focus() == cancel_) finish({});
        else accept();
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  int line_height() const {
    int h = dirs_->line_height();
    return h > 0 ? h : files_->line_height();
  }

  static constexpr int kWidth = 540, kHeight = 316;
  static constexpr int kLeft = 12, kLeftW = 260, kMiddle = 284, kMiddleW = 150;
  static constexpr int kRight = 446, kRightW = 82;

  void start_place(const OpenFileRequest& request) {
    std::error_code ec;
    dir_ = request.initial_dir.empty() ? fs::current_path(ec)
                                       : fs::path(name_on_screen(request.initial_dir));
    std::string initial = name_on_screen(request.initial_file);
    if (!initial.empty()) {
      fs::path p(initial);
      if (p.has_parent_path()) {
        fs::path parent = p.is_absolute() ? p.parent_path() : dir_ / p.parent_path();
        if (fs::is_directory(parent, ec)) {
          dir_ = parent;
          initial = p.filename().string();
        }
      }
    }
    dir_ = fs::absolute(dir_, ec).lexically_normal();
    name_->value(initial.empty() ? current_pattern_text().c_str() : initial.c_str());
  }

  std::string current_pattern_text() const {
    return screen_text(filters_[size_t(std::max(0, types_->value()))].pattern);
  }

  // The current folder as it fits above the folder list: its end, with "…" where its start
  // is cut; the whole path is the tooltip.
  void show_folder() {
    std::string full = dir_.string();
    fl_font(folder_->labelfont(), folder_->labelsize());
    int room = folder_->w() - 4;
    std::string shown = fit_text(full, room, Cut::start);
    folder_->copy_label(shown.c_str());
    folder_->copy_tooltip(full.c_str());
    folder_->redraw();
    Record::line("open_folder " + shown + " | " +
                 std::to_string(std::lround(fl_width(shown.c_str()))) + " of " +
                 std::to_string(room) + " | " + full);
  }

  void refresh() {
    show_folder();
    std::vector<std::string> files, dirs;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      std::error_code e2;
      if (it->is_directory(e2)) dirs.push_back(name + "/");
      else if (matches(name, patterns_)) files.push_back(name);
    }
    // In the order a person expects: "a2" before "A10" before "b1".
    std::sort(files.begin(), files.end(), folder::before_on_screen);
    std::sort(dirs.begin(), dirs.end(), folder::before_on_screen);
    if (dir_.has_relative_path()) dirs.insert(dirs.begin(), "..");
    files_->set_names(files);
    dirs_->set_names(dirs);
    Record::line("open_files " + files_->shown());
    Record::line("open_dirs " + dirs_->shown());
    set_status("");
    redraw();
  }

  void set_status(const std::string& text) {
    fl_font(status_->labelfont(), status_->labelsize());
    status_->copy_label(wrap_text(text, status_->w() - 4).c_str());
    status_->redraw();
  }

  void set_patterns_from_type() {
    patterns_ = screen_text(filters_[size_t(std::max(0, types_->value()))].pattern);
  }

  void change_dir(const fs::path& to) {
    std::error_code ec;
    fs::path p = fs::canonical(to, ec);
    if (ec || !fs::is_directory(p, ec)) {
      set_status(to.string() + "\n" + said(kPathNotFound));
      return;
    }
    dir_ = p;
    refresh();
    name_->value(has_wildcard(patterns_) ? patterns_.c_str() : current_pattern_text().c_str());
  }

  void enter_selected_dir() {
    const std::string* selected = dirs_->selected();
    if (!selected) return;
    std::string name = *selected;
    if (name != ".." && !name.empty() && name.back() == '/') name.pop_back();
    change_dir(dir_ / name);
  }

  void go_up() {
    if (dir_.has_relative_path()) change_dir(dir_.parent_path());
  }

  void accept() {
    std::string text = name_->value();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    if (text.empty()) return;
    if (has_wildcard(text)) {
      patterns_ = text;
      refresh();
      return;
    }
    fs::path p = fs::path(text).is_absolute() ? fs::path(text) : dir_ / text;
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      change_dir(p);
      name_->value(patterns_.c_str());
      return;
    }
    bool exists = fs::is_regular_file(p, ec);
    if (!exists && (request_.flags & OFN_FILEMUSTEXIST)) {
      set_status(p.filename().string() + "\n" + said(kFileNotFound));
      return;
    }
    if (!exists && (request_.flags & OFN_PATHMUSTEXIST) && !fs::is_directory(p.parent_path(), ec)) {
      set_status(p.parent_path().string() + "\n" + said(kPathNotFound));
      return;
    }
    OpenFileResult r;
    r.outcome = OpenFileResult::Outcome::chosen;
    r.path = name_for_program(fs::absolute(p, ec).lexically_normal().string());
    r.filter_index = DWORD(types_->value() + 1);
    finish(r);
  }

  void finish(const OpenFileResult& result) {
    if (finished_) return;
    finished_ = true;
    hide();
    const char* how = result.outcome == OpenFileResult::Outcome::chosen   ? "chosen"
                      : result.outcome == OpenFileResult::Outcome::failed ? "failed"
                                                                          : "cancelled";
    Record::line(std::string("open_done ") + how + " " + std::to_string(result.filter_index) + " " +
                 name_on_screen(result.path));
    input::open_dialog_done(request_.dialog, result);
    host().reported();
  }

  static void file_selected(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenDialog*>(data);
    if (const std::string* name = self->files_->selected()) self->name_->value(name->c_str());
  }

  static void type_chosen(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenDialog*>(data);
    self->set_patterns_from_type();
    if (has_wildcard(self->name_->value()) || !*self->name_->value())
      self->name_->value(self->patterns_.c_str());
    self->refresh();
  }

  static void ok_clicked(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->accept(); }
  static void cancel_clicked(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->finish({}); }

  OpenFileRequest request_;
  std::vector<FileFilter> filters_;
  std::deque<std::string> type_texts_;
  std::vector<Fl_Menu_Item> type_items_;
  std::string title_;
  std::string patterns_;
  fs::path dir_;
  Fl_Input* name_ = nullptr;
  List* files_ = nullptr;
  List* dirs_ = nullptr;
  Label* folder_ = nullptr;
  Fl_Choice* types_ = nullptr;
  Button* ok_ = nullptr;
  Button* cancel_ = nullptr;
  Label* status_ = nullptr;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<ModalWindow> make_open_dialog(const OpenFileRequest& request) {
  auto dialog = std::make_unique<OpenDialog>(request);
  return dialog;
}

}  // namespace win::desktop
