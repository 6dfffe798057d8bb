// Cursors: the arrow and the hourglass, the one shown now, and the hook that shows it.
// Cursor handles carry the tag 3 in their top byte, as the drawing objects carry theirs.
#include "platform/user/cursor.h"

#include <cstdint>
#include <iterator>

#include "platform/gdi/device.h"

namespace {

constexpr uint32_t kCursorTag = 0x0300'0000;
constexpr uint32_t kIndexMask = 0x00FF'FFFF;

// The cursors that LoadCursor hands out, by table index.
constexpr int kCursorIds[] = {IDC_ARROW, IDC_WAIT};

struct Cursors {
  HCURSOR shown = kCursorTag | 1;  // the arrow
  void (*hook)(HCURSOR) = nullptr;
};

Cursors& cursors() {
  static Cursors c;
  return c;
}

}  // namespace

namespace win {

HCURSOR current_cursor() { return cursors().shown; }

int cursor_id(HCURSOR cursor) {
  if ((cursor & ~kIndexMask) != kCursorTag) return 0;
  uint32_t index = cursor & kIndexMask;
  if (index == 0 || index > std::size(kCursorIds)) return 0;
  return kCursorIds[index - 1];
}

void set_cursor_hook(void (*hook)(HCURSOR)) { cursors().hook = hook; }

}  // namespace win

HCURSOR LoadCursor(HINSTANCE inst, int id) {
  if (inst != 0) return 0;  // the program carries no cursors of its own
  for (size_t i = 0; i < std::size(kCursorIds); ++i)
    if (kCursorIds[i] == id) return kCursorTag | HCURSOR(i + 1);
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  Cursors& c = cursors();
  if (cursor != 0 && win::cursor_id(cursor) == 0) {
    gdi::note_bad_handle();
    return 0;
  }
  HCURSOR previous = c.shown;
  c.shown = cursor;
  if (c.hook) c.hook(cursor);
  return previous;
}
