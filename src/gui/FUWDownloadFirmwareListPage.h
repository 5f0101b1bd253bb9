#pragma once

#include "gui/ManualLinkPanel.h"

#include <wx/bitmap.h>
#include <wx/wizard.h>

class bcParentPanel;
class bcProgressBar;
class FirmwareWebUpdater;
class GeneralEvent;
class QuorDeviceController;
class wxButton;
class wxPanel;
class wxStaticBitmap;
class wxStaticText;
struct FirmwaresAndPatchesDescs;

// The firmware upgrade wizard's second page: fetches the update server's offer of firmwares
// and sensor patches into the wizard's record, or reads it from a saved list file.
class FUWDownloadFirmwareListPage : public wxWizardPageSimple
{
public:
    static const int ID_LIST_RESULT;
    static const int ID_COPY_BUTTON;
    static const int ID_OPEN_BUTTON;

    FUWDownloadFirmwareListPage(wxWizard* parent, QuorDeviceController* deviceController,
                                FirmwaresAndPatchesDescs* descs);
    ~FUWDownloadFirmwareListPage() override;

    void OnListDownloaded(GeneralEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnWizardCancel(wxWizardEvent& event);
    void OnOpenButton(wxCommandEvent& event);
    void OnCopyButton(wxCommandEvent& event);
    // What Open does with the chosen file; false (nothing changed) when it cannot be read.
    bool openListFile(const wxString& path);

    // The link for a download in the browser.
    wxString getManualLink() const;

    wxStaticText* getDownloadText() const { return m_downloadText; }
    wxStaticText* getCheckText() const { return m_checkText; }
    wxStaticBitmap* getDownloadIcon() const { return m_downloadIcon; }
    wxStaticBitmap* getCheckIcon() const { return m_checkIcon; }
    wxPanel* getLinkPanel() const { return m_linkPanel; }
    wxStaticText* getLinkErrorText() const { return m_linkPanel->getErrorText(); }
    wxStaticText* getLinkUrlText() const { return m_linkPanel->getUrlText(); }
    wxStaticText* getHintText() const { return m_hintText; }
    bcProgressBar* getProgressBar() const { return m_progressBar; }
    const wxBitmap& getOkBitmap() const { return m_okBitmap; }
    const wxBitmap& getErrorBitmap() const { return m_errorBitmap; }

private:
    void onListDownloadSucceeded(const wxString& text);
    void onListDownloadFailed(int code);
    // Loads the text into the record emptied first, so that a second list replaces the first.
    void loadList(const wxString& text);
    void stopProgress();
    void enableButton(int id, bool enable);
    void labelCancel(const wxString& label);

    FirmwareWebUpdater* m_webUpdater;
    QuorDeviceController* m_deviceController;
    FirmwaresAndPatchesDescs* m_descs;
    wxStaticText* m_titleText;
    wxStaticText* m_downloadText;
    wxStaticText* m_checkText;
    wxStaticBitmap* m_downloadIcon;
    wxStaticBitmap* m_checkIcon;
    ManualLinkPanel* m_linkPanel;
    wxStaticText* m_hintText;
    bcProgressBar* m_progressBar;
    wxBitmap m_okBitmap;
    wxBitmap m_errorBitmap;
};
