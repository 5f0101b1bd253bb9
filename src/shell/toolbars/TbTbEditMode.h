#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"

#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <memory>

class GaugeGroupManager;
class GaugeGroupManagerIF;
class wxMenu;

// Switches the gauges between edit and view mode. The mode is the group manager's flag; the
// tool reads it at every click and blinks its picture once a second while edit mode is on.
// In edit mode a right click offers to save the gauges' layout, with or without leaving.
class TbTbEditMode : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_ON = 0,
        STATE_ON_BLINK = 1,
        STATE_OFF = 2
    };
    static constexpr int kBlinkMs = 1000;

    explicit TbTbEditMode(int toolId = -1);
    ~TbTbEditMode() override;

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    void onBlinkTimer(wxTimerEvent& event);
    void OnSaveMenu(wxCommandEvent& event);

    GaugeGroupManagerIF* getManager() const { return m_gaugeGroupManager; }
    wxMenu* getMenu() const { return m_menu.get(); }
    int getSaveId() const { return m_saveId; }
    int getSaveAndViewId() const { return m_saveAndViewId; }
    wxTimer& getBlinkTimer() { return m_blinkTimer; }

private:
    // False, told to the user, when the layout was not stored.
    bool saveLayout();
    // The manager's question for layout changes not saved; true (go on leaving) when the
    // store cannot be read.
    bool settle(GaugeGroupManager& manager);

    GaugeGroupManagerIF* m_gaugeGroupManager = nullptr;
    std::unique_ptr<wxMenu> m_menu;
    int m_saveId = wxID_NONE;
    int m_saveAndViewId = wxID_NONE;
    wxTimer m_blinkTimer;
    // The bar the menu's choices are bound on; it may go before the tool.
    wxWeakRef<wxToolBar> m_menuBar;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbEditMode);
};
