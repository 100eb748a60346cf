#pragma once
#include <QIcon>

// The names the desktop and the user's folders know the program by: the title, the organisation
// (per-user settings and cache under Korvessa/Tessarin), the desktop entry and the window icon.
// Once, before the window is made.
void SetUpApplication();

// The program's icon, drawn from the same SVG the desktop shows, at the sizes windows ask for.
QIcon ProgramIcon();
