#pragma once

#include "foundation/platform/BlockDeviceCopier.h"
#include "foundation/platform/RemovableBlockDevices.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dialog.h>

#include <cstdint>
#include <memory>

class wxButton;
class wxComboBox;
class wxGauge;
class wxStaticText;
class wxTextCtrl;
class wxThreadEvent;

// Saves the whole card of a card reader into an image file in the QUOR_Files folder:
// lists the removable disks, finds the one whose first block is a log card's, and copies it
// on a worker thread while the dialog shows the amount read. ShowModal gives 1 after a save
// that wrote every block, 0 otherwise.
class SDCardSaveDialog : public wxDialog, public BlockDeviceCopierListener
{
public:
    static const int ID_DETECT;
    static const int ID_SAVE_IMAGE;
    static const int ID_REFRESH;
    static const int ID_CANCEL_PROGRESS;
    static const int ID_CLOSE_DIALOG;

    // The copy stops at the end of the card's data (see BlockDeviceCopier); a test may ask
    // for the whole device.
    explicit SDCardSaveDialog(wxWindow* parent,
                              const RemovableBlockDevices::Roots& roots = RemovableBlockDevices::Roots(),
                              int emptyRunLimit = BlockDeviceCopier::kEmptyRunLimit);
    ~SDCardSaveDialog() override;

    const wxString& getImagePath() const { return m_imagePath; }

    void refreshDeviceList();
    // False also when the first block cannot be read; then error says why.
    bool containsLog(const wxString& devicePath, wxString& error);
    // The label and the gauge for a count of bytes read.
    void showProgress(uint64_t bytesRead);

    // "%d%02d%02d_%02d%02d%02d.raw" of the time in the folder, with "-1", "-2" ... before
    // the extension while that name or its unfinished copy exists.
    static wxString uniqueImagePath(const wxString& folder, const wxDateTime& when);
    // "Read: 2.00 kB (2048 bytes)".
    static wxString readText(uint64_t bytesRead);
    // The count of progress reports of the program run; the gauge moves on every 25th.
    static unsigned long progressCount() { return s_progressCount; }
    unsigned long pulseCount() const { return m_pulses; }

    // Worker thread: they only post.
    void onCopyProgress(uint64_t bytesRead) override;
    void onCopyEnded(const BlockDeviceCopyResult& result) override;

    wxComboBox* devices() const { return m_devices; }
    wxTextCtrl* messages() const { return m_messages; }
    wxStaticText* readLabel() const { return m_readLabel; }

private:
    void createControls();
    void setBusy(bool busy);
    void OnDetectCard(wxCommandEvent& event);
    void OnSaveImage(wxCommandEvent& event);
    void OnRefreshList(wxCommandEvent& event);
    void OnCancelProgress(wxCommandEvent& event);
    void OnCloseDialog(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCopyProgress(wxThreadEvent& event);
    void OnCopyEnded(wxThreadEvent& event);
    void appendMessage(const wxString& text);

    RemovableBlockDevices::Roots m_roots;
    int m_emptyRunLimit;
    wxString m_imagePath;
    bool m_cancelled = false;
    std::unique_ptr<BlockDeviceCopier> m_copier;
    wxArrayString m_devicePaths;
    wxComboBox* m_devices = nullptr;
    wxButton* m_detect = nullptr;
    wxButton* m_saveImage = nullptr;
    wxButton* m_refresh = nullptr;
    wxButton* m_cancelProgress = nullptr;
    wxButton* m_closeDialog = nullptr;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_readLabel = nullptr;
    wxTextCtrl* m_messages = nullptr;
    unsigned long m_pulses = 0;

    static unsigned long s_progressCount;
};
