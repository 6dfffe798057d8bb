// Shared by the files of the window services: the nested message loop, the open-dialog
// bookkeeping that the common dialog builds on and the drop bookkeeping of the drop services.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace win::detail {

// Runs a modal window's message loop until done() holds: queued input is acted on, messages
// posted to dialogs are dispatched, windows that need it are painted, and otherwise the back
// end waits for input. Messages posted to other windows wait for the outer loop.
void modal_loop(const std::function<bool()>& done);

// The open dialog: a number for the next one, and its result once the back end reported it.
int new_open_dialog();
std::optional<OpenFileResult> take_open_result(int dialog);  // empty while it is still up
void set_open_result(int dialog, const OpenFileResult& result);
void end_open_dialog(int dialog);

// What CommDlgExtendedError answers.
DWORD& last_dialog_error();

// Dropped files: whether a window called DragAcceptFiles, a new drop handle holding the
// names, and a clean slate for reset_services.
bool accepts_files(HWND hwnd);
WPARAM new_drop(std::vector<std::string> names);
void reset_drops();

}  // namespace win::detail
