#pragma once

#include <wx/panel.h>

class wxButton;
class wxStaticText;

// What a firmware wizard page shows when the server failed it: the refusal, a hint, the address
// to fetch the file by hand, and buttons to copy or open it. Hidden until a page shows it.
class ManualLinkPanel : public wxPanel
{
public:
    // border is the space around each line; the button row stretches when buttonsProportion is 1.
    ManualLinkPanel(wxWindow* parent, int copyId, int openId, int border, int buttonsProportion);

    wxStaticText* getErrorText() const { return m_errorText; }
    wxStaticText* getHintText() const { return m_hintText; }
    wxStaticText* getUrlText() const { return m_urlText; }
    wxButton* getCopyButton() const { return m_copyButton; }
    wxButton* getOpenButton() const { return m_openButton; }

    // Shows the server's refusal and the address to fetch the file by hand.
    void showFailure(const wxString& error, const wxString& url);

private:
    wxStaticText* m_errorText;
    wxStaticText* m_hintText;
    wxStaticText* m_urlText;
    wxButton* m_copyButton;
    wxButton* m_openButton;
};
