#pragma once

#include "tools/firmware/FUWDownloadPageBase.h"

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
class FUWDownloadFirmwareListPage : public FUWDownloadPageBase
{
public:
    static const int ID_LIST_RESULT;

    FUWDownloadFirmwareListPage(wxWizard* parent, QuorDeviceController* deviceController,
                                FirmwaresAndPatchesDescs* descs);
    ~FUWDownloadFirmwareListPage() override;

    void OnListDownloaded(GeneralEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnWizardCancel(wxWizardEvent& event);
    void OnOpenButton(wxCommandEvent& event);
    // What Open does with the chosen file; false (nothing changed) when it cannot be read.
    bool openListFile(const wxString& path);

    wxString getManualLink() const override;

    wxStaticText* getDownloadText() const { return m_downloadText; }
    wxStaticText* getCheckText() const { return m_checkText; }
    wxStaticBitmap* getDownloadIcon() const { return m_downloadIcon; }
    wxStaticBitmap* getCheckIcon() const { return m_checkIcon; }
    const wxBitmap& getOkBitmap() const { return m_okBitmap; }
    const wxBitmap& getErrorBitmap() const { return m_errorBitmap; }

private:
    void onListDownloadSucceeded(const wxString& text);
    void onListDownloadFailed(int code);
    // Loads the text into the record emptied first, so that a second list replaces the first.
    void loadList(const wxString& text);
    void labelCancel(const wxString& label);

    FirmwareWebUpdater* m_webUpdater;
    QuorDeviceController* m_deviceController;
    FirmwaresAndPatchesDescs* m_descs;
    wxStaticText* m_downloadText;
    wxStaticText* m_checkText;
    wxStaticBitmap* m_downloadIcon;
    wxStaticBitmap* m_checkIcon;
};
