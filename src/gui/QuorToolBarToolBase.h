#pragma once

#include "comm/SendObjectBase.h"

#include <wx/event.h>
#include <wx/string.h>

#include <map>
#include <memory>

class wxBitmap;
class wxToolBar;

// One icon item of a tool bar as its owners drive it: the item's id on its tool bar, a
// picture per state number and the short help. Not a window; the tool bar is not owned.
class QuorToolBarToolBase : public wxEvtHandler, public SendObjectBase
{
public:
    explicit QuorToolBarToolBase(int toolId = -1);
    ~QuorToolBarToolBase() override;

    QuorToolBarToolBase(const QuorToolBarToolBase&) = delete;
    QuorToolBarToolBase& operator=(const QuorToolBarToolBase&) = delete;

    int getToolId() const { return m_toolId; }
    wxToolBar* getToolBar() const { return m_toolBar; }
    void setToolBar(wxToolBar* toolBar) { m_toolBar = toolBar; }

    // Takes the picture; one given before for the state is deleted.
    void setStateBitmap(int state, wxBitmap* bitmap);
    // Null when the state has none.
    wxBitmap* getStateBitmap(int state) const;
    // Shows the picture as the item's normal (or disabled) picture; nothing without a tool
    // bar or picture. Returns the picture.
    wxBitmap* setToolBitmap(wxBitmap* bitmap, bool normal);
    // Reaches the tool bar only through applyHelp.
    void setShortHelp(const wxString& text) { m_shortHelp = text; }
    const wxString& getShortHelp() const { return m_shortHelp; }
    void applyHelp();

private:
    int m_toolId;
    wxToolBar* m_toolBar = nullptr;
    wxString m_shortHelp;
    std::map<int, std::unique_ptr<wxBitmap>> m_stateBitmaps;

    wxDECLARE_ABSTRACT_CLASS(QuorToolBarToolBase);
};
