// Dialog boxes laid out from their templates, and message boxes with their icons.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backends/fltk/desktop_ui.h"
#include "platform/codepage.h"

namespace win::desktop {
namespace {

// A push button; the default one wears a dark border, as Enter presses it.
class PushButton final : public Fl_Button {
 public:
  PushButton(int x, int y, int w, int h, int id, bool is_default)
      : Fl_Button(x, y, w, h), id_(id), default_(is_default) {
    labeltype(kLabel);
    labelfont(dialog_font().face);
    labelsize(dialog_font().size);
  }
  int id() const { return id_; }
  void draw() override {
    Fl_Button::draw();
    if (default_) {
      // active_r() is also false when only a parent is inactive, so the border fades together with
      // the label.
      fl_color(active_r() ? FL_BLACK : fl_inactive(FL_BLACK));
      fl_rect(x(), y(), w(), h());
    }
  }

 private:
  int id_;
  bool default_;
};

// A static text: drawn literally, wrapped within its rectangle, left or right aligned. It
// paints its background first, so that drawing it again gives the same pixels (antialiased
// letters drawn over themselves would grow bold).
class StaticText final : public Fl_Widget {
 public:
  StaticText(int x, int y, int w, int h, Fl_Align align) : Fl_Widget(x, y, w, h), align_(align) {
    box(FL_FLAT_BOX);
  }
  // Only marks the widget for redrawing; the picture changes when FLTK next flushes.
  void set(const std::string& utf8) {
    text_ = utf8;
    redraw();
  }
  void draw() override {
    draw_box();
    fl_font(dialog_font().face, dialog_font().size);
    fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
    // The widget supplies only left or right; top, wrap and clip are added here, so text that does
    // not fit the rectangle is cut off. The closing 0 turns off "@" symbols, which would otherwise
    // swallow part of a literal text.
    fl_draw(text_.c_str(), x(), y(), w(), h(),
            align_ | FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_CLIP, nullptr, 0);
  }

 private:
  Fl_Align align_;
  std::string text_;
};

// An icon: the icon resource at the control's top left corner, at its own size.
class IconControl final : public Fl_Widget {
 public:
  // The size is read from the image before image_ takes it over: the base class is initialised
  // first, so the pointer is still valid there. Without an image the control is 32 x 32 and draws
  // only its background.
  IconControl(int x, int y, std::unique_ptr<Fl_RGB_Image> image)
      : Fl_Widget(x, y, image ? image->w() : 32, image ? image->h() : 32),
        image_(std::move(image)) {
    box(FL_FLAT_BOX);
  }
  void draw() override {
    draw_box();
    if (image_) image_->draw(x(), y());
  }

 private:
  std::unique_ptr<Fl_RGB_Image> image_;
};

// The edit box: every change of its text is reported, cut to the box's limit first.
class EditBox final : public Fl_Input {
 public:
  EditBox(int x, int y, int w, int h, int id, int limit)
      : Fl_Input(x, y, w, h), id_(id), limit_(limit) {
    textfont(dialog_font().face);
    textsize(dialog_font().size);
    // FLTK calls back on each edit the person makes, but not when value() is called, so text set
    // by the program is not reported back to it.
    when(FL_WHEN_CHANGED);
  }
  int id() const { return id_; }
  int limit() const { return limit_; }
  void set_limit(int limit) { limit_ = limit; }
  // text_changed compares with this to ignore callbacks that change nothing, and restores it when
  // an edit is over the limit. Whatever sets the box's text must therefore set this too.
  std::string last;  // code page 1251, as last reported or set

 private:
  int id_;
  int limit_;
};

// The window decides nothing itself: clicks, keys, edits and the close box go out through input,
// each followed by host().reported() so that the waiting loop returns. The program's answer comes
// back through changed() or by destroying the window.
class DialogWindow final : public Fl_Double_Window, public ModalWindow {
 public:
  // Template sizes are dialog units. With an average width of 6 and a height of 14, 100 units
  // across give (600 + 2) / 4 = 150 pixels and 50 down give (700 + 4) / 8 = 88. The FLTK label
  // keeps a pointer into caption_, which must live as long as the window. Controls join the window
  // because they are created before end().
  explicit DialogWindow(const DialogView& view)
      : Fl_Double_Window(dialog_font().x(view.cx), dialog_font().y(view.cy)), hwnd_(view.hwnd) {
    const DialogFont& f = dialog_font();
    caption_ = screen_text(view.caption);
    label(caption_.c_str());
    for (const ControlView& c : view.controls) add_control(c, f);
    end();
    set_modal();
    callback(close_box, this);
    place(this, view.owner, f.x(view.x), f.y(view.y), false);
    show_modal_frame(this);
    // Only buttons and edit boxes can match focus_id; if none does, the focus is left as FLTK has
    // it.
    for (Fl_Widget* w : focus_order_) {
      auto* e = dynamic_cast<EditBox*>(w);
      auto* b = dynamic_cast<PushButton*>(w);
      if ((e && e->id() == view.focus_id) || (b && b->id() == view.focus_id)) {
        w->take_focus();
        if (e) e->position(e->size(), 0);  // the whole text selected, as typing replaces it
        break;
      }
    }
  }

  bool finished() const override { return false; }

  // Controls are matched by handle, and handles this window does not know are skipped. Only text,
  // enabled state and edit limit are applied; position and size stay as they were built.
  void changed(const DialogView& view) override {
    for (const ControlView& c : view.controls) {
      auto it = std::find_if(controls_.begin(), controls_.end(),
                             [&](const Control& k) { return k.view_index == c.hwnd; });
      if (it == controls_.end()) continue;
      Fl_Widget* w = it->widget;
      bool was_enabled = w->active() != 0;
      if (c.enabled) w->activate();
      else w->deactivate();
      if (was_enabled != c.enabled) w->redraw();
      if (auto* e = dynamic_cast<EditBox*>(w)) {
        e->set_limit(c.limit);
        // The box holds UTF-8 and the view code page 1251, so they are compared in the latter.
        // When the view merely echoes what was typed, value() is not called, since it would move
        // the caret under the person's hands.
        if (cp::utf8_to_cp1251(e->value()) != c.text) {
          e->value(screen_text(c.text).c_str());
          e->last = c.text;
        }
      } else if (auto* b = dynamic_cast<PushButton*>(w)) {
        // copy_label gives the button its own copy, as the converted string is gone after this
        // statement.
        if (it->text != c.text) b->copy_label(screen_text(c.text).c_str());
      } else if (auto* s = dynamic_cast<StaticText*>(w)) {
        if (it->text != c.text) s->set(screen_text(c.text));
      }
      it->text = c.text;
    }
  }

  // FLTK offers a key as FL_KEYBOARD and, if nobody takes it, again as FL_SHORTCUT. Returning 1
  // ends that, so one press is reported once.
  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      int key = Fl::event_key();
      if (key == FL_Escape) {
        input::dialog_key(hwnd_, VK_ESCAPE);
        host().reported();
        return 1;
      }
      // Fl::focus() is global to the program, hence the test that the focused button belongs to
      // this window.
      if (key == FL_Enter || key == FL_KP_Enter) {
        // Enter on a focused push button presses that one, elsewhere the default one.
        if (auto* b = dynamic_cast<PushButton*>(Fl::focus()); b && b->window() == this)
          input::dialog_button(hwnd_, b->id());
        else input::dialog_key(hwnd_, VK_RETURN);
        host().reported();
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  // view_index holds the control's handle, the key changed() searches by. The widget belongs to
  // the window, which deletes it; text is the program's last text in code page 1251.
  struct Control {
    HWND view_index;
    Fl_Widget* widget;
    std::string text;
  };

  // A class other than BUTTON or EDIT, and any STATIC that is not an icon, becomes a static text.
  void add_control(const ControlView& c, const DialogFont& f) {
    // With the same 6 and 14, a control of 50 by 14 units becomes 75 by 25 pixels. A size of zero
    // units is raised to one pixel.
    int x = f.x(c.x), y = f.y(c.y), w = std::max(1, f.x(c.cx)), h = std::max(1, f.y(c.cy));
    Fl_Widget* widget = nullptr;
    if (c.class_name == "BUTTON") {
      // The button type is a number in the low style bits, not a flag, so it is masked out and
      // compared whole.
      auto* b = new PushButton(x, y, w, h, c.id, (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      b->copy_label(screen_text(c.text).c_str());
      b->callback(button_clicked, this);
      widget = b;
      focus_order_.push_back(b);
    } else if (c.class_name == "EDIT") {
      auto* e = new EditBox(x, y, w, h, c.id, c.limit);
      e->box((c.style & WS_BORDER) ? FL_DOWN_BOX : FL_FLAT_BOX);
      e->value(screen_text(c.text).c_str());
      e->last = c.text;
      e->callback(text_changed, this);
      widget = e;
      focus_order_.push_back(e);
    } else if (c.class_name == "STATIC" && (c.style & SS_TYPEMASK) == SS_ICON) {
      // For an icon control the text names the resource, and the template's width and height are
      // not used. The grey around the drawing is kept.
      widget = new IconControl(x, y, icon_image(icon_resource(c.text.c_str()), false));
    } else {
      Fl_Align align = (c.style & SS_TYPEMASK) == SS_RIGHT ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
      auto* s = new StaticText(x, y, w, h, align);
      s->set(screen_text(c.text));
      widget = s;
    }
    if (!c.enabled) widget->deactivate();
    if (c.class_name == "BUTTON" ||
        (c.class_name == "STATIC" && (c.style & SS_TYPEMASK) != SS_ICON))
      record_fit(c, f, w);
    controls_.push_back({c.hwnd, widget, c.text});
  }

  // "control ID TEXT | WIDTH ROOM": the text's width in pixels and the room the control
  // leaves it (a button's frame aside), so that a test can tell a text that is cut.
  static void record_fit(const ControlView& c, const DialogFont& f, int w) {
    // fl_width measures in the current font, so this must come first. The width is rounded up:
    // 41.2 becomes 42, 41.0 stays 41.
    fl_font(f.face, f.size);
    const std::string shown = screen_text(c.text);
    const int width = int(fl_width(shown.c_str()) + 0.999);
    const int room = c.class_name == "BUTTON" ? w - Fl::box_dw(FL_UP_BOX) : w;
    Record::line("control " + std::to_string(c.id) + " " + shown + " | " + std::to_string(width) +
                 " " + std::to_string(room));
  }

  static void button_clicked(Fl_Widget* w, void* data) {
    auto* self = static_cast<DialogWindow*>(data);
    input::dialog_button(self->hwnd_, static_cast<PushButton*>(w)->id());
    host().reported();
  }

  static void text_changed(Fl_Widget* w, void* data) {
    auto* self = static_cast<DialogWindow*>(data);
    auto* e = static_cast<EditBox*>(w);
    std::string text = cp::utf8_to_cp1251(e->value());
    // A limit of 0 or less means none. The count is taken in code page 1251, one byte a character;
    // in UTF-8 five Cyrillic letters would count as ten.
    if (e->limit() > 0 && int(text.size()) > e->limit()) {
      // Beyond the limit the keystroke is refused: the text stays as it was.
      int at = e->position();
      e->value(screen_text(e->last).c_str());
      // With "abc" and a limit of 3, typing "d" at the end leaves the caret at 4, which is brought
      // back to 3.
      e->position(std::min(at, e->size()));
      return;
    }
    if (text == e->last) return;
    e->last = text;
    input::dialog_text(self->hwnd_, e->id(), text);
    host().reported();
  }

  // Replaces FLTK's default of hiding the window: the dialog stays up until the program closes it.
  static void close_box(Fl_Widget*, void* data) {
    auto* self = static_cast<DialogWindow*>(data);
    input::dialog_close(self->hwnd_);
    host().reported();
  }

  HWND hwnd_;
  std::string caption_;
  std::vector<Control> controls_;
  // Buttons and edit boxes in template order; the constructor searches it for the first focus.
  std::vector<Fl_Widget*> focus_order_;
};

// The two signs of message boxes, drawn at 32 x 32 pixels.
class BoxIcon final : public Fl_Widget {
 public:
  enum class Kind { stop, information };
  BoxIcon(int x, int y, Kind kind) : Fl_Widget(x, y, 32, 32), kind_(kind) { box(FL_FLAT_BOX); }
  void draw() override {
    draw_box();
    int cx = x() + 16, cy = y() + 16;
    if (kind_ == Kind::stop) {
      fl_color(fl_rgb_color(200, 0, 0));
      fl_pie(x(), y(), 32, 32, 0, 360);
      fl_color(fl_rgb_color(110, 0, 0));
      fl_arc(x(), y(), 32, 32, 0, 360);
      fl_color(FL_WHITE);
      fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
      fl_line(cx - 7, cy - 7, cx + 7, cy + 7);
      fl_line(cx - 7, cy + 7, cx + 7, cy - 7);
      // The line style is global to FLTK's drawing, so the thick pen must be put back for whatever
      // is drawn next.
      fl_line_style(0);
    } else {
      fl_color(fl_rgb_color(20, 70, 200));
      fl_pie(x(), y(), 32, 32, 0, 360);
      fl_color(fl_rgb_color(10, 35, 110));
      fl_arc(x(), y(), 32, 32, 0, 360);
      fl_color(FL_WHITE);
      // The letter "i": a dot, a stem, a short serif to the left at its top and a wider foot.
      fl_pie(cx - 3, y() + 5, 6, 6, 0, 360);
      fl_rectf(cx - 3, y() + 13, 6, 13);
      fl_rectf(cx - 5, y() + 13, 3, 2);
      fl_rectf(cx - 5, y() + 24, 10, 2);
    }
  }

 private:
  Kind kind_;
};

// The first `lines` lines of the text, the last of them ending in "…" when lines were left.
std::string cut_lines(const std::string& text, int lines) {
  // For "a\nb\nc" and 2 lines, end stops at the second break and the result is "a\nb…"; "a\nb" has
  // no second break and comes back whole. The count must be at least 1, as the caller ensures.
  size_t end = std::string::npos, from = 0;
  for (int i = 0; i < lines; ++i) {
    end = text.find('\n', from);
    if (end == std::string::npos) return text;
    from = end + 1;
  }
  return text.substr(0, end) + "\u2026";
}

// Unlike a dialog box, this window ends by itself: the button, the close box, Enter and Escape all
// lead to finish(), and Desktop::sweep_modals deletes it later.
class MessageWindow final : public Fl_Double_Window, public ModalWindow {
 public:
  // The 100 x 100 is provisional, since the real size follows from the measured text. The order
  // matters: choose the screen area, set the font, wrap, measure, cut, and only then size the
  // window and place its widgets.
  explicit MessageWindow(const MessageBoxView& box) : Fl_Double_Window(100, 100), box_(box.box) {
    const DialogFont& f = dialog_font();
    caption_ = screen_text(box.caption);
    text_ = screen_text(box.text);

    constexpr int margin = 14, gap = 14, icon = 32;
    UINT sign = box.type & 0xF0;
    bool has_icon = sign == MB_ICONHAND || sign == MB_ICONINFORMATION;
    int bw = f.x(40), bh = f.y(14);
    // The text starts at 14 + 32 + 14 = 60 with an icon, at 14 without.
    int tx = margin + (has_icon ? icon + gap : 0);
    // The box never leaves the screen's work area: its text is wrapped to a width that suits
    // the screen (five eighths of it, at most about 90 characters) and, should it still be
    // too tall, cut with an ellipsis; the caption is cut too.
    Area area = usable_area(0, 0);
    if (int ox, oy, ow, oh; box.owner && host().client_on_screen &&
                            host().client_on_screen(box.owner, &ox, &oy, &ow, &oh))
      area = usable_area(ox, oy);
    fl_font(f.face, f.size);
    int max_width =
        std::max(tx + 40 + margin, std::min(area.w, 90 * f.average_width + tx + margin));
    // With an icon, an average width of 6 and an area 1000 wide, max_width is 540 + 60 + 14 = 614,
    // less than five eighths (625), so the text gets 614 - 74 = 540 pixels. In an area 800 wide,
    // five eighths (500) decide and leave 426.
    int text_room = std::max(40, std::min(area.w * 5 / 8, max_width) - tx - margin);
    text_ = wrap_text(text_, text_room);
    // A width of 0 on entry tells fl_measure not to wrap; wrap_text has already placed the breaks.
    int tw = 0, th = 0;
    fl_measure(text_.c_str(), tw, th, 0);
    int text_height_room = std::max(f.height, area.h - 2 * margin - gap - bh);
    if (th > text_height_room) {
      text_ = cut_lines(text_, std::max(1, text_height_room / std::max(1, fl_height())));
      fl_measure(text_.c_str(), tw, th, 0);
    }
    int cw = 0, ch = 0;
    fl_measure(caption_.c_str(), cw, ch, 0);
    int body = std::max(has_icon ? icon : 0, th);
    // The widest of text, button and caption decides: a text of 200 beside an icon needs 274, a
    // caption of 150 needs 230, so the box is 274 wide.
    int width = std::min(area.w, std::max({tx + tw + margin, bw + 2 * margin, cw + 80}));
    // True only when the area's width has capped the box, as otherwise the width already includes
    // the caption's 80 spare pixels.
    if (cw + 80 > width) caption_ = fit_text(caption_, std::max(1, width - 80), Cut::end);
    label(caption_.c_str());
    int height = std::min(area.h, margin + body + gap + bh + margin);
    size(width, height);

    begin();
    if (has_icon)
      new BoxIcon(margin, th > icon ? margin : margin + (body - icon) / 2,
                  sign == MB_ICONHAND ? BoxIcon::Kind::stop : BoxIcon::Kind::information);
    // A text lower than the icon is centred beside it: 14 pixels against 32 start 9 below the
    // margin. The two spare pixels are there because StaticText wraps again at its own width.
    auto* t = new StaticText(tx, margin + (body - th) / 2, std::min(tw + 2, width - tx), th,
                             FL_ALIGN_LEFT);
    t->set(text_);
    auto* ok = new PushButton((width - bw) / 2, height - margin - bh, bw, bh, IDOK, true);
    ok->label("OK");
    ok->callback(ok_clicked, this);
    end();
    set_modal();
    callback(close_box, this);
    place(this, box.owner, 0, 0, true);
    show_modal_frame(this);
    ok->take_focus();
    Record::line("box_window " + std::to_string(width) + " " + std::to_string(height) + " ok " +
                 std::to_string(ok->x()) + " " + std::to_string(ok->y()) + " " +
                 std::to_string(ok->w()) + " " + std::to_string(ok->h()));
  }

  bool finished() const override { return finished_; }

  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        (Fl::event_key() == FL_Escape || Fl::event_key() == FL_Enter ||
         Fl::event_key() == FL_KP_Enter)) {
      finish();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  // The guard keeps a second key or click from reporting the same box twice. The window is only
  // hidden here, since this runs inside its own event handling, where deleting it would pull the
  // object from under the caller.
  void finish() {
    if (finished_) return;
    finished_ = true;
    hide();
    Record::line("box_closed");
    input::message_box_closed(box_);
    host().reported();
  }
  static void ok_clicked(Fl_Widget*, void* data) { static_cast<MessageWindow*>(data)->finish(); }
  static void close_box(Fl_Widget*, void* data) { static_cast<MessageWindow*>(data)->finish(); }

  int box_;
  std::string caption_, text_;
  bool finished_ = false;
};

}  // namespace

// The constructor already shows the window; the caller owns it, and destroying it takes it off the
// screen.
std::unique_ptr<ModalWindow> make_dialog(const DialogView& view) {
  return std::make_unique<DialogWindow>(view);
}

std::unique_ptr<ModalWindow> make_message_box(const MessageBoxView& box) {
  return std::make_unique<MessageWindow>(box);
}

}  // namespace win::desktop
