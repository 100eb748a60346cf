#pragma once

// The names the desktop and the user's folders know the program by: the title, the organisation
// (per-user settings and cache under Korvessa/Tessarin), the desktop entry and the window icon.
// Once, before the window is made.
void SetUpApplication();
