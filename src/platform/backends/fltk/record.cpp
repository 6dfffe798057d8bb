// The record of what the desktop back end showed, written through the shared record log.
#include "platform/backends/fltk/desktop_ui.h"
#include "platform/user/record_log.h"

namespace win::desktop {

void Record::open_from_environment() { open_record_from_environment(); }
bool Record::active() { return recording(); }
void Record::line(std::string_view text) { record(text); }

}  // namespace win::desktop
