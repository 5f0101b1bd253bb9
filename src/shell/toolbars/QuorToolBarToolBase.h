#pragma once

#include "ecu/eculink/SendObjectBase.h"
#include "shell/toolbars/ToolPictureReader.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class DeferredAuiManager;
class wxBitmap;
class wxToolBar;

// One icon item of a tool bar: the item's id on its tool bar and its row in the layout
// store, a picture per state number read at the bar's size when the state is first wanted
// (a start read and scaled some sixty pictures, most of them for states not shown yet), the
// two help texts, and the
// codes of the objects it wants handed over. Not a window; the tool bar is not owned.
class QuorToolBarToolBase : public wxEvtHandler, public SendObjectBase
{
public:
    // At or below this bar width a state's small picture is taken as it is.
    static constexpr int kSmallLimit = 20;

    explicit QuorToolBarToolBase(int toolId = -1);
    ~QuorToolBarToolBase() override;

    QuorToolBarToolBase(const QuorToolBarToolBase&) = delete;
    QuorToolBarToolBase& operator=(const QuorToolBarToolBase&) = delete;

    virtual void OnTool(wxCommandEvent& event) = 0;
    virtual void OnToolR(wxCommandEvent& event) = 0;
    virtual void OnToolEnter(wxCommandEvent& event) = 0;
    // Runs once the tool has its tool bar and id, before the item is added.
    virtual void initTool() = 0;
    // The bar's enter event, raised under the bar's id with the entered tool's id as its
    // number: OnToolEnter when it is this tool. Passes the event on.
    void onToolBarEnter(wxCommandEvent& event);
    // A number handed over under a code the tool needs; nothing by default.
    virtual void SendValue(int /*code*/, int /*value*/) {}

    int getToolId() const { return m_toolId; }
    void setToolId(int toolId) { m_toolId = toolId; }
    int getItemId() const { return m_itemId; }
    void setItemId(int itemId) { m_itemId = itemId; }
    wxToolBar* getToolBar() const { return m_toolBar; }
    void setToolBar(wxToolBar* toolBar) { m_toolBar = toolBar; }
    DeferredAuiManager* getAuiManager() const { return m_auiManager; }
    void setAuiManager(DeferredAuiManager* manager) { m_auiManager = manager; }
    // Pictures read ahead are taken from there; not owned, null for none.
    void setPictureReader(ToolPictureReader* reader) { m_pictureReader = reader; }
    wxBitmap* getNormalBitmap() const { return m_normalBitmap; }
    wxBitmap* getDisabledBitmap() const { return m_disabledBitmap; }
    const wxArrayInt& getNeeds() const { return m_neededTypes; }
    int getState() const { return m_state; }

    // Takes the picture; one given before for the state is deleted.
    void setStateBitmap(int state, wxBitmap* bitmap);
    // Null when the state has none.
    wxBitmap* getStateBitmap(int state) const;
    bool hasStateBitmapEntry(int state) const;
    // Shows a valid picture as the item's normal (or disabled) picture at once, the frame's
    // layout following a moment later; returns it as given.
    wxBitmap* setToolBitmap(wxBitmap* bitmap, bool normal);
    // A state without an entry changes nothing; otherwise it becomes current, its picture
    // shown when it has one.
    void setState(int state, bool normal);
    // Reaches the tool bar only through applyHelp.
    void setShortHelp(const wxString& text) { m_shortHelp = text; }
    const wxString& getShortHelp() const { return m_shortHelp; }
    void setLongHelp(const wxString& text) { m_longHelp = text; }
    const wxString& getLongHelp() const { return m_longHelp; }
    void applyHelp();
    void addNeed(int code) { m_neededTypes.Add(code); }

    // Every state's picture is to be read at the tool bar's present size, each when it is
    // first wanted; nothing without a tool bar.
    void loadStateBitmaps();
    // The files its states read through a scaled picture on a bar of the size, to be read ahead.
    std::vector<ToolPictureReader::Request> pictureRequests(const wxSize& size) const;
    // Null when the file does not load.
    wxBitmap* loadToolBitmap(const wxString& path, const wxSize& size, bool smallAllowed,
                             const wxString& smallPath = wxString(), int smallLimit = kSmallLimit) const;

protected:
    // One or two files per state: the large picture, then an optional small one.
    void addStateFiles(int state, const wxString& file, const wxString& smallFile = wxString());
    // The icons directory with its separator.
    static wxString iconPath(const wxString& file);
    // The log's location line: the signature up to its parameters, "()", the line.
    static wxString locationLine(const char* signature, int line);
    void setInitialBitmaps(wxBitmap* normal, wxBitmap* disabled)
    {
        m_normalBitmap = normal;
        m_disabledBitmap = disabled;
    }

private:
    int m_itemId = -1;
    int m_toolId;
    wxToolBar* m_toolBar = nullptr;
    wxBitmap* m_normalBitmap = nullptr;
    wxBitmap* m_disabledBitmap = nullptr;
    wxString m_shortHelp;
    wxString m_longHelp;
    // A state's picture, read once it is first asked for.
    wxBitmap* readStateBitmap(int state) const;

    mutable std::map<int, std::unique_ptr<wxBitmap>> m_bitmaps;
    std::map<int, wxArrayString> m_bitmapFiles;
    // States whose picture is still to be read, at m_readSize.
    mutable std::set<int> m_unread;
    wxSize m_readSize;
    DeferredAuiManager* m_auiManager = nullptr;
    ToolPictureReader* m_pictureReader = nullptr;
    int m_state = -1;
    wxArrayInt m_neededTypes;

    wxDECLARE_ABSTRACT_CLASS(QuorToolBarToolBase);
};
