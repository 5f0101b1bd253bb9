/*
 * Loads a fixed set of icons once, when the provider is made, and answers art requests from
 * memory, scaled where the size differs. An id it does not know or could not load yields
 * wxNullBitmap, which lets wxWidgets ask the next provider.
 */
#include "tools/filebrowser/FileOpenArtProvider.h"

#include "foundation/common/DirHelper.h"

#include <wx/image.h>
#include <wx/log.h>

const std::map<wxString, wxString>& FileOpenArtProvider::files()
{
    static const std::map<wxString, wxString> kFiles = {
        {"FO_GO_UP_ICON", "icon_parent_folder.png"}, {"FO_FOLDER_ICON", "icon_folder.png"},
        {"FO_QUOR_FILE", "default.png"},             {"FO_ICON_DOWN", "icon_down.png"},
        {"FO_ICON_UP", "icon_up.png"},               {"FO_QUOR_CFG", "icon_nfile.png"},
        {"FO_ICON_ANALYZE", "icon_analyze.png"},     {"FO_ICON_SEARCH", "icon_search.png"},
        {"FO_ICON_MAGNIFY", "icon-search.png"},      {"FO_ICON_GPS", "icon_compass.png"},
        {"FO_ICON_SAT", "icon_sat2.png"},            {"FO_RENAME_FILE", "calendar_32.png"},
        {"FO_ICON_CLEAN", "icon_broom.png"}};
    return kFiles;
}

FileOpenArtProvider::FileOpenArtProvider()
{
    // Loading PNG files needs the handler, which may be registered already; wxImage takes
    // ownership of a new one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxString folder = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    for (const auto& entry : files())
    {
        wxBitmap bitmap;
        // A missing file leaves an invalid bitmap under its id, which CreateBitmap later answers
        // like an unknown id.
        if (wxFileExists(folder + entry.second))
            bitmap.LoadFile(folder + entry.second, wxBITMAP_TYPE_PNG);
        m_bitmaps[entry.first] = bitmap;
    }
}

wxBitmap FileOpenArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient& /*client*/, const wxSize& size)
{
    const auto found = m_bitmaps.find(id);
    if (found == m_bitmaps.end() || !found->second.IsOk())
        return wxNullBitmap;
    const wxBitmap& stored = found->second;
    if (size.GetWidth() == stored.GetWidth() && size.GetHeight() == stored.GetHeight())
        return stored;
    // Scaling needs a size; a request for the default size gets nothing.
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return wxNullBitmap;
    // The result is made anew for each request and the stored bitmap stays at its own size, so
    // repeated scaling does not add up in blur.
    const wxImage image = stored.ConvertToImage().Scale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}
