// The program's resources as data: the menu "APP_MENU", the accelerators "ZaDazivoZoz",
// the dialog templates 401 and 402 and the icon "DoDudiZeza".
#pragma once
#include "platform/user/user.h"

const res::Resources& program_resources();
// Hands all of them to the window services; WinMain calls it before anything is loaded.
void register_program_resources();
