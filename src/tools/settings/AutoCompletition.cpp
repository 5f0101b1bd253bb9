/*
 * Offers completions for the word being typed in a text control, with the keys split over two
 * handlers connected to that control. Key-down, which comes before the control changes, moves the
 * selection, accepts a name or closes the list. Key-up sees the text as typed and decides whether
 * to fill, keep or close the list. The search on key-up records the range of the word at the
 * caret, and a later accept replaces that recorded range without looking at the caret again. The
 * popup position, the full-list flag and the flag that swallows one key-up carry the state from
 * one key to the next.
 */
#include "tools/settings/AutoCompletition.h"

#include <wx/font.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/variant.h>

template <class T>
AutoCompletition<T>::AutoCompletition(T* target, const wxSize& size, CompletionCallback onComplete)
    : wxFrame(target, wxID_ANY, wxEmptyString, wxDefaultPosition, size, wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR)
    , m_target(target)
    , m_onComplete(onComplete)
{
    // The list sorts its rows, so row 0 is the first name in sorted order and not necessarily the
    // first one in m_words.
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, size, 0, nullptr, wxLB_SORT | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 0, 0, 0);
    SetSizer(sizer);
    sizer->Fit(this);
    // The handlers run on this object although the events are the target's, which is how the list
    // is steered without ever holding the focus.
    m_target->Connect(wxEVT_KEY_DOWN, wxKeyEventHandler(AutoCompletition::OnTargetKeyDown), nullptr, this);
    m_target->Connect(wxEVT_KEY_UP, wxKeyEventHandler(AutoCompletition::OnTargetKeyUp), nullptr, this);
}

template <class T>
AutoCompletition<T>::~AutoCompletition()
{
    // A target that is going away takes its handlers with it.
    if (!m_target->IsBeingDeleted())
    {
        m_target->Disconnect(wxEVT_KEY_DOWN, wxKeyEventHandler(AutoCompletition::OnTargetKeyDown), nullptr, this);
        m_target->Disconnect(wxEVT_KEY_UP, wxKeyEventHandler(AutoCompletition::OnTargetKeyUp), nullptr, this);
    }
}

template <class T>
void AutoCompletition<T>::setWords(const wxArrayString& words)
{
    m_words = words;
}

template <class T>
bool AutoCompletition<T>::isSeparator(wxUniChar c)
{
    // FromUTF8 turns the two escaped bytes into one separator character. Digits, underscores and
    // square brackets are not in the set, so "oil_temp2" counts as one word.
    static const wxString separators(wxString::FromUTF8(" \r\n\t-'\"+!%/=()\xC2\xA7~^`,?;.:$*#&@{}<>\\|"));
    return separators.Find(c) != wxNOT_FOUND;
}

// Scans outward from the caret to the nearest separator on both sides. In "rpm + boost" with pos
// 8, the space at 5 gives start 6 and the text's end gives stop 11, so the result is "boost" with
// [6, 11). With pos 4 the caret lies between a space and "+", start and stop are both 4, and the
// range comes back empty.
template <class T>
wxString AutoCompletition<T>::wordAt(const wxString& text, long pos, long& begin, long& end)
{
    const long length = static_cast<long>(text.length());
    if (pos < 0)
        pos = 0;
    if (pos > length)
        pos = length;
    long start = 0;
    for (long i = pos - 1; i >= 0; --i)
    {
        if (isSeparator(text[static_cast<size_t>(i)]))
        {
            start = i + 1;
            break;
        }
    }
    long stop = length;
    for (long i = pos; i < length; ++i)
    {
        if (isSeparator(text[static_cast<size_t>(i)]))
        {
            stop = i;
            break;
        }
    }
    if (start < stop)
    {
        wxString word = text.Mid(static_cast<size_t>(start), static_cast<size_t>(stop - start));
        word.Trim(true).Trim(false);
        if (!word.empty())
        {
            begin = start;
            end = stop;
            return word;
        }
    }
    begin = pos;
    end = pos;
    return wxString();
}

template <class T>
bool AutoCompletition<T>::replaceWord(wxString& text, long begin, long end, const wxString& word)
{
    if (begin < 0 || begin >= end || end > static_cast<long>(text.length()))
        return false;
    text.replace(static_cast<size_t>(begin), static_cast<size_t>(end - begin), word);
    return true;
}

template <class T>
wxString AutoCompletition<T>::getWordAtCaret()
{
    // On GTK a text position is a character and a line end one of them, as in the value.
    return wordAt(m_target->GetValue(), m_target->GetInsertionPoint(), m_beginPos, m_endPos);
}

template <class T>
void AutoCompletition<T>::placePopup()
{
    // A coordinate of -1 means that no place is held. Otherwise the list keeps its place, so it
    // does not wander with the caret while the word grows.
    if (m_popupX == -1 || m_popupY == -1)
    {
        wxPoint caret = m_target->PositionToCoords(m_target->GetInsertionPoint());
        if (caret == wxDefaultPosition)
            caret = wxPoint(0, 0);
        const wxPoint screen = m_target->ClientToScreen(caret);
        const wxFont font = m_target->GetFont();
        m_popupX = screen.x;
        // Puts the list below the caret's line: a caret at screen y 200 with a 10 point font gives
        // 215.
        m_popupY = screen.y + (font.IsOk() ? font.GetPointSize() : 0) + 5;
    }
    Move(m_popupX, m_popupY);
    m_ignoreNextKeyUp = false;
}

template <class T>
void AutoCompletition<T>::showList(const wxArrayString& words)
{
    m_list->Clear();
    m_list->Append(words);
    // Preselecting the first row gives Return a name to insert right away.
    if (m_list->GetCount() > 0)
        m_list->SetSelection(0);
    placePopup();
    // The list floats; the typing goes on in the target.
    ShowWithoutActivating();
    m_target->SetFocus();
}

template <class T>
void AutoCompletition<T>::closeList()
{
    m_popupX = -1;
    m_popupY = -1;
    Hide();
}

template <class T>
void AutoCompletition<T>::complete(const wxString& word)
{
    if (m_onComplete != nullptr)
    {
        wxVariantHash completion;
        completion[wxS("symbol")] = word;
        completion[wxS("beginpos")] = m_beginPos;
        completion[wxS("endpos")] = m_endPos;
        m_onComplete(completion);
        Hide();
        return;
    }
    // The range is the one from the last search. Before any search it is -1, -1, and after a
    // search without a word it is empty; both end here with the list left as it is.
    if (m_beginPos < 0 || m_beginPos >= m_endPos)
        return;
    const long begin = m_beginPos;
    wxString text = m_target->GetValue();
    // Works on a copy of the text, which checks the recorded range against the present length
    // before the control itself is changed.
    if (!replaceWord(text, begin, m_endPos, word))
        return;
    m_target->Replace(begin, m_endPos, word);
    // Leaves the caret behind the inserted name: begin 6 and a 12 character name give 18.
    m_target->SetInsertionPoint(begin + static_cast<long>(word.length()));
    Hide();
}

// Keys taken here are not skipped, so the target does not act on them: Down moves the selection
// and leaves the caret alone.
template <class T>
void AutoCompletition<T>::OnTargetKeyDown(wxKeyEvent& event)
{
    // GTK's field types nothing for Ctrl+Shift+Space; it is a typed space, as elsewhere.
    if (event.GetKeyCode() == WXK_SPACE && event.GetModifiers() == (wxMOD_CONTROL | wxMOD_SHIFT))
    {
        m_target->WriteText(wxS(" "));
        return;
    }
    if (!IsShown())
    {
        event.Skip();
        return;
    }
    const int selection = m_list->GetSelection();
    const int count = static_cast<int>(m_list->GetCount());
    switch (event.GetKeyCode())
    {
    case WXK_UP:
        // A missing selection is -1 and so also ends up on the first row.
        m_list->SetSelection(selection < 1 ? 0 : selection - 1);
        break;
    case WXK_DOWN:
        m_list->SetSelection(selection >= count - 1 ? count - 1 : selection + 1);
        break;
    case WXK_PAGEUP:
        m_list->SetSelection(selection < kPageStep ? 0 : selection - kPageStep);
        break;
    case WXK_PAGEDOWN:
        // With 12 rows, row 3 moves to 8, while row 7 and beyond go to the last row, 11.
        m_list->SetSelection(selection >= count - kPageStep ? count - 1 : selection + kPageStep);
        break;
    case WXK_RETURN:
        complete(m_list->GetStringSelection());
        break;
    case WXK_ESCAPE:
        m_popupX = -1;
        m_popupY = -1;
        // The key-up of this same Escape arrives with the list already hidden. Without the flag it
        // would search again and could reopen the list at once.
        m_ignoreNextKeyUp = true;
        m_fullList = false;
        Hide();
        break;
    default:
        event.Skip();
        break;
    }
}

template <class T>
void AutoCompletition<T>::OnTargetKeyUp(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (IsShown())
    {
        switch (code)
        {
        case WXK_UP:
        case WXK_DOWN:
        case WXK_RETURN:
        case WXK_PAGEUP:
        case WXK_PAGEDOWN:
            // Returning before the search keeps the selection, since refilling the list would set
            // it back to the first row.
            m_fullList = false;
            event.Skip();
            return;
        case WXK_ESCAPE:
            m_fullList = false;
            return;
        default:
            break;
        }
    }
    else
    {
        switch (code)
        {
        case WXK_END:
        case WXK_HOME:
        case WXK_LEFT:
        case WXK_UP:
        case WXK_RIGHT:
        case WXK_DOWN:
        case WXK_PAGEUP:
        case WXK_PAGEDOWN:
            event.Skip();
            return;
        case WXK_CONTROL:
            return;
        default:
            break;
        }
        if (code == WXK_SPACE && event.GetModifiers() == wxMOD_CONTROL)
        {
            if (m_words.empty())
                return;
            showList(m_words);
            m_fullList = true;
            m_ignoreNextKeyUp = false;
            return;
        }
    }

    if (m_ignoreNextKeyUp)
    {
        m_ignoreNextKeyUp = false;
        return;
    }
    if (m_words.empty())
        return;
    // Both sides are compared in upper case, so "boo" finds "Boost".
    const wxString word = getWordAtCaret().Upper();
    if (static_cast<int>(word.length()) >= m_minChars)
    {
        wxArrayString matches;
        for (const wxString& candidate : m_words)
            if (candidate.Upper().StartsWith(word))
                matches.Add(candidate);
        if (matches.empty())
        {
            closeList();
            event.Skip();
            return;
        }
        showList(matches);
        return;
    }
    if (!m_fullList)
    {
        closeList();
        event.Skip();
        return;
    }
    // After Ctrl+Space a word below the minimum length does not filter the rows; it selects the
    // first match in the order of m_words. An empty word matches the first name there.
    for (const wxString& candidate : m_words)
    {
        if (candidate.Upper().StartsWith(word))
        {
            m_list->SetStringSelection(candidate);
            return;
        }
    }
    closeList();
}

// The member definitions are in this source file, so another target type needs its own
// instantiation line here.
template class AutoCompletition<wxTextCtrl>;
