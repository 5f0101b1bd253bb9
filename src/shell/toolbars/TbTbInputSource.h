#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"

class wxMenu;

// Shows where the live data comes from (ECU, raw log, high file, none) and pops up the main
// window's input-source menu; the main window switches the input and tells the tool.
class TbTbInputSource : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_NONE = 0,
        STATE_ECU = 1,
        STATE_HIGH_FILE = 2,
        STATE_RAW_FILE = 3
    };

    explicit TbTbInputSource(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    wxMenu* getInputMenu() const { return m_inputMenu; }

private:
    // The main window's; not owned.
    wxMenu* m_inputMenu = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbInputSource);
};
