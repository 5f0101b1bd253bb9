/*
 * Lets the user type an expression, completes symbol names in it and runs it over the log in a
 * worker pass. startSearch() registers a search object as a filter on the history and starts a
 * pass over the chosen range. Progress and end reach notify(), which queues events, so the
 * controls change on the GUI thread in OnSearchEvent(). onSearchFinished() then undoes the
 * registration and either closes the dialog or leaves it open. While a search runs, the dialog is
 * ended by asking the pass to stop and waiting for its end notice.
 */
#include "viewers/loggraph/SearchDialog.h"

#include "foundation/common/Logger.h"
#include "toolkit/drawing/DrawHelper.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogHistoryProcessFilterThread.h"
#include "ecudata/realtime/LogHistorySearch.h"
#include "viewers/loggraph/SearchDialogHelp.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{
// The text by which notify() recognises the end of a pass; other texts are dropped.
const wxString kPassFinished = "LogHistoryProcessFilterThreadFinished";
}

SearchDialog::SearchDialog(wxWindow* parent, LogHistoryBase* history, const wxString& title,
                           const wxArrayString& expressions, const wxArrayString& symbolNames)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_expressions(expressions), m_logHistory(history), m_symbolNames(symbolNames)
{
    // Character-code order, case-sensitive, as the completion compares.
    m_symbolNames.Sort([](const wxString& a, const wxString& b) { return a.compare(b); });
    // Null if the history is of another kind; startSearch() then does nothing.
    m_passHistory = dynamic_cast<LogHistoryMgr*>(history);
    // A pass that is not started, so that startSearch() and the destructor find an object to ask
    // and delete.
    m_filterThread = new LogHistoryProcessFilterThread(m_passHistory, 0, 0);
    m_filterThread->addObserver(this);
    m_recordCount = history != nullptr ? history->getRecordCount(LogHistoryBase::LHK_REALTIME) : 0;
    buildControls(m_recordCount);

    Bind(wxEVT_CHECKBOX, &SearchDialog::OnRangeCheck, this, SEARCH_DLG_ID_RANGE);
    // Binds the whole id range from Search to Help, so the button ids have to stay together in
    // that order.
    Bind(wxEVT_BUTTON, &SearchDialog::OnButton, this, SEARCH_DLG_ID_SEARCH, SEARCH_DLG_ID_HELP);
    // Receives what the two notify() methods queue.
    Bind(wxEVT_COMMAND_ENTER, &SearchDialog::OnSearchEvent, this, SEARCH_DLG_ID_PROGRESS, SEARCH_DLG_ID_FINISHED);
    Bind(wxEVT_CLOSE_WINDOW, &SearchDialog::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &SearchDialog::OnKeyDown, this);
    Bind(wxEVT_MENU, &SearchDialog::OnMenu, this, SEARCH_DLG_ID_MENU);
    Bind(wxEVT_MOVE, &SearchDialog::OnMove, this);
}

// The pass is stopped first, as it may still be using the search object and notifying this dialog.
// The search is taken off the history before it is deleted, so that no filter pointer is left
// dangling there.
SearchDialog::~SearchDialog()
{
    m_filterThread->stop();
    m_filterThread->removeObserver(this);
    delete m_filterThread;
    if (m_search != nullptr)
    {
        m_logHistory->unregisterLogFilter(m_search);
        delete m_search;
    }
    if (m_observingHistory)
        m_logHistory->removeObserver(this);
    if (GetParent() != nullptr)
        GetParent()->SetFocus();
}

// Builds the controls, or just a text for an empty log. In that case the control pointers stay
// unset, which is why the methods that can be reached then test them for null.
void SearchDialog::buildControls(int recordCount)
{
    if (recordCount <= 0)
    {
        new wxStaticText(this, wxID_ANY, "Loghistory is empty!");
        return;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* expression = new wxStaticBoxSizer(wxHORIZONTAL, this, "Expression to search for");
    m_expressionBox = new wxComboBox(this, SEARCH_DLG_ID_EXPRESSION, wxString(), wxDefaultPosition, wxSize(300, -1),
                                     0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    expression->Add(m_expressionBox, 1, wxALL, 5);
    expression->Add(new wxBitmapButton(this, SEARCH_DLG_ID_HELP, DrawHelper::loadIcon("ul-info-m.png")), 0, wxALL, 5);
    for (const wxString& entry : m_expressions)
        m_expressionBox->Append(entry);
    // The last expression is the most recent one, because startSearch() moves each used expression
    // to the end.
    m_expressionBox->ChangeValue(m_expressions.IsEmpty() ? wxString() : m_expressions.Last());
    sizer->Add(expression, 0, wxEXPAND | wxALL, 5);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, "Options");
    m_rangeCheck = new wxCheckBox(this, SEARCH_DLG_ID_RANGE, "Search between...");
    options->Add(m_rangeCheck, 0, wxALL, 5);
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(2, 1);
    const wxTextValidator digits(wxFILTER_DIGITS);
    m_startIndexText = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, 0, digits);
    // The default covers the whole log: 500 records give 0 to 499.
    m_endIndexText =
        new wxTextCtrl(this, wxID_ANY, wxString::Format("%i", recordCount - 1), wxDefaultPosition, wxDefaultSize, 0, digits);
    grid->Add(20, 20);
    grid->Add(new wxStaticText(this, wxID_ANY, "Start index:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(m_startIndexText, 1, wxALL, 2);
    grid->Add(20, 20);
    grid->Add(new wxStaticText(this, wxID_ANY, "End index:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(m_endIndexText, 1, wxALL, 2);
    m_startIndexText->Disable();
    m_endIndexText->Disable();
    options->Add(grid, 0, wxEXPAND | wxALL, 5);
    sizer->Add(options, 0, wxEXPAND | wxALL, 5);

    auto* progress = new wxStaticBoxSizer(wxVERTICAL, this, "Searching progress");
    // Kept so that enableControls() can leave the progress box enabled during a search.
    m_progressBox = progress->GetStaticBox();
    m_progressGauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, 20), wxGA_HORIZONTAL | wxGA_SMOOTH);
    progress->Add(m_progressGauge, 0, wxEXPAND | wxALL, 5);
    sizer->Add(progress, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, SEARCH_DLG_ID_SEARCH, "Search"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, SEARCH_DLG_ID_CANCEL, "Cancel"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, SEARCH_DLG_ID_CLOSE, "Close"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizerAndFit(sizer);

    // A borderless frame of its own, so the list can reach beyond the dialog's edge. Being
    // top-level, it is skipped by enableControls() and has to be moved along in OnMove().
    m_symbolPopup = new wxFrame(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(kPopupWidth, kPopupHeight),
                                wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE);
    m_symbolList = new wxListBox(m_symbolPopup, SEARCH_DLG_ID_SYMBOL_LIST, wxPoint(0, 0),
                                 wxSize(kPopupWidth, kPopupHeight), m_symbolNames, wxBORDER_NONE | wxLB_SINGLE);
    m_symbolList->Bind(wxEVT_KEY_DOWN, &SearchDialog::OnSymbolListKeyDown, this);
    m_symbolList->Bind(wxEVT_LISTBOX_DCLICK, &SearchDialog::OnSymbolListDClick, this);

    m_expressionBox->Bind(wxEVT_KEY_DOWN, &SearchDialog::OnExpressionKeyDown, this);
    m_expressionBox->Bind(wxEVT_KEY_UP, &SearchDialog::OnExpressionKeyUp, this);
    m_expressionBox->Bind(wxEVT_TEXT, &SearchDialog::OnExpressionText, this);
}

void SearchDialog::setExpression(const wxString& text)
{
    if (m_expressionBox != nullptr)
        m_expressionBox->ChangeValue(text);
}

// Presets the range fields. A range that starts below 0 or does not end after its start is
// ignored, as is the call on an empty log. The end is not checked against the log here;
// startSearch() clamps it.
void SearchDialog::setRange(const RangeList::Range& range)
{
    if (m_rangeCheck == nullptr || !(range.begin >= 0 && range.begin < range.end))
        return;
    m_presetRange = range;
    m_startIndexText->ChangeValue(wxString::Format("%i", range.begin));
    m_endIndexText->ChangeValue(wxString::Format("%i", range.end));
    // Enabled by hand, because setting the check box from code sends no event to OnRangeCheck().
    m_startIndexText->Enable();
    m_endIndexText->Enable();
    m_rangeCheck->SetValue(true);
}

// Queues the figure instead of touching the gauge, so it can be called from the worker thread.
void SearchDialog::notify(int percent)
{
    auto* event = new wxCommandEvent(wxEVT_COMMAND_ENTER, SEARCH_DLG_ID_PROGRESS);
    event->SetInt(percent);
    QueueEvent(event);
}

void SearchDialog::notify(const wxString& text)
{
    if (text == kPassFinished)
        QueueEvent(new wxCommandEvent(wxEVT_COMMAND_ENTER, SEARCH_DLG_ID_FINISHED));
}

// The search object exists from startSearch() to onSearchFinished(), so it doubles as the running
// flag.
bool SearchDialog::isSearching() const
{
    return m_search != nullptr;
}

// Returns the part of the word before the caret, back to the last space. In "rpm > eng" with the
// caret at 9 the space at 5 is found and the result is "eng". A caret at 2 or less gives nothing,
// since no word before it can be long enough for completion.
wxString SearchDialog::currentWord(const wxString& text, int caret)
{
    const int length = static_cast<int>(text.length());
    caret = std::max(0, std::min(caret, length));
    if (caret <= 2)
        return wxString();
    const size_t space = text.rfind(' ', static_cast<size_t>(caret - 1));
    const size_t from = space == wxString::npos ? 0 : space + 1;
    return text.Mid(from, static_cast<size_t>(caret) - from);
}

// Replaces the word before the caret with the name and reports where the caret goes. "rpm > eng"
// with the caret at 9 and "engine" gives "rpm > engine" and insertion 12. Text after the caret is
// kept, even the rest of a word the caret stands in.
wxString SearchDialog::completedText(const wxString& text, int caret, const wxString& name, int& insertion)
{
    const int length = static_cast<int>(text.length());
    caret = std::max(0, std::min(caret, length));
    const wxString word = currentWord(text, caret);
    const size_t start = static_cast<size_t>(caret) - word.length();
    insertion = static_cast<int>(start + name.length());
    return text.Left(start) + name + text.Mid(static_cast<size_t>(caret));
}

wxString SearchDialog::getCurrentWord() const
{
    return m_expressionBox != nullptr ? currentWord(m_expressionBox->GetValue(), m_caretPos) : wxString();
}

void SearchDialog::insertCompletion(const wxString& name)
{
    if (m_expressionBox == nullptr)
        return;
    int insertion = 0;
    const wxString text = completedText(m_expressionBox->GetValue(), m_caretPos, name, insertion);
    // ChangeValue sends no text event, so the completed word does not open the popup again.
    m_expressionBox->ChangeValue(text);
    m_expressionBox->SetInsertionPoint(insertion);
    m_symbolPopup->Hide();
}

void SearchDialog::positionPopup()
{
    if (m_expressionBox == nullptr)
        return;
    const wxPoint corner = m_expressionBox->GetScreenPosition() + wxPoint(0, m_expressionBox->GetSize().GetHeight());
    m_symbolPopup->Move(corner);
}

// Reads the digits up to the first other character: "12a" gives 12, and an empty text gives 0.
long SearchDialog::leadingNumber(const wxString& text)
{
    long value = 0;
    for (const wxUniChar c : text)
    {
        if (c < '0' || c > '9')
            break;
        // Held below any record count; the range is clamped to the log afterwards.
        value = std::min(value * 10 + (static_cast<int>(c.GetValue()) - '0'), 1000000000L);
    }
    return value;
}

// Starts one search over the log. It refuses while a search is open or the last worker is still
// running, because the old pass object is deleted below.
void SearchDialog::startSearch()
{
    if (m_expressionBox == nullptr || m_passHistory == nullptr || isSearching() || m_filterThread->isRunning())
        return;
    // Asked again, as the log may have changed since the dialog was opened.
    m_recordCount = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
    if (m_recordCount <= 0)
        return;
    // Read before the list is changed, as that can alter the text of the box.
    const wxString expression = m_expressionBox->GetValue();
    m_foundRanges.Empty();

    // A ";" would split the entry in two when the history is read back.
    if (!expression.Contains(";"))
    {
        // An expression used before is taken out of its old place and added again at the end, in
        // the list and in the box alike, so neither holds it twice.
        const int stored = m_expressions.Index(expression, true);
        if (stored != wxNOT_FOUND)
        {
            m_expressions.RemoveAt(static_cast<size_t>(stored));
            const int listed = m_expressionBox->FindString(expression, true);
            if (listed != wxNOT_FOUND)
                m_expressionBox->Delete(static_cast<unsigned>(listed));
        }
        m_expressionBox->Append(expression);
        m_expressions.Add(expression);
    }
    m_expressionBox->ChangeValue(expression);

    // Both ends are inclusive and held to the last record: with 500 records an end of 900 becomes
    // 499.
    int first = 0;
    int last = m_recordCount - 1;
    if (m_rangeCheck->GetValue())
    {
        first = static_cast<int>(std::min<long>(leadingNumber(m_startIndexText->GetValue()), last));
        last = static_cast<int>(std::min<long>(leadingNumber(m_endIndexText->GetValue()), last));
    }

    // The search gets a pointer to m_foundRanges, so that list must outlive it.
    m_search = new LogHistorySearch(expression, last, &m_foundRanges);
    m_logHistory->registerLogFilter(m_search);
    m_logHistory->addObserver(this);
    // Remembers the registration, so that onSearchFinished() and the destructor do not both remove
    // it.
    m_observingHistory = true;

    // A new pass object per search: it takes its range only when made.
    m_filterThread->removeObserver(this);
    delete m_filterThread;
    m_filterThread = newPass(first, last);
    m_filterThread->addObserver(this);

    enableControls(true);
    // These apply when the pass runs to its end by itself; requestEnd() overwrites them when the
    // user stops it.
    m_keepOpen = false;
    m_returnCode = SEARCH_DLG_FOUND;
    // Asked of the start itself: a short pass may have ended, and said so, before isRunning
    // could be asked.
    if (!m_filterThread->startFiltering())
    {
        // No worker, so no end notice will come.
        Logger::logMessage(0, "SearchDialog::startSearch() the filter pass did not start");
        // Keeps onSearchFinished() from reporting that nothing was found, when in truth nothing
        // was searched.
        m_keepOpen = true;
        onSearchFinished();
        wxMessageBox("The search could not start: no worker thread could be made.", "Message",
                     wxOK | wxICON_WARNING, this);
    }
}

LogHistoryProcessFilterThread* SearchDialog::newPass(int first, int last)
{
    return new LogHistoryProcessFilterThread(m_passHistory, first, last);
}

// Ends the dialog at once when no search runs; keepOpen then plays no part. During a search it
// only raises the stop flag and notes the wishes, and onSearchFinished() acts on them when the end
// notice arrives.
void SearchDialog::requestEnd(bool keepOpen, int code)
{
    if (isSearching())
    {
        m_returnCode = code;
        m_logHistory->m_stopFilter = true;
        m_keepOpen = keepOpen;
        return;
    }
    endWith(code);
}

// Takes the search down on the GUI thread, after the end notice or directly from startSearch()
// when no worker started. The filter is unregistered before it is deleted, as the history holds a
// pointer to it.
void SearchDialog::onSearchFinished()
{
    if (m_search != nullptr)
    {
        m_logHistory->unregisterLogFilter(m_search);
        delete m_search;
        m_search = nullptr;
    }
    if (m_observingHistory)
    {
        m_logHistory->removeObserver(this);
        m_observingHistory = false;
    }
    // A stop asked for after the last record was decoded must not end the next pass at once.
    m_logHistory->m_stopFilter = false;
    // The pass showed its first record to load that record's configuration: the gauges and the
    // configuration go back to the log's cursor record.
    if (!m_logHistory->getFileName().empty())
        m_logHistory->refresh();
    enableControls(false);
    m_expressionBox->SetFocus();
    m_progressGauge->SetValue(0);
    // Set after Cancel, Escape or a failed start: the dialog stays open without a message.
    if (m_keepOpen)
        return;
    if (!m_foundRanges.IsEmpty())
    {
        // The code is SEARCH_DLG_FOUND unless the user asked to close during the search.
        endWith(m_returnCode);
        return;
    }
    wxMessageBox("Not found any data for this expression", "Message", wxOK | wxICON_INFORMATION, this);
}

// EndModal is valid only for a dialog shown modally; otherwise the code is stored and the window
// hidden.
void SearchDialog::endWith(int code)
{
    if (IsModal())
        EndModal(code);
    else
    {
        SetReturnCode(code);
        Hide();
    }
}

// While searching only Cancel can be used; afterwards everything but Cancel can.
void SearchDialog::enableControls(bool searching)
{
    for (wxWindow* child : GetChildren())
    {
        // The popup and other top-level children are windows of their own and keep their state.
        if (child->IsTopLevel())
            continue;
        child->Enable(searching ? child->GetId() == SEARCH_DLG_ID_CANCEL : child->GetId() != SEARCH_DLG_ID_CANCEL);
    }
    if (searching)
    {
        // The loop has just disabled the progress box with the rest.
        m_progressBox->Enable();
        return;
    }
    // The loop has enabled both index fields, but they follow the range check box.
    m_startIndexText->Enable(m_rangeCheck->GetValue());
    m_endIndexText->Enable(m_rangeCheck->GetValue());
}

void SearchDialog::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case SEARCH_DLG_ID_SEARCH:
        startSearch();
        break;
    case SEARCH_DLG_ID_CANCEL:
        requestEnd(true, SEARCH_DLG_CLOSED);
        break;
    case SEARCH_DLG_ID_CLOSE:
        requestEnd(false, SEARCH_DLG_CLOSED);
        break;
    case SEARCH_DLG_ID_HELP:
        // The help window is made at the first click; later clicks show and hide it.
        if (m_helpWindow != nullptr)
            m_helpWindow->Show(!m_helpWindow->IsShown());
        else
        {
            m_helpWindow = new SearchDialogHelp(this, m_symbolNames);
            m_helpWindow->Bind(wxEVT_CLOSE_WINDOW, &SearchDialog::OnHelpClose, this);
        }
        break;
    default:
        break;
    }
}

void SearchDialog::OnRangeCheck(wxCommandEvent& /*event*/)
{
    m_startIndexText->Enable(m_rangeCheck->GetValue());
    m_endIndexText->Enable(m_rangeCheck->GetValue());
}

// Handles both queued events on the GUI thread. An end notice that arrives when no search is open
// is ignored.
void SearchDialog::OnSearchEvent(wxCommandEvent& event)
{
    if (event.GetId() == SEARCH_DLG_ID_PROGRESS)
    {
        // Held to the gauge's range of 0 to 100.
        if (m_progressGauge != nullptr)
            m_progressGauge->SetValue(std::max(0, std::min(event.GetInt(), 100)));
        return;
    }
    if (isSearching())
        onSearchFinished();
}

void SearchDialog::OnClose(wxCloseEvent& event)
{
    // The window must not go away under a running search, so closing is refused where possible and
    // left to requestEnd().
    if (event.CanVeto())
        event.Veto();
    requestEnd(false, SEARCH_DLG_CLOSED);
}

// As a char hook this sees keys before the focused control does.
void SearchDialog::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
    {
        // The keys belong to the focused control.
        event.Skip();
        return;
    }
    // Escape in the expression box with the popup shown only hides the popup.
    if (m_symbolPopup != nullptr && m_symbolPopup->IsShown() && wxWindow::FindFocus() != nullptr &&
        (wxWindow::FindFocus() == m_expressionBox || m_expressionBox->IsDescendant(wxWindow::FindFocus())))
    {
        m_symbolPopup->Hide();
        return;
    }
    // Acts like Cancel: it stops a running search and keeps the dialog, or closes the dialog when
    // none runs.
    requestEnd(true, SEARCH_DLG_CLOSED);
}

void SearchDialog::OnMenu(wxCommandEvent& /*event*/)
{
    Logger::logMessage(0, "void SearchDialog::OnMenu(wxCommandEvent&) in line:%d ", __LINE__);
}

void SearchDialog::OnMove(wxMoveEvent& event)
{
    if (m_symbolPopup != nullptr && m_symbolPopup->IsShown())
        positionPopup();
    event.Skip();
}

// The popup is shown without taking the focus, so its keys arrive here. With it hidden, Enter
// starts the search. With it shown, Enter takes the selected name, Escape hides it and the arrows
// move the selection; these keys are not passed on, so such an Enter starts no search.
void SearchDialog::OnExpressionKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    if (!m_symbolPopup->IsShown())
    {
        if (enter)
            startSearch();
        event.Skip();
        return;
    }
    const int selected = m_symbolList->GetSelection();
    const int count = static_cast<int>(m_symbolList->GetCount());
    if (enter)
    {
        if (selected != wxNOT_FOUND)
            insertCompletion(m_symbolList->GetString(static_cast<unsigned>(selected)));
        else
            m_symbolPopup->Hide();
    }
    else if (key == WXK_ESCAPE)
        m_symbolPopup->Hide();
    else if (key == WXK_UP)
        m_symbolList->SetSelection(std::max(selected - 1, 0));
    else if (key == WXK_DOWN)
        m_symbolList->SetSelection(std::min(selected + 1, count - 1));
    else
        event.Skip();
}

void SearchDialog::OnExpressionKeyUp(wxKeyEvent& event)
{
    // Stored for getCurrentWord() and insertCompletion(), which work with this position and not
    // with the live one.
    m_caretPos = static_cast<int>(m_expressionBox->GetInsertionPoint());
    event.Skip();
}

// Looks for the first symbol name that begins with the current word and offers it in the popup, or
// hides the popup if there is none.
void SearchDialog::OnExpressionText(wxCommandEvent& event)
{
    event.Skip();
    if (m_symbolNames.IsEmpty())
        return;
    const long insertion = m_expressionBox->GetInsertionPoint();
    const wxString word = getCurrentWord();
    int found = wxNOT_FOUND;
    // Words of one or two characters would match too much. The names are sorted, so "rpm" itself
    // is found before a longer "rpmMax"; the comparison is case-sensitive.
    if (word.length() > 2)
    {
        for (size_t i = 0; i < m_symbolNames.GetCount(); ++i)
        {
            if (m_symbolNames[i].StartsWith(word))
            {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    if (found == wxNOT_FOUND)
    {
        m_symbolPopup->Hide();
        return;
    }
    m_symbolList->SetSelection(found);
    positionPopup();
    m_symbolPopup->ShowWithoutActivating();
    // Showing the popup must not interrupt typing: the focus goes back to the box, and the caret
    // is restored in case taking the focus moved it or selected the text.
    m_expressionBox->SetFocus();
    m_expressionBox->SetInsertionPoint(insertion);
}

// Enter takes the selected name when the list itself has the focus, as after a click in it.
void SearchDialog::OnSymbolListKeyDown(wxKeyEvent& event)
{
    const int selected = m_symbolList->GetSelection();
    if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) && selected != wxNOT_FOUND)
        insertCompletion(m_symbolList->GetString(static_cast<unsigned>(selected)));
    event.Skip();
}

void SearchDialog::OnSymbolListDClick(wxCommandEvent& /*event*/)
{
    const int selected = m_symbolList->GetSelection();
    if (selected != wxNOT_FOUND)
        insertCompletion(m_symbolList->GetString(static_cast<unsigned>(selected)));
}

void SearchDialog::OnHelpClose(wxCloseEvent& event)
{
    // Forgotten here, so that the next click on Help makes a new window instead of using the one
    // being closed.
    m_helpWindow = nullptr;
    event.Skip();
}
