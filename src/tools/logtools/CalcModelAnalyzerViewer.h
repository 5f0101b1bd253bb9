#pragma once

#include "foundation/common/ObserverBase.h"
#include "ecudata/realtime/CalcModelResult.h"

#include <wx/frame.h>

#include <atomic>
#include <memory>

class CalcModelAnalyzerProcess;
class LogHistoryBase;
class wxComboBox;
class wxCommandEvent;
class wxGrid;
class wxGridEvent;
class wxMenu;
class wxProgressDialog;
class wxStaticText;

// The calculated-model analyser's result window: hidden while its process replays the log
// behind a progress dialog, then one symbol's flagged records at a time; a double click
// shows a record in the application's history, the popup menu saves the list beside the log.
class CalcModelAnalyzerViewer : public wxFrame, public ObserverBase
{
public:
    static const int ID_SYMBOL_CHOOSER;
    static const int ID_SAVE_TO_FILE;

    CalcModelAnalyzerViewer(wxWindow* parent, const wxString& title);
    ~CalcModelAnalyzerViewer() override;

    void setLogHistory(LogHistoryBase* history) { m_logHistory = history; }
    void startAnalysis();

    // The notices of the process, on any thread; they act on the GUI thread, in order.
    using ObserverBase::notify;
    void notify(int count) override;
    void notify(int index, int unused) override;
    void notify(const wxString& text) override;

    void OnSymbolSelected(wxCommandEvent& event);
    void OnGridRightClick(wxGridEvent& event);
    void OnGridDoubleClick(wxGridEvent& event);
    void OnSaveToFile(wxCommandEvent& event);

    // The file the list of the chosen symbol goes to; empty when the log has no file or the
    // name would leave the log's folder.
    wxString getExportPath() const;

    wxComboBox* getSymbolChooser() const { return m_symbolChooser; }
    wxGrid* getGrid() const { return m_grid; }
    CalcModelAnalyzerProcess* getProcess() const { return m_process.get(); }
    wxProgressDialog* getProgressDialog() const { return m_progressDialog; }
    wxMenu* getPopupMenu() const { return m_popupMenu.get(); }
    const CalcModelResultHash& getResults() const { return m_results; }
    // What the finished analysis found, or why it found nothing.
    const wxString& getOutcome() const { return m_outcomeText; }
    wxStaticText* getOutcomeText() const { return m_outcome; }

private:
    void onStart(int count);
    void onProgress();
    void onFinished();
    wxString describeOutcome() const;

    static constexpr int kOutcomeWidth = 420;

    wxComboBox* m_symbolChooser;
    wxGrid* m_grid;
    wxStaticText* m_outcome;
    wxStaticText* m_hint;
    wxString m_outcomeText;
    std::unique_ptr<CalcModelAnalyzerProcess> m_process;
    CalcModelResultHash m_results;
    std::unique_ptr<wxMenu> m_popupMenu;
    LogHistoryBase* m_logHistory;
    wxProgressDialog* m_progressDialog;
    int m_count = 0;

    // Cleared at destruction: notices still queued for a window that is gone are dropped.
    std::shared_ptr<std::atomic<bool>> m_alive;
    // Progress comes after every record; only the latest index is handed over.
    std::atomic<int> m_latestIndex{-1};
    std::atomic<bool> m_progressQueued{false};

    wxDECLARE_EVENT_TABLE();
};
