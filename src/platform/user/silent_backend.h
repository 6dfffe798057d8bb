// The back end the window services use when none is installed: no screen and no person.
// Windows are shown nowhere, every modal window is closed as soon as it opens, and the
// first wait for input closes the main window, so a message loop ends on its own.
#pragma once
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/backend.h"

namespace win {

class SilentBackend final : public Backend {
 public:
  int system_metric(int index) override;
  void create_window(const WindowView& window) override;
  void show_window(HWND, int) override {}
  void destroy_window(HWND hwnd) override;
  void set_caption(HWND, const std::string&) override {}
  void menu_changed(HWND, HMENU) override {}
  void present(HWND, const gdi::Framebuffer&) override {}
  void set_cursor(HCURSOR) override {}
  void beep(UINT) override {}
  void show_dialog(const DialogView& dialog) override;
  void dialog_changed(const DialogView&) override {}
  void close_dialog(HWND dialog) override;
  void show_message_box(const MessageBoxView& box) override;
  void begin_open_dialog(const OpenFileRequest& request) override;
  void wait_input() override;
  // No one waits for a timer or a file here: the wait closes the main window as any does.
  void wait_input_for(int, int) override { wait_input(); }

 private:
  HWND main_ = 0;
  std::vector<HWND> dialogs_;  // open dialog boxes, the newest last
};

}  // namespace win
