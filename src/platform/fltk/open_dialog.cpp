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

#include <fnmatch.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/codepage.h"
#include "platform/commdlg.h"
#include "platform/fltk/desktop_ui.h"

namespace win::desktop {
namespace {

namespace fs = std::filesystem;

// File names in the program are code page 1251, unless 1251 cannot hold them: then they
// are the UTF-8 bytes of the file system, which the file services take unchanged.
std::string name_on_screen(const std::string& program_name) {
  // ASCII names pass this test and read the same in both encodings, so only bytes that are not
  // valid UTF-8 are converted.
  return cp::valid_utf8(program_name) ? program_name : cp::cp1251_to_utf8(program_name);
}

// Converts to 1251 and back to see whether anything was lost. A Cyrillic name survives and is
// returned in 1251; a Japanese one does not and stays UTF-8.
std::string name_for_program(const std::string& utf8) {
  std::string converted = cp::utf8_to_cp1251(utf8);
  return cp::cp1251_to_utf8(converted) == utf8 ? converted : utf8;
}

// Splits at semicolons, trims spaces and drops empty pieces: "*.mp3; *.wav;" gives "*.mp3" and
// "*.wav".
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
    // Needed before fnmatch, which would demand a dot for "*.*" and so miss a name like "README".
    if (p == "*.*" || p == "*") return true;
    if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

// Decides whether typed text is a filter or a file name. Brackets do not count, although fnmatch
// gives them a meaning.
bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Copies its text, so callers may pass a temporary string.
class Label final : public Fl_Box {
 public:
  Label(int x, int y, int w, int h, const char* text) : Fl_Box(x, y, w, h) {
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
  // The default button gets a black frame, drawn last so that the normal button does not cover it.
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

// The constructor builds and shows the window; after that, events drive it. dir_ and patterns_
// decide what refresh() lists, while the name box holds what accept() will act on: a pattern, a
// folder or a file. Every way out goes through finish(), which hides the window and reports the
// result once; the holder learns of it from finished().
class OpenDialog final : public Fl_Double_Window, public ModalWindow {
 public:
  explicit OpenDialog(const OpenFileRequest& request)
      : Fl_Double_Window(470, 330), request_(request) {
    const DialogFont& f = dialog_font();
    // Kept in a member because label() stores the pointer, not a copy.
    title_ = request.title.empty() ? std::string("Open") : screen_text(request.title);
    label(title_.c_str());
    for (const FileFilter& filter : request.filters) filters_.push_back(filter);
    // Guarantees at least one filter, which the clamp below and the pattern lookups rely on.
    if (filters_.empty()) filters_.push_back({"All files (*.*)", "*.*"});

    const int lh = f.height + 6;
    new Label(12, 8, 200, lh, "File name:");
    name_ = new Fl_Input(12, 8 + lh, 210, 24);
    name_->textfont(f.face);
    name_->textsize(f.size);
    files_ = new Fl_Hold_Browser(12, 40 + lh, 210, 190);
    setup_browser(files_);
    files_->callback(file_clicked, this);

    new Label(234, 8, 120, lh, "Directories:");
    dir_label_ = new Label(234, 8 + lh, 136, 24, "");
    dirs_ = new Fl_Hold_Browser(234, 40 + lh, 136, 190);
    setup_browser(dirs_);
    dirs_->callback(dir_clicked, this);

    new Label(12, 238 + lh, 200, lh, "List files of type:");
    types_ = new Fl_Choice(12, 238 + 2 * lh, 210, 24);
    types_->textfont(f.face);
    types_->textsize(f.size);
    for (const FileFilter& filter : filters_) type_texts_.push_back(screen_text(filter.text));
    // The items point into type_texts_, so all the strings are in place before the first pointer
    // is taken.
    for (const std::string& t : type_texts_) {
      Fl_Menu_Item item{};
      item.text = t.c_str();
      item.labeltype_ = kLabel;
      item.labelfont_ = f.face;
      item.labelsize_ = f.size;
      type_items_.push_back(item);
    }
    // An item without text ends an FLTK menu. It must be added before menu(), which keeps a
    // pointer to the array.
    type_items_.push_back(Fl_Menu_Item{});
    types_->menu(type_items_.data());
    // The request counts from 1, the menu from 0. With three filters, index 0 becomes 1 and
    // selects item 0; index 9 becomes 3 and selects item 2.
    DWORD index = std::clamp<DWORD>(request.filter_index, 1, DWORD(filters_.size()));
    types_->value(int(index - 1));
    types_->callback(type_chosen, this);

    auto* ok = new Button(382, 8 + lh, 76, 26, "OK", true);
    ok->callback(ok_clicked, this);
    auto* cancel = new Button(382, 42 + lh, 76, 26, "Cancel", false);
    cancel->callback(cancel_clicked, this);
    status_ = new Fl_Box(234, 238 + lh, 224, 2 * lh + 10);
    status_->labeltype(kLabel);
    status_->labelfont(f.face);
    status_->labelsize(f.size);
    status_->labelcolor(fl_rgb_color(170, 0, 0));
    status_->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    // Widgets created up to here became children of the window, which deletes them with itself.
    end();

    // The order matters: the patterns come from the chosen type, start_place() sets the folder,
    // and refresh() reads both.
    set_patterns_from_type();
    start_place(request);
    refresh();
    // Has to come before show() to take effect.
    set_modal();
    callback(cancel_clicked, this);
    place(this, request.owner, 0, 0, true);
    show();
    name_->take_focus();
    // Puts the cursor at the end and the mark at 0, selecting the whole text so that typing
    // replaces it.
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
        // With the directory list focused, Enter opens the selected folder; anywhere else it acts
        // as OK.
        if (Fl::focus() == dirs_) enter_selected_dir();
        else accept();
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  static void setup_browser(Fl_Hold_Browser* b) {
    b->format_char(0);  // names are shown as they are, "@" included
    b->textfont(dialog_font().face);
    b->textsize(dialog_font().size);
    b->when(FL_WHEN_CHANGED);
  }

  // A folder in the initial file name overrides the initial directory if it exists. With "/music"
  // and "old/a.mp3", the dialog starts in "/music/old" showing "a.mp3"; if that folder is missing,
  // it stays in "/music" and the box keeps "old/a.mp3".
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

  // value() is -1 when no item is chosen; the first filter then serves.
  std::string current_pattern_text() const {
    return screen_text(filters_[size_t(std::max(0, types_->value()))].pattern);
  }

  void refresh() {
    std::string dir_text = dir_.string();
    dir_label_->copy_label(dir_text.c_str());
    dir_label_->tooltip(nullptr);
    std::vector<std::string> files, dirs;
    std::error_code ec;
    // The error-code overloads keep an unreadable folder from throwing; the lists just hold what
    // was read so far.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      std::error_code e2;
      // Folders are listed whatever the pattern, and a link to a folder counts as one. Names
      // starting with a dot were skipped above.
      if (it->is_directory(e2)) dirs.push_back(name);
      else if (matches(name, patterns_)) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    files_->clear();
    for (const std::string& n : files) files_->add(n.c_str());
    dirs_->clear();
    // The root has no part after "/", so it gets no entry for going up.
    if (dir_.has_relative_path()) dirs_->add("..");
    for (const std::string& n : dirs) dirs_->add((n + "/").c_str());
    // Clears any earlier message, so a message meant to stay must be set after refresh().
    status_->label(nullptr);
    redraw();
  }

  void set_patterns_from_type() {
    patterns_ = screen_text(filters_[size_t(std::max(0, types_->value()))].pattern);
  }

  // canonical() resolves ".." and links and fails on a missing path. On failure the current folder
  // and lists stay as they were and only the message changes.
  void change_dir(const fs::path& to) {
    std::error_code ec;
    fs::path p = fs::canonical(to, ec);
    if (ec || !fs::is_directory(p, ec)) {
      status_->copy_label((to.string() + "\nPath not found.").c_str());
      return;
    }
    dir_ = p;
    refresh();
  }

  void enter_selected_dir() {
    int line = dirs_->value();
    // Browser lines count from 1; 0 means nothing is selected.
    if (line <= 0) return;
    std::string name = dirs_->text(line);
    // Removes the slash that refresh() added for display.
    if (name != ".." && !name.empty() && name.back() == '/') name.pop_back();
    change_dir(dir_ / name);
    name_->value(has_wildcard(patterns_) ? patterns_.c_str() : current_pattern_text().c_str());
  }

  // Text with wildcards becomes the new filter and a folder is entered, both leaving the dialog
  // open; only a file name that passes the request's checks ends it.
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
    // Relative names start from the folder shown, not from the process's current directory.
    fs::path p = fs::path(text).is_absolute() ? fs::path(text) : dir_ / text;
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      change_dir(p);
      name_->value(patterns_.c_str());
      return;
    }
    bool exists = fs::is_regular_file(p, ec);
    if (!exists && (request_.flags & OFN_FILEMUSTEXIST)) {
      status_->copy_label((p.filename().string() + "\nFile not found.\nCheck the file name.").c_str());
      redraw();
      return;
    }
    // Reached for a missing file only when the file itself need not exist: "new/a.txt" then passes
    // if "new" is a folder.
    if (!exists && (request_.flags & OFN_PATHMUSTEXIST) && !fs::is_directory(p.parent_path(), ec)) {
      status_->copy_label((p.parent_path().string() + "\nPath not found.").c_str());
      redraw();
      return;
    }
    OpenFileResult r;
    r.outcome = OpenFileResult::Outcome::chosen;
    // Normalizing works on the text alone, so "/a/../b.txt" becomes "/b.txt" without resolving
    // links.
    r.path = name_for_program(fs::absolute(p, ec).lexically_normal().string());
    r.filter_index = DWORD(types_->value() + 1);
    finish(r);
  }

  void finish(const OpenFileResult& result) {
    if (finished_) return;
    // Set before anything is reported, so a repeated OK, Cancel or close cannot send a second
    // result.
    finished_ = true;
    hide();
    const char* how = result.outcome == OpenFileResult::Outcome::chosen ? "chosen"
                      : result.outcome == OpenFileResult::Outcome::failed ? "failed"
                                                                           : "cancelled";
    Record::line(std::string("open_done ") + how + " " + std::to_string(result.filter_index) +
                 " " + name_on_screen(result.path));
    input::open_dialog_done(request_.dialog, result);
    host().reported();
  }

  // One click copies the name to the box; a double click also accepts it.
  static void file_clicked(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenDialog*>(data);
    int line = self->files_->value();
    if (line <= 0) return;
    self->name_->value(self->files_->text(line));
    if (Fl::event_clicks()) {
      // Resetting the count keeps the next click from being taken as part of this double click.
      Fl::event_clicks(0);
      self->accept();
    }
  }

  // A single click only selects; moving takes a double click or Enter.
  static void dir_clicked(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenDialog*>(data);
    if (Fl::event_clicks()) {
      Fl::event_clicks(0);
      self->enter_selected_dir();
    }
  }

  static void type_chosen(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenDialog*>(data);
    self->set_patterns_from_type();
    // A pattern or an empty box follows the new type, but a file name the user typed is kept.
    if (has_wildcard(self->name_->value()) || !*self->name_->value())
      self->name_->value(self->patterns_.c_str());
    self->refresh();
  }

  static void ok_clicked(Fl_Widget*, void* data) { static_cast<OpenDialog*>(data)->accept(); }
  static void cancel_clicked(Fl_Widget*, void* data) {
    static_cast<OpenDialog*>(data)->finish({});
  }

  // A copy, since the flags and the dialog handle are needed long after the constructor returns.
  OpenFileRequest request_;
  std::vector<FileFilter> filters_;
  std::deque<std::string> type_texts_;
  std::vector<Fl_Menu_Item> type_items_;
  std::string title_;
  // Follows the chosen type until the user types a wildcard pattern of their own.
  std::string patterns_;
  fs::path dir_;
  Fl_Input* name_ = nullptr;
  Fl_Hold_Browser* files_ = nullptr;
  Fl_Hold_Browser* dirs_ = nullptr;
  Fl_Box* dir_label_ = nullptr;
  Fl_Choice* types_ = nullptr;
  Fl_Box* status_ = nullptr;
  bool finished_ = false;
};

}  // namespace

// The dialog is already on the screen when this returns.
std::unique_ptr<ModalWindow> make_open_dialog(const OpenFileRequest& request) {
  auto dialog = std::make_unique<OpenDialog>(request);
  return dialog;
}

}  // namespace win::desktop
