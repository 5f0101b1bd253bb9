#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/wizard.h>

class bcLinkLabel;
class bcProgressBar;
class BootloaderWebUpdater;
class CommunicationControllerClient;
class ExchangeHandOver;
class GeneralEvent;
class QuorDeviceController;
class wxBoxSizer;
class wxStaticText;

// The boot-loader upgrade wizard's third page: asks the ECU for its session, decides from
// the lock state and the upgrade password file whether the upgrade may go on, and has the
// update server prepare an image for that session, or takes a file that carries it. It
// leaves the image's path in the wizard; session, serial and password stay here.
class SessionPage : public wxWizardPageSimple
{
public:
    static const int ID_TITLE_TEXT;
    static const int ID_STATUS_TEXT;
    static const int ID_SESSION_RESULT;
    static const int ID_OPEN_BUTTON;
    static const int ID_COPY_BUTTON;
    static const int ID_DOWNLOAD_RESULT;
    static const int ID_URL_TEXT;
    static const int ID_VERDICT_TEXT;
    static const int ID_NEXT_STEP_TEXT;
    static const int ID_HINT_TEXT;

    SessionPage(wxWizard* parent, QuorDeviceController* deviceController, wxString* bootloaderFile);
    ~SessionPage() override;

    void OnGenerateSession(GeneralEvent& event);
    void OnWebUpdater(GeneralEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnCancel(wxWizardEvent& event);
    void OnOpenButton(wxCommandEvent& event);
    void OnCopyButton(wxCommandEvent& event);
    // What Open does with the chosen file.
    void openBootloaderFile(const wxString& path);

    // Whether password_upgrade.txt in the config folder has an entry for the serial; the
    // value is the caller's and goes nowhere else.
    bool readUpgradePassword(const wxString& serial, wxString& value) const;
    // The same for a file of that form anywhere.
    static bool readUpgradePasswordFile(const wxString& path, const wxString& serial, wxString& value);
    // The same over the file's lines.
    static bool findUpgradePassword(const wxArrayString& lines, const wxString& serial, wxString& value);
    // What the page shows of a refusal: the text after its first line break.
    static wxString refusalMessage(const wxString& text);
    // The first line of the file carries the session after its first "#".
    static bool fileCarriesSession(const wxString& path, const wxString& session);

    const wxString& getSession() const { return m_session; }
    bcProgressBar* getProgressBar() const { return m_progressBar; }
    // Null until the not-allowed state shows it.
    bcLinkLabel* getMoreInfoLink() const { return m_moreInfo; }
    // The maker's page behind "More info...".
    static wxString moreInfoAddress();

private:
    void startDownload();
    void showNotAllowed();
    void showDownloaded(const wxString& path);
    void showRefused(const wxString& text);
    void showManualOffer(int code);
    void showUncheckedImage(const wxString& path);
    void setLabel(int id, const wxString& text);
    void setColour(int id, const wxColour& colour);

    QuorDeviceController* m_deviceController;
    wxString* m_bootloaderFile;
    BootloaderWebUpdater* m_webUpdater;
    ExchangeHandOver* m_handOver;
    CommunicationControllerClient* m_installedClient;
    bcProgressBar* m_progressBar;
    bcLinkLabel* m_moreInfo;
    wxBoxSizer* m_sizer;
    wxString m_session;
};
