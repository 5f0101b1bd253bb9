#pragma once

#include "toolkit/bitmapcanvas/InfoWindow.h"

#include <wx/dialog.h>

#include <vector>

class WrappedLine;
class wxStaticBitmap;

// What an update of the support files that the user asked for came to, in a window of its own
// that stays until it is closed: the check in progress, the files found, the downloads, then
// its outcome. The notices that tell an automatic check's outcome slide away after a few
// seconds, with no title and nothing to close them by.
class ManualUpdateWindow : public wxDialog
{
public:
    static const char* const kTitle;

    // One state as it was told, before it was wrapped to the window's width.
    struct Told
    {
        wxString message;
        InfoWindow::Kind kind;
    };

    explicit ManualUpdateWindow(wxWindow* parent);

    // The latest state of the update, in place of the one before; a warning shows its icon.
    void say(const wxString& message, InfoWindow::Kind kind);
    const wxString& getMessage() const;
    InfoWindow::Kind getKind() const;
    // Every state told since the window opened, in order.
    const std::vector<Told>& getTold() const { return m_told; }

private:
    void OnClose(wxCloseEvent& event);

    wxStaticBitmap* m_icon = nullptr;
    WrappedLine* m_message = nullptr;
    InfoWindow::Kind m_kind = InfoWindow::KIND_INFORMATION;
    std::vector<Told> m_told;
};
