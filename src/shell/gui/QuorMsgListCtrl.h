#pragma once

#include "foundation/common/QuorMessage.h"
#include "foundation/common/QuorMessageViewerBase.h"

#include <wx/frame.h>
#include <wx/string.h>

#include <vector>

class UserDialogManager;
class wxHtmlWindow;
class wxListCtrl;
class wxListEvent;

// A window that lists messages for the user, one row each, and shows a message's HTML
// detail when its row is selected. The user closes it.
class QuorMsgListCtrl : public wxFrame, public QuorMessageViewerBase
{
public:
    // Without a parent the window opens under the dialog manager's window, when there is one.
    QuorMsgListCtrl(UserDialogManager* dialogs, wxWindow* parent, wxWindowID id, const wxString& title);
    ~QuorMsgListCtrl() override;

    // A new hidden window named after its title; an open one of that name goes first.
    static QuorMsgListCtrl* findAndShow(wxWindow* parent, const wxString& title);

    // A shown window comes forward with each new message; a hidden one keeps it for its show.
    void addMessage(const QuorMessage& message) override;
    // Shown without coming forward: the window manager keeps it under the window the user
    // works in, so it takes neither the focus nor a click meant for that window.
    void showQuietly();

    const std::vector<QuorMessage>& getMessages() const { return m_messages; }
    wxListCtrl* getList() const { return m_list; }
    wxHtmlWindow* getDetail() const { return m_detail; }
    // The detail of the row, as when the user selects it.
    void showDetail(long row);

private:
    void onSelected(wxListEvent& event);

    [[maybe_unused]] UserDialogManager* m_dialogs;
    wxListCtrl* m_list = nullptr;
    wxHtmlWindow* m_detail = nullptr;
    std::vector<QuorMessage> m_messages;
};
