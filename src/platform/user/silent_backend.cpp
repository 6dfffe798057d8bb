// The silent back end: windows shown nowhere, modal windows closed at once, and input
// that ends the message loop.
#include "platform/user/silent_backend.h"

#include <algorithm>

#include "platform/user/user.h"

namespace win {

int SilentBackend::system_metric(int) { return 0; }

void SilentBackend::create_window(const WindowView& window) {
  if (main_ == 0) main_ = window.hwnd;
}

void SilentBackend::destroy_window(HWND hwnd) {
  if (hwnd == main_) main_ = 0;
}

void SilentBackend::show_dialog(const DialogView& dialog) { dialogs_.push_back(dialog.hwnd); }

void SilentBackend::close_dialog(HWND dialog) {
  dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), dialog), dialogs_.end());
}

void SilentBackend::show_message_box(const MessageBoxView& box) {
  input::message_box_closed(box.box);
}

void SilentBackend::begin_open_dialog(const OpenFileRequest& request) {
  input::open_dialog_done(request.dialog, OpenFileResult{});  // cancelled
}

void SilentBackend::wait_input() {
  if (!dialogs_.empty()) {
    input::dialog_close(dialogs_.back());
  } else if (main_ != 0) {
    input::close(main_);
  } else {
    PostQuitMessage(0);
  }
}

}  // namespace win
