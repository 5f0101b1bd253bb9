#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxListBox;

// Where a chosen word goes instead of into the edited control: "symbol" (the word),
// "beginpos" and "endpos" (the range of the typed word, long integers).
using CompletionCallback = void (*)(wxVariantHash& completion);

// A floating list that completes the names of a word list while the user types into a text
// control (the target, which is also its parent): a word of three or more characters lists
// the names that begin with it in any letter case, Ctrl+Space lists them all, the arrow and
// page keys move in the open list, Return puts the chosen name in place of the word at the
// caret and Escape closes the list. The keyboard focus stays in the target throughout.
// Built for wxTextCtrl; text positions count characters, a line end being one.
template <class T>
class AutoCompletition : public wxFrame
{
public:
    AutoCompletition(T* target, const wxSize& size, CompletionCallback onComplete);
    ~AutoCompletition() override;

    AutoCompletition(const AutoCompletition&) = delete;
    AutoCompletition& operator=(const AutoCompletition&) = delete;

    void setWords(const wxArrayString& words);
    // Puts the word in place of the last word found at the caret (or hands it to the
    // callback) and closes the list; without a recorded word nothing changes.
    void complete(const wxString& word);
    // The word around the insertion point, trimmed; records its range, or the insertion point
    // as an empty range.
    wxString getWordAtCaret();

    // The pure parts, for any text and position: the word around pos with its range [begin,
    // end), or pos, pos and "" when there is none; and the text with [begin, end) replaced by
    // the word, false (text untouched) when the range is empty or outside it.
    static wxString wordAt(const wxString& text, long pos, long& begin, long& end);
    static bool replaceWord(wxString& text, long begin, long end, const wxString& word);
    static bool isSeparator(wxUniChar c);

    wxListBox* getList() const { return m_list; }
    const wxArrayString& getWords() const { return m_words; }
    bool isFullList() const { return m_fullList; }
    long getBeginPos() const { return m_beginPos; }
    long getEndPos() const { return m_endPos; }
    wxPoint getPopupPosition() const { return wxPoint(m_popupX, m_popupY); }

    static const int kMinChars = 3;
    static const int kPageStep = 5;

private:
    void placePopup();
    void showList(const wxArrayString& words);
    void closeList();
    void OnTargetKeyDown(wxKeyEvent& event);
    void OnTargetKeyUp(wxKeyEvent& event);

    T* m_target;
    wxListBox* m_list = nullptr;
    wxArrayString m_words;
    int m_minChars = kMinChars;
    int m_popupX = -1;
    int m_popupY = -1;
    bool m_ignoreNextKeyUp = false;
    long m_beginPos = -1;
    long m_endPos = -1;
    CompletionCallback m_onComplete;
    bool m_fullList = false;
};
