// The views of the window services written as JSON for the page's script: the menu bar,
// dialog boxes, message boxes and the open dialog. Texts are turned from code page 1251
// into UTF-8 on the way.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/backend.h"
#include "platform/user/menu.h"

namespace win::web {

// A JSON string literal of UTF-8 text, quotes included; control characters escaped.
std::string json_string(std::string_view utf8);

// [{"kind":"popup","text":..,"items":[..]}, {"kind":"item","id":..,"text":..,"checked":..,
// "grayed":..,"disabled":..}, {"kind":"separator"}]
std::string menu_json(const std::vector<MenuItem>& bar);
// {"hwnd","owner","template","x","y","cx","cy","caption","focus","controls":[{"hwnd","id",
// "class","style","x","y","cx","cy","text","enabled","limit","icon"}]}; an SS_ICON static
// carries its icon as {"width","height","rgb":[0xRRGGBB, ...]} or null.
std::string dialog_json(const DialogView& dialog);
// An icon as {"width","height","rgb":[0xRRGGBB, ...]}, or null for none.
std::string icon_json(const res::Icon* icon);
// {"box","owner","caption","text","icon":"stop"|"information"|"none"}
std::string message_box_json(const MessageBoxView& box);
// {"dialog","owner","title","file","filters":[{"text","pattern"}],"index"}
std::string open_request_json(const OpenFileRequest& request);

}  // namespace win::web
