#pragma once

class wxTopLevelWindow;

// What a window's width must be for its title bar to show the whole title: the text as title
// bars draw it, bold, beside the window's icon and its close box.
int titleBarWidth(const wxTopLevelWindow& window);
