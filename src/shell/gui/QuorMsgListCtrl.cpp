/*
 * Collects messages in a list control and, in parallel, in m_messages, and shows the chosen one's
 * HTML in the lower pane. addMessage fills both stores, and a selection event leads through
 * onSelected to showDetail, which uses the row number as the index into m_messages. Rows must
 * therefore keep the order in which they were added.
 */
#include "shell/gui/QuorMsgListCtrl.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/QuietWindowShow.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/html/htmlwin.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace
{
// The results are positions in the image list that the constructor fills: warning, error,
// information, question. Changing either order alone would put wrong icons on the rows.
int iconFor(int type)
{
    switch (type)
    {
    case QuorMessage::MSG_WARNING:
        return 0;
    case QuorMessage::MSG_ERROR:
        return 1;
    case QuorMessage::MSG_INFO:
        return 2;
    default:
        return 3;
    }
}
} // namespace

QuorMsgListCtrl::QuorMsgListCtrl(UserDialogManager* dialogs, wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent ? parent : wxTheApp ? wxTheApp->GetTopWindow() : nullptr, id, title, wxDefaultPosition,
              wxSize(640, 420), wxDEFAULT_FRAME_STYLE, title),
      m_dialogs(dialogs)
{
    auto* splitter = new wxSplitterWindow(this, wxID_ANY);
    m_list = new wxListCtrl(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    auto* icons = new wxImageList(16, 16);
    for (const char* art : {wxART_WARNING, wxART_ERROR, wxART_INFORMATION, wxART_QUESTION})
        icons->Add(wxArtProvider::GetBitmap(art, wxART_LIST, wxSize(16, 16)));
    // AssignImageList hands the icons to the list control, which deletes them.
    m_list->AssignImageList(icons, wxIMAGE_LIST_SMALL);
    m_list->AppendColumn("#", wxLIST_FORMAT_LEFT, 40);
    m_list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 180);
    m_list->AppendColumn("Message", wxLIST_FORMAT_LEFT, 400);
    m_detail = new wxHtmlWindow(splitter, wxID_ANY);
    splitter->SplitHorizontally(m_list, m_detail, 200);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter, 1, wxEXPAND);
    SetSizer(sizer);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &QuorMsgListCtrl::onSelected, this);
}

QuorMsgListCtrl::~QuorMsgListCtrl() = default;

QuorMsgListCtrl* QuorMsgListCtrl::findAndShow(wxWindow* parent, const wxString& title)
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        // Destroy may leave a window in the toolkit's list until idle time, so one already pending
        // is passed over.
        if (window->GetName() != title || wxPendingDelete.Member(window) || !dynamic_cast<QuorMsgListCtrl*>(window))
            continue;
        Logger::logMessage(0, wxString("QuorMsgListCtrl:findAndShow Destroy old one"));
        window->Destroy();
        // Leaves the loop at once, as Destroy may change the list being walked.
        break;
    }
    return new QuorMsgListCtrl(nullptr, parent, wxID_ANY, title);
}

void QuorMsgListCtrl::addMessage(const QuorMessage& message)
{
    const long row = m_list->GetItemCount();
    // Rows count from 0 but are labelled from 1, so the first message reads "1".
    m_list->InsertItem(row, wxString::Format("%ld", row + 1), iconFor(message.getType()));
    m_list->SetItem(row, 1, message.getName());
    m_list->SetItem(row, 2, message.getMessage());
    m_messages.push_back(message);
    if (IsShown())
        Raise();
}

void QuorMsgListCtrl::showQuietly()
{
    QuietWindowShow::show(this);
}

void QuorMsgListCtrl::showDetail(long row)
{
    // Refuses a negative row, such as the -1 of an event without an item, before the cast makes it
    // a huge index.
    if (row < 0 || static_cast<size_t>(row) >= m_messages.size())
        return;
    m_detail->SetPage(m_messages[static_cast<size_t>(row)].getContent());
}

void QuorMsgListCtrl::onSelected(wxListEvent& event)
{
    showDetail(event.GetIndex());
}
