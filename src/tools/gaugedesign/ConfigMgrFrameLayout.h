#pragma once

#include "foundation/config/ConfigMgrBase.h"

#include <wx/gdicmn.h>

class MainGuiConfig;
class wxWindow;

// The position, size and window states of a frame other than the main window, in gui.cfg
// under "/autosavedlayout/" followed by the frame's name.
class ConfigMgrFrameLayout : public ConfigMgrBase
{
public:
    ConfigMgrFrameLayout(ConfigFile* file, const wxString& name);

    // Stored values that are not whole numbers give the defaults 50, 50, 500 by 100; the
    // current group stays at the frame's group.
    void load(wxObject* record) override;
    // The rules of the main window: a maximised or full-screen frame keeps the restored
    // geometry stored earlier. Writes the file at once.
    bool save(wxObject* record) override;

    // Applies the stored state to the frame, kept inside the area (wxDefaultRect stands for
    // the whole display).
    void loadLayout(wxWindow* frame, const wxString& name, const wxRect& area);
    // The same under the frame's run-time class name.
    void loadLayout(wxWindow* frame, const wxRect& area);
    // False when the file could not be written.
    bool saveLayout(wxWindow* frame, const wxString& name);
    bool saveLayout(wxWindow* frame);

    // A position not strictly inside the area becomes 50; a width or height larger than the
    // area's becomes 500 or 400.
    static void clampToArea(MainGuiConfig& config, const wxRect& area);

    wxString getGroup() const { return m_baseGroup + m_name; }

private:
    wxString m_baseGroup;
    wxString m_name;
};
