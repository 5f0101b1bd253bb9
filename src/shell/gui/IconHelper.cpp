/*
 * Maps a set id, an icon id and a size to a PNG path and loads that file as an image or a bitmap.
 * The name tables and the current set sit in one shared object, which init has to fill before
 * setIconSet or a lookup can succeed. The loading methods all go through getIconPath, whose empty
 * result is the signal for the placeholder picture.
 */
#include "shell/gui/IconHelper.h"

#include "foundation/common/DirHelper.h"

#include <wx/artprov.h>
#include <wx/filefn.h>

#include <map>

namespace
{
struct Tables
{
    std::map<int, wxString> sets;
    std::map<int, wxString> icons;
    int current = IconHelper::ICON_SET_GRAVEN_BLACK;
};

Tables& tables()
{
    // Built on the first call, so use during the start of other static objects still finds it
    // constructed.
    static Tables t;
    return t;
}

wxImage loadImage(const wxString& path, int size)
{
    if (!path.empty() && wxFileExists(path))
        return wxImage(path, wxBITMAP_TYPE_PNG);
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(size, size)).ConvertToImage();
}

wxBitmap loadBitmap(const wxString& path, int size)
{
    if (!path.empty() && wxFileExists(path))
        return wxBitmap(path, wxBITMAP_TYPE_PNG);
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(size, size));
}
}

void IconHelper::init()
{
    Tables& t = tables();
    t.sets = {
        {ICON_SET_GRAVEN_BLACK, "graven-black"},
        {ICON_SET_GRAVEN_GREY, "graven-grey"},
        {ICON_SET_RAISED_WHITE, "raised-white"},
    };
    t.icons = {
        {ICON_REFRESH, "refresh"},
        {ICON_LEFT, "left"},
        {ICON_RIGHT, "right"},
        {ICON_HOME, "home"},
        {ICON_SEARCH, "search"},
        {ICON_FOLDER, "folder"},
        {ICON_X, "x"},
        {ICON_RECYCLE_EMPTY, "recycle-empty"},
    };
    // A repeated init also drops the choice made through setIconSet.
    t.current = ICON_SET_GRAVEN_BLACK;
}

bool IconHelper::setIconSet(int setId)
{
    Tables& t = tables();
    if (t.sets.find(setId) == t.sets.end())
        return false;
    t.current = setId;
    return true;
}

wxString IconHelper::getIconPath(int setId, int iconId, int size)
{
    const Tables& t = tables();
    auto set = t.sets.find(setId);
    auto icon = t.icons.find(iconId);
    if (set == t.sets.end() || icon == t.icons.end())
        return wxString();
    const wxString sep = DirHelper::getSeparator();
    // Set 1, icon 3 and size 16 lead to sets, graven-grey, 16, home.png below the icons directory.
    // No separator is put before "sets", so the directory text has to end in one.
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "sets" + sep + set->second + sep
                          + wxString::Format("%i", size) + sep + icon->second + ".png";
    return wxFileExists(path) ? path : wxString();
}

wxImage IconHelper::getImage(int iconId, int size)
{
    return getImageOfSet(tables().current, iconId, size);
}

wxBitmap IconHelper::getBitmap(int iconId, int size)
{
    return getBitmapOfSet(tables().current, iconId, size);
}

wxImage IconHelper::getImageOfSet(int setId, int iconId, int size)
{
    return loadImage(getIconPath(setId, iconId, size), size);
}

wxBitmap IconHelper::getBitmapOfSet(int setId, int iconId, int size)
{
    return loadBitmap(getIconPath(setId, iconId, size), size);
}
