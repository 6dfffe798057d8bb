// The web back end: shows the services' windows through the page's script and turns the
// page's queue of the person's actions into input. Everything of the program runs between
// the back end's calls: the script only queues, and the back end reports after wait_input
// has taken what was queued.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/web/page_json.h"
#include "platform/backends/web/web.h"
#include "platform/codepage.h"
#include "platform/user/backend.h"
#include "platform/user/cursor.h"
#include "platform/user/menu.h"

// ---- the page's side: web/page.js keeps `Module.page` -----------------------------------------
// clang-format off
EM_JS(int, page_metric, (int index), { return Module.page.metric(index); });
EM_JS(void, page_call, (const char* what, const char* json), {
  Module.page.call(UTF8ToString(what), JSON.parse(UTF8ToString(json)));
});
EM_JS(void, page_present, (int hwnd, const uint8_t* rgba, int width, int height), {
  Module.page.present(hwnd, new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                      width, height);
});
EM_JS(void, page_download, (const char* name, const char* type, const uint8_t* bytes, int size), {
  Module.page.download(UTF8ToString(name), UTF8ToString(type), HEAPU8.slice(bytes, bytes + size));
});
EM_ASYNC_JS(void, page_wait, (), { await Module.page.waitForInput(); });
// The next queued action: its kind, up to six numbers into `numbers`; 0 when none is left.
EM_JS(int, page_next, (int* numbers), {
  const e = Module.page.nextInput();
  if (!e) return 0;
  for (let i = 0; i < 6; ++i) HEAP32[(numbers >> 2) + i] = (e.numbers && e.numbers[i]) | 0;
  return e.kind;
});
// The current action's text (UTF-8) into buf, cut to size - 1 bytes; the length it needs.
EM_JS(int, page_text, (char* buf, int size), {
  const t = Module.page.currentText();
  if (size > 0) stringToUTF8(t, buf, size);
  return lengthBytesUTF8(t);
});
EM_JS(int, page_file_count, (), { return Module.page.currentFiles().length; });
EM_JS(int, page_file_name, (int i, char* buf, int size), {
  const n = Module.page.currentFiles()[i].name;
  if (size > 0) stringToUTF8(n, buf, size);
  return lengthBytesUTF8(n);
});
// Writes the current action's file i to `path` in the module's file system, in place of any
// file there; 1 when written. A file the page could not read leaves nothing there.
EM_JS(int, page_store_file, (int i, const char* path), {
  const name = UTF8ToString(path), bytes = Module.page.currentFiles()[i].bytes;
  try { FS.unlink(name); } catch (e) { /* not there */ }
  if (!(bytes instanceof Uint8Array)) return 0;
  try {
    FS.writeFile(name, bytes);
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace win::web {
namespace {

// The kinds of queued actions, as web/page.js numbers them.
enum Kind {
  kKey = 1,           // vk, modifiers
  kMenu = 2,          // command id
  kResize = 3,        // width, height
  kExpose = 4,        //
  kDialogText = 5,    // dialog, control id; text
  kDialogButton = 6,  // dialog, control id
  kDialogKey = 7,     // dialog, vk
  kDialogClose = 8,   // dialog
  kBoxClosed = 9,     // box
  kOpenChosen = 10,   // dialog, filter index; file 0
  kOpenCancelled = 11,
  kDrop = 12,    // files
  kExport = 13,  // 0 PNG, 1 SVG
  kClose = 14,   // the window's close request
  kWheel = 15,   // window, x, y, delta, modifiers
  kButton = 16,  // window, x, y, 1 pressed or 0 released, modifiers
  kMove = 17,    // window, x, y, 1 with the button held, modifiers
};

constexpr int kNumbers = 6;  // the most numbers an action carries

std::string current_text() {
  int n = page_text(nullptr, 0);
  std::string s(size_t(n) + 1, '\0');
  page_text(s.data(), n + 1);
  s.resize(size_t(n));
  return s;
}

// A name the person's file had on their machine, made safe to keep in the file folder: its
// last part only, without control characters, at most 200 bytes of whole characters. The
// machine may be any system, so either slash ends a folder here, whatever this page's own
// paths allow: a name with a backslash is cut there on purpose.
std::string safe_name(const std::string& utf8) {
  std::string name = utf8.substr(std::min(utf8.size(), utf8.find_last_of("/\\") + 1));
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  if (!cp::valid_utf8(name)) name = cp::cp1251_to_utf8(name);
  if (name.size() > 200) {
    size_t cut = 200;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  if (name.empty() || name == "." || name == "..") name = "picture";
  return name;
}

// The name as the program holds it: code page 1251 when it can hold the name whole, else
// its UTF-8 bytes, which the file services take unchanged. The file services read a name
// that is valid UTF-8 as UTF-8, so a 1251 form that happens to be valid UTF-8 too ("Рђ"
// is the bytes of "А") would name another file: such a name stays UTF-8.
std::string program_name(const std::string& utf8) {
  std::string converted = cp::utf8_to_cp1251(utf8);
  const bool whole = cp::cp1251_to_utf8(converted) == utf8;
  return whole && (converted == utf8 || !cp::valid_utf8(converted)) ? converted : utf8;
}

// Keeps the current action's file i in the file folder, under its name in UTF-8 as the
// module's file system holds names; the path as the program holds it, which the file
// services turn back into that name. A file that could not be kept is not there, and the
// program says that it cannot read it.
std::string store_file(int i) {
  int n = page_file_name(i, nullptr, 0);
  std::string name(size_t(n) + 1, '\0');
  page_file_name(i, name.data(), n + 1);
  name.resize(size_t(n));
  const std::string kept = safe_name(name);
  page_store_file(i, (std::string(kFileFolder) + "/" + kept).c_str());
  return std::string(kFileFolder) + "/" + program_name(kept);
}

// A kept file's path within the working folder: its name.
std::string by_name(const std::string& path) {
  const std::string folder = std::string(kFileFolder) + "/";
  return path.starts_with(folder) ? path.substr(folder.size()) : path;
}

class WebBackend final : public Backend {
 public:
  // The file folder is the program's working folder: the program holds the person's files
  // by their names alone and names them so in its messages, as the person knows them.
  explicit WebBackend(Exports exports) : exports_(std::move(exports)) {
    mkdir(kFileFolder, 0755);
    chdir(kFileFolder);
  }

  int system_metric(int index) override { return page_metric(index); }

  void create_window(const WindowView& view) override {
    std::string json = R"({"hwnd":)" + std::to_string(view.hwnd) + R"(,"caption":)" +
                       json_string(cp::cp1251_to_utf8(view.caption)) + R"(,"width":)" +
                       std::to_string(view.client_width) + R"(,"height":)" +
                       std::to_string(view.client_height) + R"(,"icon":)" +
                       icon_json(icon_resource(view.icon)) + "}";
    page_call("createWindow", json.c_str());
    if (view.menu) menu_changed(view.hwnd, view.menu);
  }

  void show_window(HWND hwnd, int) override { call("showWindow", hwnd); }
  void destroy_window(HWND hwnd) override { call("destroyWindow", hwnd); }

  void set_caption(HWND hwnd, const std::string& caption) override {
    const std::string picture = exports_.picture_name ? exports_.picture_name() : std::string();
    std::string json = R"({"hwnd":)" + std::to_string(hwnd) + R"(,"caption":)" +
                       json_string(cp::cp1251_to_utf8(caption)) + R"(,"picture":)" +
                       json_string(picture) + "}";
    page_call("setCaption", json.c_str());
  }

  void menu_changed(HWND hwnd, HMENU menu) override {
    const std::vector<MenuItem>* bar = menu_bar(menu);
    std::string json = R"({"hwnd":)" + std::to_string(hwnd) + R"(,"menu":)" +
                       (bar ? menu_json(*bar) : std::string("[]")) + "}";
    page_call("setMenu", json.c_str());
  }

  void present(HWND hwnd, const gdi::Framebuffer& client) override {
    const int w = client.width(), h = client.height();
    auto rgb = client.pixels();
    rgba_.resize(size_t(w) * size_t(h) * 4);
    uint8_t* out = rgba_.data();
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
      out[i * 4] = rgb[i * 3];
      out[i * 4 + 1] = rgb[i * 3 + 1];
      out[i * 4 + 2] = rgb[i * 3 + 2];
      out[i * 4 + 3] = 255;
    }
    page_present(int(hwnd), out, w, h);
  }

  void set_cursor(HCURSOR cursor) override {
    std::string json =
        std::string(R"({"wait":)") + (cursor_id(cursor) == IDC_WAIT ? "true" : "false") + "}";
    page_call("setCursor", json.c_str());
  }

  void beep(UINT type) override {
    std::string json = R"({"type":)" + std::to_string(type) + "}";
    page_call("beep", json.c_str());
  }

  void show_dialog(const DialogView& dialog) override {
    page_call("showDialog", dialog_json(dialog).c_str());
  }
  void dialog_changed(const DialogView& dialog) override {
    page_call("dialogChanged", dialog_json(dialog).c_str());
  }
  void close_dialog(HWND dialog) override { call("closeDialog", dialog); }

  void show_message_box(const MessageBoxView& box) override {
    page_call("showMessageBox", message_box_json(box).c_str());
  }

  void begin_open_dialog(const OpenFileRequest& request) override {
    page_call("beginOpenDialog", open_request_json(request).c_str());
  }

  void wait_input() override {
    page_wait();
    int n[kNumbers];
    while (int kind = page_next(n)) take(kind, n);
  }

 private:
  void call(const char* what, HWND hwnd) {
    std::string json = R"({"hwnd":)" + std::to_string(hwnd) + "}";
    page_call(what, json.c_str());
  }

  void take(int kind, const int* n) {
    const HWND h = HWND(n[0]);
    switch (kind) {
      case kKey: input::key(HWND(n[0]), WORD(n[1]), unsigned(n[2])); break;
      case kMenu: input::menu_command(h, n[1]); break;
      case kResize: input::resize(h, std::max(1, n[1]), std::max(1, n[2])); break;
      case kExpose: input::expose(h); break;
      case kClose: input::close(h); break;
      case kWheel: input::mouse_wheel(h, n[1], n[2], n[3], unsigned(n[4])); break;
      case kButton: input::mouse_button(h, n[1], n[2], n[3] != 0, unsigned(n[4])); break;
      case kMove: input::mouse_move(h, n[1], n[2], n[3] != 0, unsigned(n[4])); break;
      case kDialogText: input::dialog_text(h, n[1], cp::utf8_to_cp1251(current_text())); break;
      case kDialogButton: input::dialog_button(h, n[1]); break;
      case kDialogKey: input::dialog_key(h, WORD(n[1])); break;
      case kDialogClose: input::dialog_close(h); break;
      case kBoxClosed: input::message_box_closed(n[0]); break;
      case kOpenChosen: {
        OpenFileResult r;
        if (page_file_count() > 0) {
          r.outcome = OpenFileResult::Outcome::chosen;
          r.path = by_name(store_file(0));
        }
        r.filter_index = DWORD(std::max(1, n[1]));
        input::open_dialog_done(n[0], r);
        break;
      }
      case kOpenCancelled: input::open_dialog_done(n[0], OpenFileResult{}); break;
      case kDrop: {
        std::vector<std::string> paths;
        for (int i = 0, count = page_file_count(); i < count; ++i)
          paths.push_back(by_name(store_file(i)));
        if (!paths.empty()) input::files_dropped(h, paths);
        break;
      }
      case kExport: export_view(n[1] == 1); break;
      default: break;
    }
  }

  void export_view(bool svg) {
    std::vector<uint8_t> bytes;
    const auto& make = svg ? exports_.svg : exports_.png;
    if (!make || !make(&bytes)) return;
    page_download(svg ? "rorezivi.svg" : "rorezivi.png", svg ? "image/svg+xml" : "image/png",
                  bytes.data(), int(bytes.size()));
  }

  Exports exports_;
  std::vector<uint8_t> rgba_;
};

}  // namespace
}  // namespace win::web

void install_web_backend(win::web::Exports exports) {
  win::set_backend(std::make_unique<win::web::WebBackend>(std::move(exports)));
}
