// Files dragged from the desktop onto a window: a window that accepts them gets
// WM_DROPFILES with a drop handle, reads the names from it and lets it go.
#pragma once
#include "platform/types.h"

constexpr UINT WM_DROPFILES = 0x0233;

using HDROP = WPARAM;  // travels in wParam

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF: the number of files. Otherwise the index-th name (from 0): with file null
// its length, else it is copied into file, cut to size - 1 characters and terminated, and
// the number of characters copied is returned. 0 for an unknown handle or index.
UINT DragQueryFile(HDROP hdrop, UINT index, char* file, UINT size);
void DragFinish(HDROP hdrop);
