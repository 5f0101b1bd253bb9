#pragma once

#include "foundation/common/wxVariantHash.h"
#include "tools/reports/ErrorReportPackage.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <memory>

class ErrorReportManagerIF;
class ProgressEvent;
class PagePerformEvent;
class bcButton;
class bcCheckBox;
class bcLabel;
class bcPageParentPanel;
class bcParentPanel;
class bcProgressBar;
class wxListBox;
class wxTextCtrl;
class wxCurlUploader;
class wxZipArchiveCreator;
class CurlTransferEvent;

// The error report and sharing dialog: page 0 chooses between a new report and a package made
// earlier, page 1 gathers what a new report holds and packs it, page 2 lists the packages of
// a directory. The package is written on a worker; the dialog cannot close while it runs.
class ErrorReportDialog : public wxDialog
{
public:
    enum
    {
        ID_CREATE_AND_SEND = 0,
        ID_CREATE_SEND_LATER = 2,
        ID_SEND_SELECTED = 3,
        ID_NEXT = 4,
        ID_PREV = 5,
        ID_CLOSE = 6,
        ID_ADD_FILES = 8,
        ID_REMOVE_SELECTED = 9,
        ID_REMOVE_ALL = 10,
        ID_BROWSE_DIR = 11,
        ID_MESSAGE = 12,
        ID_UPLOAD_EVENTS = 14,
        ID_PACKER_EVENTS = 15,
        ID_MODE_NEW = 16,
        ID_MODE_PREVIOUS = 17,
        ID_PREVIOUS_PAGE = 18
    };

    ErrorReportDialog(wxWindow* parent, int kind);
    ~ErrorReportDialog() override;

    void setEntry(const wxString& key, const wxVariant& value);
    void setReportStore(ErrorReportManagerIF* store) { m_reportStore = store; }
    int ShowModal() override;
    void createControls();
    wxWindow* createHeader(Int2wxVariantHash& desc);
    void createChoicePage();
    void createReportPage(Int2wxVariantHash& desc);
    void createPreviousPage();
    wxWindow* createFooter();

    // For the opener and the tests.
    // The entry's value as text; empty when it was not given.
    wxString getEntryText(const wxString& key) const;
    int getCurrentPage() const { return m_currentPage; }
    bcPageParentPanel* getPage(int index) const { return m_pages[index]; }
    bcParentPanel* getHeaderPanel() const { return m_headerPanel; }
    bcCheckBox* getAttachCheck() const { return m_attachCheck; }
    bcCheckBox* getSecretCheck() const { return m_secretCheck; }
    bcButton* getNextButton() const { return m_nextButton; }
    bcButton* getPrevButton() const { return m_prevButton; }
    bcLabel* getStatusLabel() const { return m_statusLabel; }
    // What a package made now would hold, as the new-report page tells it.
    bcLabel* getContentsLabel() const { return m_contentsLabel; }
    wxTextCtrl* getMessageText() const { return m_messageText; }
    wxTextCtrl* getUsernameText() const { return m_usernameText; }
    wxTextCtrl* getWikiUrlText() const { return m_wikiUrlText; }
    wxListBox* getOtherFilesList() const { return m_otherFilesList; }
    wxListBox* getPreviousList() const { return m_previousList; }
    const wxString& getPackagePath() const { return m_packagePath; }
    const wxString& getReportDir() const { return m_reportDir; }
    bool isPacking() const { return m_packer != nullptr; }
    bool isSending() const { return m_uploader != nullptr; }
    // Starts sending the selected package; false when there is none.
    bool uploadPackage();

    // Makes the existing file the package to send; false, clearing it, for one that is not.
    bool selectPackage(const wxString& path);
    void fillPreviousReports();
    void setReportDir(const wxString& dir);

private:
    void OnButton(wxCommandEvent& event);
    void OnReportModeRadio(wxCommandEvent& event);
    void OnPreviousPageShown(PagePerformEvent& event);
    void OnProgress(ProgressEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnUploadProgress(CurlTransferEvent& event);
    void uploadFinished(const wxString& body, long code);
    void endUploader();
    void stepPage(int id);
    void createPackage();
    ErrorReportPackage::Contents gatherContents() const;
    void updateContentsLabel();
    void toggleOtherFiles();
    void fitToContents();
    bcPageParentPanel* makePage(int index, int id);

    int m_kind;
    wxVariantHash m_entries;
    ErrorReportManagerIF* m_reportStore = nullptr;
    bcLabel* m_statusLabel = nullptr;
    bcProgressBar* m_progressBar = nullptr;
    wxListBox* m_otherFilesList = nullptr;
    wxSizer* m_otherFilesBox = nullptr;
    wxTextCtrl* m_messageText = nullptr;
    wxTextCtrl* m_usernameText = nullptr;
    wxTextCtrl* m_wikiUrlText = nullptr;
    bcButton* m_nextButton = nullptr;
    bcButton* m_prevButton = nullptr;
    bcCheckBox* m_attachCheck = nullptr;
    bcCheckBox* m_secretCheck = nullptr;
    bcLabel* m_reportDirLabel = nullptr;
    bcLabel* m_contentsLabel = nullptr;
    wxString m_reportDir;
    bcParentPanel* m_headerPanel = nullptr;
    bcPageParentPanel* m_pages[3] = {nullptr, nullptr, nullptr};
    wxListBox* m_previousList = nullptr;
    int m_currentPage = 0;
    wxString m_packagePath;
    bool m_controlsBuilt = false;
    bool m_sendAfterPacking = false;
    std::unique_ptr<wxZipArchiveCreator> m_packer;
    std::unique_ptr<wxCurlUploader> m_uploader;
};
