#pragma once

#include <wx/artprov.h>
#include <wx/bitmap.h>

#include <map>

// The file browser's own icons from the icons folder, at the size asked for. While it is on
// the provider stack, its ids reach it first; other ids go on to the next provider.
class FileOpenArtProvider : public wxArtProvider
{
public:
    FileOpenArtProvider();

    // The file each id is read from.
    static const std::map<wxString, wxString>& files();

protected:
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;

private:
    std::map<wxString, wxBitmap> m_bitmaps;
};
