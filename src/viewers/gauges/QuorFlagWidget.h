#pragma once

#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/hashmap.h>
#include <wx/timer.h>

#include <memory>

class LayoutUpdaterBase;
class MenuExtendsHandlerBase;
class QuorFlagDescManager;
class QuorFlagStateDesc;
class SymbolNameSaverBase;
class wxMenuEvent;
class wxPaintEvent;
class wxTimerEvent;

WX_DECLARE_HASH_MAP(int, long, wxIntegerHash, wxIntegerEqual, FlagMenuItemHash);

// The flag gauge (gauge type 4): the integer part of its flag symbol's value picks a state of
// the flag's descriptor, shown as a box of the state's colours with its text centred; a
// state with a second pair of colours flashes. Its menu switches it to another flag.
class QuorFlagWidget : public QuorWidgetBase
{
public:
    // The command id of "Show help".
    static constexpr int ID_SHOW_HELP = 1;

    QuorFlagWidget();
    // Sets the properties' height to a quarter of their width, the width to the widest state
    // text when the flag autosizes, and "windowStyle" to a sunken border.
    QuorFlagWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                   GaugeProperties& properties);
    ~QuorFlagWidget() override;

    void SetValue(double value) override;
    void updateWidget() override {}
    void refreshView() override {}
    void SetValueIdx(int /*index*/) override {}
    void InitGauge() override;
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    wxString getFlagName() const { return getSymbolName(); }
    // The widest state text at the point size, plus 6; 5 for a flag without states.
    int measureTextWidth(int pointSize);
    // Never below 1, however low the window.
    static int fontSizeForHeight(int height);

    // What a paint draws: the state's colours with its text centred.
    void render(wxDC& dc);
    // Appends "Select symbol" with the flags by group, the owner's entries and "Show help".
    void buildFlagMenu(wxMenu* menu);

    // Listeners set by the widget's creator; none is owned.
    void setSymbolNameSaver(SymbolNameSaverBase* saver) { m_symbolNameSaver = saver; }
    SymbolNameSaverBase* getSymbolNameSaver() const { return m_symbolNameSaver; }
    void setLayoutUpdater(LayoutUpdaterBase* updater) { m_layoutUpdater = updater; }
    LayoutUpdaterBase* getLayoutUpdater() const { return m_layoutUpdater; }
    void setMenuExtender(MenuExtendsHandlerBase* extender) { m_menuExtender = extender; }
    MenuExtendsHandlerBase* getMenuExtender() const { return m_menuExtender; }

    // The help page of the shown flag, or "" when it has none that may be opened.
    wxString helpPagePath();

    const QuorFlagStateDesc* getCurrentState() const { return m_currentState.get(); }
    int getLastIndex() const { return m_lastIndex; }
    int getFlashPhase() const { return m_flashPhase; }
    const wxTimer& getFlashTimer() const { return m_flashTimer; }
    bool isCloseMenu() const { return m_isCloseMenu; }
    const FlagMenuItemHash& getMenuItemMap() const { return m_menuItems; }

    void OnRightDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMenuHL(wxMenuEvent& event);
    void OnShowHelp(wxCommandEvent& event);
    void OnFlagSelected(wxCommandEvent& event);

private:
    void initFields();
    // Unbinds the flag items of the last menu and forgets their meaning.
    void releaseFlagMenu();
    void showState(const QuorFlagStateDesc& state);

    // A copy of the state shown: the store may reload or drop its states while it is shown.
    std::unique_ptr<QuorFlagStateDesc> m_currentState;
    QuorFlagDescManager* m_flagDescs = nullptr;
    bool m_isCloseMenu = false;
    int m_lastIndex = -1;
    FlagMenuItemHash m_menuItems;
    wxTimer m_flashTimer;
    int m_flashPhase = 0;
    SymbolNameSaverBase* m_symbolNameSaver = nullptr;
    LayoutUpdaterBase* m_layoutUpdater = nullptr;
    MenuExtendsHandlerBase* m_menuExtender = nullptr;
    bool m_sizeBound = false;

    wxDECLARE_DYNAMIC_CLASS(QuorFlagWidget);
    wxDECLARE_EVENT_TABLE();
};
