#pragma once

#include "foundation/common/ObserverBase.h"
#include "foundation/common/RangeList.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class LogHistoryBase;
class LogHistoryMgr;
class LogHistoryProcessFilterThread;
class LogHistorySearch;
class SearchDialogHelp;
class wxCheckBox;
class wxComboBox;
class wxFrame;
class wxGauge;
class wxListBox;
class wxStaticBox;
class wxTextCtrl;

// Searches the log history for the runs of records where an expression holds: expression box
// with the earlier expressions and completion of symbol names, an optional range of records,
// progress, Search, Cancel and Close. The pass runs on a worker; its progress and its end come
// back as events, so the controls are only touched on the GUI thread. Ends with
// SEARCH_DLG_FOUND (m_foundRanges holds the ranges) or SEARCH_DLG_CLOSED.
class SearchDialog : public wxDialog, public ObserverBase
{
public:
    enum
    {
        SEARCH_DLG_FOUND = 5100,
        SEARCH_DLG_CLOSED = 5101
    };
    enum
    {
        SEARCH_DLG_ID_EXPRESSION = 0,
        SEARCH_DLG_ID_RANGE = 1,
        SEARCH_DLG_ID_SEARCH = 2,
        SEARCH_DLG_ID_CANCEL = 3,
        SEARCH_DLG_ID_CLOSE = 4,
        SEARCH_DLG_ID_HELP = 5,
        SEARCH_DLG_ID_PROGRESS = 6,
        SEARCH_DLG_ID_FINISHED = 7,
        SEARCH_DLG_ID_SYMBOL_LIST = 8,
        SEARCH_DLG_ID_MENU = 9
    };
    static constexpr int kPopupWidth = 200;
    static constexpr int kPopupHeight = 150;

    // The history is not owned.
    SearchDialog(wxWindow* parent, LogHistoryBase* history, const wxString& title, const wxArrayString& expressions,
                 const wxArrayString& symbolNames);
    ~SearchDialog() override;

    void setExpression(const wxString& text);
    // Taken only when valid: ticks "Search between..." and fills both fields.
    void setRange(const RangeList::Range& range);

    using ObserverBase::notify;
    // Progress of the pass and its end; called on the worker thread, they only post events.
    void notify(int percent) override;
    void notify(const wxString& text) override;

    // The word before the remembered caret, when that lies past the second character.
    wxString getCurrentWord() const;
    // Puts the name in place of the current word and hides the popup.
    void insertCompletion(const wxString& name);
    void positionPopup();

    // The same on any text and caret; the caret is clamped to the text first.
    static wxString currentWord(const wxString& text, int caret);
    // The text with the word before the caret replaced by the name; where the caret goes.
    static wxString completedText(const wxString& text, int caret, const wxString& name, int& insertion);

    bool isSearching() const;

    // Read by the caller after ShowModal.
    RangeList m_foundRanges;
    wxArrayString m_expressions;

protected:
    void buildControls(int recordCount);
    // The pass object of one search, records first to last.
    virtual LogHistoryProcessFilterThread* newPass(int first, int last);
    void startSearch();
    void requestEnd(bool keepOpen, int code);
    void onSearchFinished();
    void endWith(int code);
    void enableControls(bool searching);
    static long leadingNumber(const wxString& text);

    void OnButton(wxCommandEvent& event);
    void OnRangeCheck(wxCommandEvent& event);
    void OnSearchEvent(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnExpressionKeyDown(wxKeyEvent& event);
    void OnExpressionKeyUp(wxKeyEvent& event);
    void OnExpressionText(wxCommandEvent& event);
    void OnSymbolListKeyDown(wxKeyEvent& event);
    void OnSymbolListDClick(wxCommandEvent& event);
    void OnHelpClose(wxCloseEvent& event);

    LogHistoryBase* m_logHistory;
    // The same history as the filter pass needs it; null when it cannot run one.
    LogHistoryMgr* m_passHistory = nullptr;
    wxArrayString m_symbolNames;
    wxComboBox* m_expressionBox = nullptr;
    wxTextCtrl* m_startIndexText = nullptr;
    wxTextCtrl* m_endIndexText = nullptr;
    wxCheckBox* m_rangeCheck = nullptr;
    RangeList::Range m_presetRange;
    wxGauge* m_progressGauge = nullptr;
    LogHistoryProcessFilterThread* m_filterThread = nullptr;
    LogHistorySearch* m_search = nullptr;
    wxStaticBox* m_progressBox = nullptr;
    bool m_keepOpen = false;
    int m_returnCode = SEARCH_DLG_CLOSED;
    int m_caretPos = 0;
    wxListBox* m_symbolList = nullptr;
    wxFrame* m_symbolPopup = nullptr;
    SearchDialogHelp* m_helpWindow = nullptr;
    int m_recordCount = 0;
    bool m_observingHistory = false;
};
