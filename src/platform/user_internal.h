// Shared by the files of the window services: the nested message loop and the open-dialog
// bookkeeping that the common dialog builds on.
#pragma once
#include <functional>
#include <optional>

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

}  // namespace win::detail
