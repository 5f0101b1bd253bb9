#pragma once

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/string.h>

class bcButton;
class wxStaticBitmap;
class wxTextCtrl;

// The browser window without its page view: menu bar, navigation bar (Back, Forward, Home,
// Reload, page icon, address box), status bar and the history of visited addresses. A
// subclass supplies the view and opens the addresses.
class wxWebBrowserBase : public wxFrame
{
public:
    enum
    {
        ID_BACK_BUTTON = 20000,
        ID_FORWARD_BUTTON = 20001,
        ID_HOME_BUTTON = 20002,
        ID_RELOAD_BUTTON = 20003,
        ID_ADDRESS = 20004,
        ID_MENU_BACK = 20005,
        ID_MENU_FORWARD = 20006,
        ID_MENU_HOME = 20007,
        ID_MENU_RELOAD = 20008,
        ID_MENU_CLOSE = 20009
    };

    explicit wxWebBrowserBase(wxWindow* parent);
    ~wxWebBrowserBase() override;

    virtual bool LoadURL(const wxString& address) = 0;
    virtual void SetHomePage(const wxString& address);
    virtual wxString GetHomePage() const;
    virtual bool GoBack();
    virtual bool GoForward();
    virtual bool GoHome();
    virtual bool Reload();
    virtual wxWindow* CreateNavigationBar();
    virtual void InitFrame(wxWindow* pageView);
    virtual void OnToolButton(wxCommandEvent& event);
    virtual void OnAddressEnter(wxCommandEvent& event);
    virtual void OnMenuCommand(wxCommandEvent& event);
    // Records a completed address (normalised) and shows it in the address box.
    virtual void AddHistoryEntry(const wxString& address);
    virtual void SetPageTitle(const wxString& title);
    virtual void SetAddressText(const wxString& address);
    virtual void OnNavigationStart(const wxString& address);
    virtual void OnNavigationStop();
    virtual void OnNavigationComplete(const wxString& address);
    virtual void FocusBrowserControl();
    virtual void OnWebCtrKeyDown(wxKeyEvent& event);

    // One trailing "/" goes; "http://" is put in front unless the text names its scheme
    // ("://", "file:" or "about:" anywhere, case-sensitive).
    static wxString NormalizeURL(const wxString& address);
    // The schemes a page view may open: http, https, file and about. Anything else (mailto,
    // javascript, custom handlers) would reach outside the program.
    static bool isOpenableURL(const wxString& address);
    // Clamps the index into the history and enables Back and Forward by it; false, changing
    // nothing, with an empty history.
    bool UpdateNavigationButtons();

    const wxArrayString& getHistory() const { return m_history; }
    int getHistoryIndex() const { return m_historyIndex; }
    bcButton* getBackButton() const { return m_backButton; }
    bcButton* getForwardButton() const { return m_forwardButton; }
    wxTextCtrl* getAddressText() const { return m_addressText; }
    wxStaticBitmap* getPageIcon() const { return m_pageIcon; }
    wxWindow* getBrowserControl() const { return m_browserControl; }

protected:
    wxWindow* m_browserControl = nullptr;
    bcButton* m_backButton = nullptr;
    bcButton* m_forwardButton = nullptr;
    wxTextCtrl* m_addressText = nullptr;
    wxStaticBitmap* m_pageIcon = nullptr;
    wxString m_homePage;
    wxArrayString m_history;
    int m_historyIndex = -1;

private:
    wxDECLARE_EVENT_TABLE();
};
