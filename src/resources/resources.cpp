// The program's resources as readable tables. Texts are code page 1251.
#include "resources/resources.h"

#include "platform/codepage.h"
#include "shell/commands.h"
#include "shell/dialogs.h"

namespace {

using res::MenuKind;

// do_command toggles matr for IDM_RASTER only when work_rastr() returns nonzero, so the item
// starts out disabled and greyed.
constexpr UINT kGreyed = MF_DISABLED | MF_GRAYED;

// clang-format off
const res::MenuLine app_menu[] = {
    {0, MenuKind::popup, CP1251("Файл"), 0, 0},
    {1, MenuKind::item, CP1251("Открыть... \tCtrl+O"), IDM_OPEN, 0},
    {1, MenuKind::separator, "", 0, 0},
    {1, MenuKind::item, CP1251("Выход \tF10"), IDM_EXIT, 0},
    {0, MenuKind::popup, CP1251("Параметры"), 0, 0},
    {1, MenuKind::popup, CP1251("Толщина линий"), 0, 0},
    {2, MenuKind::item, CP1251("Тонкие"), IDM_THIN, MF_CHECKED},
    {2, MenuKind::item, CP1251("Средние"), IDM_MEDIUM, 0},
    {2, MenuKind::item, CP1251("Толстые"), IDM_THICK, 0},
    {2, MenuKind::item, CP1251("Толстенные"), IDM_VERYTHICK, 0},
    {2, MenuKind::item, CP1251("Конкретно... \tF7"), IDM_PENWIDTH, 0},
    {1, MenuKind::item, CP1251("Пропорционально"), IDM_PROPOR, 0},
    {1, MenuKind::item, CP1251("Инверсия \tIns"), IDM_INVERS, 0},
    {1, MenuKind::item, CP1251("Растровый шрифт"), IDM_RASTER, kGreyed},
    {0, MenuKind::popup, "&?", 0, 0},
    {1, MenuKind::item, CP1251("О программе..."), IDM_ABOUT, 0},
    {1, MenuKind::separator, "", 0, 0},
    {1, MenuKind::item, CP1251("О файле... \tF2"), IDM_FILEINFO, 0},
};

// The number at the start of each app_menu line is its depth, so the order of the lines is the
// structure: IDM_THIN at depth 2 belongs to the popup at depth 1 above it, and IDM_PROPOR, back at
// depth 1, closes that inner popup.
const res::Menu menus[] = {{"APP_MENU", app_menu}};

// Virtual keys; FNOINVERT: the menu bar is not highlighted when a key is used.
constexpr BYTE kKey = FVIRTKEY | FNOINVERT;
// These entries send the same identifiers as the menu, so do_command serves both. The key names
// after the tab in the menu texts are only text: a key changed here must be changed there too.
// IDM_PRESET has no menu line and is reached by F11 alone.
const ACCEL accelerator_keys[] = {
    {kKey | FCONTROL, 0x4F, IDM_OPEN},  // Ctrl+O
    {kKey, VK_F2, IDM_FILEINFO},
    {kKey, VK_F10, IDM_EXIT},
    {kKey, VK_F7, IDM_PENWIDTH},
    {kKey, VK_INSERT, IDM_INVERS},
    {kKey, VK_F11, IDM_PRESET},
};

const res::Accelerators accelerators[] = {{"ZaDazivoZoz", accelerator_keys}};

// DS_SETFONT goes with the font name and size in each dialog entry, and the dialog units of all
// positions and sizes scale with that font. WS_VISIBLE is not needed here, since DialogBox shows
// the window itself.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Controls do need WS_VISIBLE: showing the dialog does not show a child that lacks it.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

//                               class     text   id  style                                x   y  cx  cy
const res::DialogControl about_controls[] = {
    {"STATIC", "DoDudiZeza", -1, kChild | SS_ICON,                                        51, 25, 18, 20},
    {"BUTTON", "Ok", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP,                        40, 81, 40, 14},
};

// The order is the tab order, so the edit field comes first and takes the focus when OPHANDPROC
// returns 1 from WM_INITDIALOG. Its text is empty here because that same message fills in t_lin.
// The labels frame the field: the left one ends at 50, the field runs from 53 to 71 and the unit
// begins at 73.
const res::DialogControl pen_width_controls[] = {
    {"EDIT", "", IDC_PENWIDTH_EDIT, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP,            53, 13, 18, 12},
    {"BUTTON", "Ok", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP,                       114,  5, 40, 14},
    {"BUTTON", CP1251("Отмена"), IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP,          114, 24, 40, 14},
    {"STATIC", CP1251("Ширина пера"), -1, kChild | SS_RIGHT | WS_GROUP,                    0, 15, 50, 10},
    {"STATIC", CP1251("пикселов"), -1, kChild | SS_LEFT | WS_GROUP,                       73, 15, 35, 10},
};

// Controls must fit the width given here: in the pen-width dialog the buttons end at 114 + 40 =
// 154 of 163.
const res::Dialog dialogs[] = {
    {IDD_ABOUT, kDialogStyle, 20, 20, 120, 102, CP1251("О программе RoRezivi"), "Helv", 8,
     about_controls},
    {IDD_PENWIDTH, kDialogStyle, 44, 55, 163, 42, CP1251("RoRezivi: Ширина пера"), "Helv", 8,
     pen_width_controls},
};

// A monitor showing a small vector drawing: a house, a ground line, a zig-zag and strokes
// in the picture colours on a black screen.
const char* const icon_rows[] = {
    "77777777777777777777777777777777",
    "70000000000000000000000000000007",
    "70ffffffffffffffffffffffffffff07",
    "70f77777777777777777777777777807",
    "70f78888888888888888888888887807",
    "70f78000000000000000000000087807",
    "70f7800f0000000000000c000c087807",
    "70f780f0f0000e000000c0c0c0087807",
    "70f7800f0000e0e00000c0c0c0087807",
    "70f7800000ee000ee00c000c00087807",
    "70f780000e0000000e00000000087807",
    "70f78000eeeeeeeeeee0000000087807",
    "70f78000e000000000e0aaaaaa087807",
    "70f78000e000eee000e0000000087807",
    "70f78000e000e0e000e0ddddd0087807",
    "70f78000e000e0e000e0000000087807",
    "70f780bbebbbbbbbbbebbbbbbb087807",
    "70f78000000000000000000000087807",
    "70f78000000000000000000000087807",
    "70f78888888888888888888888887807",
    "70f77777777777777777777777a77807",
    "70f77777777777777777777777777807",
    "70f88888888888888888888888888807",
    "70000000000000000000000000000007",
    "77777777777788888888777777777777",
    "77777777777788888888777777777777",
    "77777778ffffffffffffffff87777777",
    "77777778888888888888888887777777",
    "77777778888888888888888887777777",
    "77777770000000000000000007777777",
    "77777777777777777777777777777777",
    "77777777777777777777777777777777",
};

// Each character of icon_rows is a hexadecimal index into these sixteen colours, so c is entry 12,
// pure red. The rows must stay 32 strings of 32 characters to match the size. The About dialog's
// SS_ICON control names this icon in its text, so a new name has to go in both places.
const res::Icon icons[] = {
    {"DoDudiZeza", 32, 32,
     {RGB(0, 0, 0), RGB(0, 0, 128), RGB(0, 128, 0), RGB(0, 128, 128),
      RGB(128, 0, 0), RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(0, 0, 255), RGB(0, 255, 0), RGB(0, 255, 255),
      RGB(255, 0, 0), RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)},
     icon_rows},
};
// clang-format on

const res::Resources all_resources = {menus, accelerators, dialogs, icons};

}  // namespace

const res::Resources& program_resources() { return all_resources; }

// The tables have static storage, so a reference to them stays valid until the program ends.
void register_program_resources() { res::register_resources(all_resources); }
