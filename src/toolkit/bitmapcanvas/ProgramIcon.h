#pragma once

#include <wx/icon.h>

class wxTopLevelWindow;

// The program's window icon, "quorLogoIcon2.png" in the icons folder.
class ProgramIcon
{
public:
    // A null icon when the file is not there.
    static wxIcon get();
    // Leaves the window's icon alone when there is no program icon.
    static void apply(wxTopLevelWindow* window);

private:
    ProgramIcon() = delete;
};
