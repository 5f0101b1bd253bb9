#include "tools/sdcard/SDCardSaveDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/platform/BlockDeviceFirstBlock.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include <vector>

namespace
{
wxDEFINE_EVENT(EVT_SD_IMAGE_PROGRESS, wxThreadEvent);
wxDEFINE_EVENT(EVT_SD_IMAGE_ENDED, wxThreadEvent);

// The gauge only shows that the copy goes on; it moves on every 25th report.
const unsigned long kPulseEvery = 25;
}

const int SDCardSaveDialog::ID_DETECT = wxNewId();
const int SDCardSaveDialog::ID_SAVE_IMAGE = wxNewId();
const int SDCardSaveDialog::ID_REFRESH = wxNewId();
const int SDCardSaveDialog::ID_CANCEL_PROGRESS = wxNewId();
const int SDCardSaveDialog::ID_CLOSE_DIALOG = wxNewId();

unsigned long SDCardSaveDialog::s_progressCount = 0;

SDCardSaveDialog::SDCardSaveDialog(wxWindow* parent, const RemovableBlockDevices::Roots& roots, int emptyRunLimit)
    : wxDialog(parent, wxID_ANY, "SD Card - Save image", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_roots(roots), m_emptyRunLimit(emptyRunLimit)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    createControls();
    Bind(wxEVT_BUTTON, &SDCardSaveDialog::OnDetectCard, this, ID_DETECT);
    Bind(wxEVT_BUTTON, &SDCardSaveDialog::OnSaveImage, this, ID_SAVE_IMAGE);
    Bind(wxEVT_BUTTON, &SDCardSaveDialog::OnRefreshList, this, ID_REFRESH);
    Bind(wxEVT_BUTTON, &SDCardSaveDialog::OnCancelProgress, this, ID_CANCEL_PROGRESS);
    Bind(wxEVT_BUTTON, &SDCardSaveDialog::OnCloseDialog, this, ID_CLOSE_DIALOG);
    Bind(wxEVT_CLOSE_WINDOW, &SDCardSaveDialog::OnClose, this);
    Bind(EVT_SD_IMAGE_PROGRESS, &SDCardSaveDialog::OnCopyProgress, this);
    Bind(EVT_SD_IMAGE_ENDED, &SDCardSaveDialog::OnCopyEnded, this);
    refreshDeviceList();
}

SDCardSaveDialog::~SDCardSaveDialog()
{
    // The worker reports to this dialog: it must be gone first.
    m_copier.reset();
}

void SDCardSaveDialog::createControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* devicesBox = new wxStaticBoxSizer(wxVERTICAL, this, "Removable devices");
    m_devices = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(420, -1), 0, nullptr,
                               wxCB_READONLY);
    devicesBox->Add(m_devices, 0, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_detect = new wxButton(this, ID_DETECT, "Detect SD Card");
    m_saveImage = new wxButton(this, ID_SAVE_IMAGE, "Save image");
    m_refresh = new wxButton(this, ID_REFRESH, "Refresh list");
    row->Add(m_detect, 0, wxALL, 5);
    row->Add(m_saveImage, 0, wxALL, 5);
    row->Add(m_refresh, 0, wxALL, 5);
    devicesBox->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    top->Add(devicesBox, 0, wxEXPAND | wxALL, 5);

    auto* progressBox = new wxStaticBoxSizer(wxVERTICAL, this, "Progress");
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(420, 22), wxGA_HORIZONTAL);
    m_gauge->SetForegroundColour(wxColour("#006699"));
    progressBox->Add(m_gauge, 0, wxEXPAND | wxALL, 5);
    m_readLabel = new wxStaticText(this, wxID_ANY, "Read: ");
    progressBox->Add(m_readLabel, 0, wxALL, 5);
    m_cancelProgress = new wxButton(this, ID_CANCEL_PROGRESS, "Cancel progress");
    m_cancelProgress->Disable();
    progressBox->Add(m_cancelProgress, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(progressBox, 0, wxEXPAND | wxALL, 5);

    auto* messagesBox = new wxStaticBoxSizer(wxVERTICAL, this, "Messages");
    m_messages = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(350, 120),
                                wxTE_MULTILINE | wxTE_READONLY);
    messagesBox->Add(m_messages, 1, wxEXPAND | wxALL, 5);
    top->Add(messagesBox, 1, wxEXPAND | wxALL, 5);

    m_closeDialog = new wxButton(this, ID_CLOSE_DIALOG, "Close dialog");
    top->Add(m_closeDialog, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    SetSizerAndFit(top);
}

void SDCardSaveDialog::appendMessage(const wxString& text)
{
    m_messages->AppendText(text);
}

void SDCardSaveDialog::setBusy(bool busy)
{
    m_detect->Enable(!busy);
    m_saveImage->Enable(!busy);
    m_refresh->Enable(!busy);
    m_closeDialog->Enable(!busy);
    m_cancelProgress->Enable(busy);
}

void SDCardSaveDialog::refreshDeviceList()
{
    m_devices->Clear();
    m_devicePaths.Clear();
    for (const RemovableBlockDevice& device : RemovableBlockDevices::list(m_roots))
    {
        m_devicePaths.Add(device.devicePath);
        m_devices->Append(device.describe());
    }
    if (!m_devicePaths.empty())
        m_devices->SetSelection(0);
}

bool SDCardSaveDialog::containsLog(const wxString& devicePath, wxString& error)
{
    error.clear();
    std::vector<uint8_t> block;
    if (!BlockDeviceFirstBlock::read(devicePath, block, error))
        return false;
    return BlockDeviceFirstBlock::hasLogMarker(block.data(), block.size());
}

void SDCardSaveDialog::OnDetectCard(wxCommandEvent&)
{
    setBusy(true);
    bool found = false;
    for (size_t i = 0; i < m_devicePaths.size(); ++i)
    {
        appendMessage("Devname=" + m_devicePaths[i] + "\n");
        wxString error;
        if (containsLog(m_devicePaths[i], error))
        {
            appendMessage("Valid QUORlogs on: " + m_devices->GetString(static_cast<unsigned>(i)) + "\n");
            m_devices->SetSelection(static_cast<int>(i));
            found = true;
            break;
        }
        if (!error.empty())
            appendMessage(error + "\n");
        else
            appendMessage(m_devices->GetString(static_cast<unsigned>(i)) + " does not contain QUOR log\n");
    }
    if (!found)
        appendMessage("None of the available devices contains valid QUOR log\n");
    setBusy(false);
}

wxString SDCardSaveDialog::uniqueImagePath(const wxString& folder, const wxDateTime& when)
{
    const wxString stem = wxString::Format("%d%02d%02d_%02d%02d%02d", when.GetYear(), when.GetMonth() + 1,
                                           when.GetDay(), when.GetHour(), when.GetMinute(), when.GetSecond());
    wxString path = folder + stem + ".raw";
    for (int i = 1; wxFileExists(path) || wxFileExists(BlockDeviceCopier::partPathOf(path)); ++i)
        path = folder + stem + wxString::Format("-%d.raw", i);
    return path;
}

void SDCardSaveDialog::OnSaveImage(wxCommandEvent&)
{
    const int selected = m_devices->GetSelection();
    if (selected == wxNOT_FOUND || static_cast<size_t>(selected) >= m_devicePaths.size())
    {
        wxMessageBox("No device has been selected", "Error", wxOK, nullptr);
        return;
    }
    const wxString devicePath = m_devicePaths[static_cast<size_t>(selected)];
    setBusy(true);
    wxString error;
    if (!containsLog(devicePath, error))
    {
        if (!error.empty())
            appendMessage(error + "\n");
        wxMessageBox(error.empty()
                         ? wxString("There is no card attached into the card reader or the card does not contain QUOR Log")
                         : error,
                     "Error", wxOK | wxICON_ERROR, nullptr);
        setBusy(false);
        return;
    }
    const wxString folder = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true);
    if (folder.empty() || !DirHelper::makePath(folder))
    {
        appendMessage("Cannot create the folder " + folder + "\n");
        setBusy(false);
        return;
    }
    m_imagePath = uniqueImagePath(folder, wxDateTime::Now());
    m_cancelled = false;
    if (!m_copier)
        m_copier = std::make_unique<BlockDeviceCopier>(this);
    if (!m_copier->start(devicePath, m_imagePath, error, m_emptyRunLimit))
    {
        appendMessage(error + "\n");
        setBusy(false);
        return;
    }
    Logger::logMessage(0, "%s in line:%d %s -> %s", __PRETTY_FUNCTION__, __LINE__, devicePath, m_imagePath);
    appendMessage("Copy started: " + devicePath + " to " + m_imagePath + "\n");
}

void SDCardSaveDialog::OnRefreshList(wxCommandEvent&)
{
    refreshDeviceList();
}

void SDCardSaveDialog::OnCancelProgress(wxCommandEvent&)
{
    if (!m_copier || !m_copier->isRunning())
        return;
    m_copier->cancel();
    m_cancelled = true;
    appendMessage("Cancelling the copy\n");
}

void SDCardSaveDialog::OnCloseDialog(wxCommandEvent&)
{
    if (IsModal())
        EndModal(0);
    else
        Hide();
}

void SDCardSaveDialog::OnClose(wxCloseEvent& event)
{
    if (!m_closeDialog->IsEnabled() && event.CanVeto())
    {
        event.Veto();
        return;
    }
    if (m_copier)
        m_copier->cancel();
    if (IsModal())
        EndModal(0);
    else
        Hide();
}

wxString SDCardSaveDialog::readText(uint64_t bytesRead)
{
    double value = static_cast<double>(bytesRead);
    wxString unit;
    const char* units[] = {"k", "M", "G"};
    for (int i = 0; i < 3 && value > 1024.0; ++i)
    {
        value *= 0.0009765625;
        unit = units[i];
    }
    unit += "B";
    return wxString::Format("Read: %.2f ", value) + unit +
           wxString::Format(" (%llu bytes)", static_cast<unsigned long long>(bytesRead));
}

void SDCardSaveDialog::showProgress(uint64_t bytesRead)
{
    if (s_progressCount % kPulseEvery == 0)
    {
        m_gauge->Pulse();
        ++m_pulses;
    }
    ++s_progressCount;
    m_readLabel->SetLabel(readText(bytesRead));
}

void SDCardSaveDialog::onCopyProgress(uint64_t bytesRead)
{
    auto* event = new wxThreadEvent(EVT_SD_IMAGE_PROGRESS);
    event->SetPayload(bytesRead);
    wxQueueEvent(this, event);
}

void SDCardSaveDialog::onCopyEnded(const BlockDeviceCopyResult& result)
{
    auto* event = new wxThreadEvent(EVT_SD_IMAGE_ENDED);
    event->SetPayload(result);
    wxQueueEvent(this, event);
}

void SDCardSaveDialog::OnCopyProgress(wxThreadEvent& event)
{
    showProgress(event.GetPayload<uint64_t>());
}

void SDCardSaveDialog::OnCopyEnded(wxThreadEvent& event)
{
    const BlockDeviceCopyResult result = event.GetPayload<BlockDeviceCopyResult>();
    if (m_copier)
        m_copier->wait();
    appendMessage("Process ended\n");
    setBusy(false);
    switch (result.outcome)
    {
    case BlockDeviceCopyResult::COMPLETED:
        // The copy ended before it saw the cancel: the user asked for no image.
        if (m_cancelled)
        {
            wxRemoveFile(m_imagePath);
            appendMessage("The copy was cancelled; no image was kept\n");
            break;
        }
        UserLog::log(UserLog::KIND_INFO, "SD Card image saved to: " + m_imagePath);
        if (IsModal())
            EndModal(1);
        else
            SetReturnCode(1);
        break;
    case BlockDeviceCopyResult::CANCELLED:
        appendMessage("The copy was cancelled; no image was kept\n");
        break;
    case BlockDeviceCopyResult::FAILED:
        appendMessage("Saving the image failed: " + UnicodeText::fromUtf8(result.error) + "\n");
        break;
    }
}
