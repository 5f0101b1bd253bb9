#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

// The small button icons: PNG files in named sets below the icons directory, one folder per
// size (<icons>/sets/<set>/<size>/<icon>.png). A missing set, icon or file never fails a call:
// the art provider's missing-image picture of the asked size stands in.
class IconHelper
{
public:
    enum IconSet
    {
        ICON_SET_GRAVEN_BLACK = 0,
        ICON_SET_GRAVEN_GREY = 1,
        ICON_SET_RAISED_WHITE = 2
    };

    enum Icon
    {
        ICON_REFRESH = 0,
        ICON_LEFT = 1,
        ICON_RIGHT = 2,
        ICON_HOME = 3,
        ICON_SEARCH = 4,
        ICON_FOLDER = 5,
        ICON_X = 6,
        ICON_RECYCLE_EMPTY = 7
    };

    // Fills the set and icon tables and selects set 0; until then every path is empty.
    static void init();
    // False, changing nothing, for an id that is not in the set table.
    static bool setIconSet(int setId);
    // The icon file's full path; "" for an unknown set or icon, or when there is no such file.
    static wxString getIconPath(int setId, int iconId, int size);

    // The icon from the current set.
    static wxImage getImage(int iconId, int size);
    static wxBitmap getBitmap(int iconId, int size);

    static wxImage getImageOfSet(int setId, int iconId, int size);
    static wxBitmap getBitmapOfSet(int setId, int iconId, int size);

private:
    IconHelper() = delete;
};
