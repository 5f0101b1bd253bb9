#include "tools/configtransfer/FirmwareConfigManager.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/SignatureName.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "tools/configtransfer/FirmwareConfigCreator.h"
#include "formats/description/ConfigFilterKeys.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/DeviceInfo.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "ecu/eculink/WritePageCommand.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareConfigDiff.h"
#include "shell/gui/ConfigTableChoice.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <set>
#include <utility>
#include <vector>

wxDEFINE_EVENT(wxEVT_CONFIG_VERIFY_FINISHED, wxCommandEvent);

namespace
{
const char* const kIndent = "&nbsp;&nbsp;&nbsp;&nbsp;";
const char* const kVerifyFailed = "Verify config failed!";
const char* const kVerifySuccessful = "Verify config was successful!";
// Where the HTML reports of the debug sink are shown.
const char* const kDetailsPointer = "More details can be found in the Log tab.";

#define TRACE(format, ...) Logger::logMessage(0, "%s in line:%d " format, signatureName(__PRETTY_FUNCTION__), __LINE__, __VA_ARGS__)

int storeWait(int count)
{
    return count > 0 ? 10 * count : 10;
}

// The title the user knows the table by: that of the description's table editor whose cells
// lie where the symbol's do (an alias of the table counts as the table); the symbol's name
// when no editor shows it.
wxString tableTitle(const wxString& name, const Symbol* symbol)
{
    const MTConfigData* description = MTConfigData::getGlobal();
    if (description == nullptr)
        return name;
    for (const auto& entry : description->m_tableDescs)
    {
        const QuorTableDesc* table = entry.second;
        if (table == nullptr || table->title.empty())
            continue;
        if (table->zSTSymbol == name)
            return table->title;
        const Symbol* cells = description->getSymbol(table->zSTSymbol);
        if (symbol != nullptr && cells != nullptr && cells->m_pageNo == symbol->m_pageNo &&
            cells->m_offset == symbol->m_offset && cells->m_shape[0] == symbol->m_shape[0] &&
            cells->m_shape[1] == symbol->m_shape[1])
            return table->title;
    }
    return name;
}
} // namespace

FirmwareConfigManager::FirmwareConfigManager(wxWindow* mainFrame, QuorDeviceControllerBase* controller,
                                             STDataModelBase* ecuImage, ObserverBase* debugSink,
                                             UserDialogManager* dialogs)
    : m_creator(std::make_unique<FirmwareConfigCreator>(dialogs, &m_identity)),
      m_progressDialog(nullptr),
      m_debugSink(debugSink),
      m_mainFrame(mainFrame),
      m_filterMode(false),
      m_deviceType(-1),
      m_deviceMode(-1),
      m_controller(controller),
      m_ackCount(0),
      m_burnSteps(0),
      m_ecuImage(ecuImage),
      m_retried(false),
      currentConfigType(kConfigTableUnknown),
      uploadConfigType(kConfigTablesBoth),
      m_totalSteps(0),
      m_configByteCount(0),
      m_mode(MODE_IDLE),
      m_storeRefused(false),
      m_loadFailed(false),
      m_eventsConnected(false),
      m_writtenBytes(0),
      m_burned(false),
      m_storedTables(0),
      m_dataMgr(nullptr),
      m_phase(PHASE_WRITING)
{
    // Bound for the manager's whole life and heeded only while an operation runs: unbound in
    // their own dispatch, the error box's loop let the next link event prune the table under
    // the dispatch still walking it (wxVector::at and "nNew != dynamicEvents.size()").
    Bind(wxEVT_COMMUNICATION, &FirmwareConfigManager::OnCommunicationError, this);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &FirmwareConfigManager::OnDeviceDisconnected, this,
         QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
}

FirmwareConfigManager::~FirmwareConfigManager()
{
    disconnectEvents();
    destroyProgressDialog();
}

wxString FirmwareConfigManager::getFirstConfigFile() const
{
    return m_configFiles.empty() ? wxString() : m_configFiles[0];
}

void FirmwareConfigManager::reset()
{
    currentConfigType = kConfigTableUnknown;
    uploadConfigType = kConfigTablesBoth;
    m_mode = MODE_IDLE;
    m_filterMode = false;
    m_configFiles.clear();
    m_creator->reset();
    m_uploadList.clear();
    m_unwritable.clear();
    m_burnSteps = 0;
    m_ackCount = 0;
    m_totalSteps = 0;
    m_configByteCount = 0;
    m_retried = false;
    m_storeRefused = false;
    m_loadFailed = false;
    m_writtenBytes = 0;
    m_burned = false;
    m_storedTables = 0;
    m_storesSent = false;
    m_writesSent = 0;
    m_storesLeft = 0;
    m_phase = PHASE_WRITING;
    // A run that an error ended may still be bound.
    disconnectEvents();
    destroyProgressDialog();
}

bool FirmwareConfigManager::prepare(int mode)
{
    reset();
    m_mode = mode;
    const DeviceInfo info = m_controller ? m_controller->getDeviceInfo() : DeviceInfo();
    m_deviceType = info.getDeviceType();
    m_deviceMode = info.getDeviceMode();
    m_identity = info.getFirmwareInfo();
    m_serialConfig = info.getSerialConfig();
    if (!isDeviceReady())
    {
        showEcuNotDetected();
        return false;
    }
    if (!hasDescriptor())
    {
        showDescriptorMissing();
        return false;
    }
    return true;
}

bool FirmwareConfigManager::isDeviceReady() const
{
    return m_controller && m_controller->isConnected() && (m_controller->isK5Device() || m_controller->isOrbelDevice());
}

bool FirmwareConfigManager::hasDescriptor() const
{
    return !m_identity.getHeaderFile().empty();
}

void FirmwareConfigManager::uploadConfig(int current, int target)
{
    if (!prepare(MODE_UPLOAD) || !selectConfigFile())
        return;
    currentConfigType = current;
    uploadConfigType = target;
    upload();
}

void FirmwareConfigManager::uploadConfigFile(const wxString& path, int current, int target)
{
    if (!prepare(MODE_UPLOAD))
        return;
    m_configFiles.Add(path);
    currentConfigType = current;
    uploadConfigType = target;
    upload();
}

void FirmwareConfigManager::uploadProjectConfigs(int current, int target)
{
    if (!prepare(MODE_UPLOAD))
        return;
    wxArrayString files;
    if (!m_projectChooser)
    {
        TRACE("%s", "no project dialog to choose the files from");
        return;
    }
    if (!m_projectChooser(m_mainFrame, files) || files.empty())
        return;
    m_configFiles = files;
    currentConfigType = current;
    uploadConfigType = target;
    upload();
}

bool FirmwareConfigManager::selectConfigFile()
{
    const wxString path = chooseFile("Select a config file", DirHelper::DIR_ECU,
                                     wxString("Quor config file (*.quorcfg)|*.quorcfg") + "|MSQ files (*.msq)|*.msq" +
                                         "|mcdmct (*.txt)|*.txt" + "|All files (*.*)|*.*");
    if (path.empty())
        return false;
    m_configFiles.Add(path);
    return true;
}

bool FirmwareConfigManager::selectFilterFile()
{
    const wxString path = chooseFile("Select a filter file", DirHelper::DIR_CONFIGFILTERS,
                                     wxString("mcdmct (*.txt)|*.txt") + "|Quor config file (*.quorcfg)|*.quorcfg" +
                                         "|All files (*.*)|*.*");
    if (path.empty())
        return false;
    m_filterFilePath = path;
    return true;
}

wxString FirmwareConfigManager::chooseFile(const wxString& title, unsigned dirId, const wxString& wildcard)
{
    const wxString dir = DirHelper::getDir(dirId);
    if (m_fileChooser)
        return m_fileChooser(title, dir, wildcard);
    wxFileDialog dialog(nullptr, title, dir, wxString(), wildcard, wxFD_CHANGE_DIR);
    // An OK without a file is no choice.
    return FileDialogPath::ask(dialog);
}

bool FirmwareConfigManager::refusedFiles(const wxString& title, const wxString& outcome)
{
    const wxString refusal = m_creator->getRefusal();
    if (refusal.empty())
        return false;
    TRACE("%s", refusal);
    reset();
    wxMessageDialog box(nullptr, refusal, title, wxOK | wxCENTRE | wxICON_ERROR);
    box.SetExtendedMessage(outcome);
    box.ShowModal();
    return true;
}

void FirmwareConfigManager::upload()
{
    const bool result = m_creator->create(m_configFiles);
    if (refusedFiles("Config upload", "Nothing was written to the ECU."))
        return;
    if (!showUploadReport(result))
    {
        TRACE("%s", "the upload was cancelled at its summary: nothing is written");
        reset();
        return;
    }
    const FirmwareConfigData& config = m_creator->getLoadedConfig();
    m_loadFailed = config.scalarValueH.empty() && config.tableValueH.empty();
    m_creator->load();
    // Without the firmware header no scalar reaches the image: only the tables would go.
    if (m_creator->isHeaderMissing())
        m_loadFailed = true;
    if (m_loadFailed)
        TRACE("%s", "the config files gave nothing to load completely: the upload cannot be verified");
    createUploadData();
    // Tables of names this firmware does not have give the image nothing: no verdict can
    // call that upload a success.
    if (m_configByteCount == 0 && !m_loadFailed)
    {
        m_loadFailed = true;
        TRACE("%s", "the config files gave the image no byte: the upload cannot be verified");
    }
    m_burnSteps = getBurnStepCount();
    m_totalSteps += m_burnSteps;
    prepareLoadCommand(currentConfigType, uploadConfigType);
    createProgressDialog("Config Upload",
                         m_uploadList.empty() ? "Burning config in progress..." : "Write config in progress...");
    connectEvents();
    writePages();
    burn();
    startSteps();
}

void FirmwareConfigManager::createUploadData()
{
    m_uploadList.clear();
    m_unwritable.clear();
    m_configByteCount = 0;
    const bool differencesOnly = uploadConfigType == kConfigTablesBoth || uploadConfigType == currentConfigType;
    STDataModelSerial& image = m_creator->getImage();
    for (int page = 1; page < image.getPageCount(); ++page)
    {
        if (!image.isValidPage(page) || !image.isPageChanged(page))
            continue;
        const int size = image.getPageSize(page);
        for (int offset = 0; offset < size; ++offset)
        {
            if (!image.isOffsetChanged(page, offset))
                continue;
            ++m_configByteCount;
            if (differencesOnly && m_ecuImage && image.getRawData(page, offset) == m_ecuImage->getRawData(page, offset))
                continue;
            // The write command cannot carry this offset; sending it would change another byte.
            if (offset > kMaxWritableOffset)
                m_unwritable.push_back({page, offset});
            else
                m_uploadList.push_back({page, offset});
        }
    }
    m_totalSteps = static_cast<int32_t>(m_uploadList.size());
    TRACE("Config File Byte Count: %d", m_configByteCount);
    TRACE("Upload Byte Count: %d", static_cast<int>(m_uploadList.size() + m_unwritable.size()));
    for (const PageOffset& entry : m_unwritable)
        TRACE("not written - pageNo: %d, pageOffset: %d beyond the offset one write command carries", entry.page,
              entry.offset);
}

int FirmwareConfigManager::getBurnStepCount() const
{
    if (m_deviceType != 1)
        return 1;
    if (uploadConfigType == kConfigTablesBoth)
        return 2;
    return currentConfigType != kConfigTableUnknown ? 1 : 0;
}

void FirmwareConfigManager::prepareLoadCommand(int current, int target)
{
    m_pendingCommand.reset();
    if (current == kConfigTableA && target == kConfigTableB)
        m_pendingCommand = std::make_unique<StringCommand>("ManmcL0mbye", 0, true);
    else if (current == kConfigTableB && target == kConfigTableA)
        m_pendingCommand = std::make_unique<StringCommand>("ManmcL1mbye", 0, true);
}

void FirmwareConfigManager::writePages()
{
    m_phase = PHASE_WRITING;
    STDataModelSerial& image = m_creator->getImage();
    int accepted = 0;
    for (const PageOffset& entry : m_uploadList)
    {
        if (m_controller->tryRequest(new WritePageCommand(entry.page, entry.offset, image.getRawData(entry.page, entry.offset))))
            ++accepted;
        else
            TRACE("write refused - pageNo: %d, pageOffset: %d", entry.page, entry.offset);
    }
    // A refused write is never acknowledged; waiting for it would never end.
    m_totalSteps -= static_cast<int32_t>(m_uploadList.size()) - accepted;
    m_writtenBytes += accepted;
    // From here until a store the ECU holds them in its working pages only.
    if (accepted > 0)
        markUnburned(true);
    if (accepted == 0 && m_burnSteps > 0)
        setProgressMessage("Burning config in progress...");
}

void FirmwareConfigManager::burn()
{
    m_storedTables = 0;
    m_storesSent = false;
    m_storesLeft = 0;
    m_burned = false;
    if (m_identity.getDevice() == 1)
        requestAdvancedBurn();
    else
        requestStore(new BurnCommand());
    // Burned only once the ECU is heard after the stores: a link cut before then leaves it unknown.
    m_storesSent = m_burnSteps > 0 && !m_storeRefused;
}

bool FirmwareConfigManager::requestStore(QuorCommand* command)
{
    if (m_controller->tryRequest(command))
        return true;
    TRACE("%s", "store command refused: the config is not stored");
    m_storeRefused = true;
    --m_burnSteps;
    --m_totalSteps;
    return false;
}

void FirmwareConfigManager::requestAdvancedBurn()
{
    const int fileWait = storeWait(m_configByteCount);
    const int listWait = storeWait(static_cast<int>(m_uploadList.size()));
    struct Store
    {
        const char* text;
        int wait;
        // Bit of the table in m_storedTables.
        int table;
    };
    const char* const storeA = "ManmcS0mbye";
    const char* const storeB = "ManmcS1mbye";
    std::vector<Store> stores;
    switch (uploadConfigType)
    {
    case kConfigTableA:
        if (currentConfigType == kConfigTableA)
            stores.push_back({storeA, 0, 1});
        else if (currentConfigType == kConfigTableB)
            stores.push_back({storeA, fileWait, 1});
        else
            TRACE("Invalid currentConfigType! - %d", currentConfigType);
        break;
    case kConfigTableB:
        if (currentConfigType == kConfigTableA)
            stores.push_back({storeB, fileWait, 2});
        else if (currentConfigType == kConfigTableB)
            stores.push_back({storeB, 0, 2});
        else
            TRACE("Invalid currentConfigType! - %d", currentConfigType);
        break;
    case kConfigTablesBoth:
        if (currentConfigType == kConfigTableB)
            stores = std::vector<Store>{{storeB, listWait, 2}, {storeA, 0, 1}};
        else
            stores = std::vector<Store>{{storeA, listWait, 1}, {storeB, 0, 2}};
        break;
    default:
        TRACE("Invalid uploadConfigType! - %d", uploadConfigType);
        break;
    }
    // The count expected an acknowledgement for a store that is not sent: without this
    // the read-back would never be asked for.
    const int sent = static_cast<int>(stores.size());
    if (sent != m_burnSteps)
    {
        m_totalSteps += sent - m_burnSteps;
        m_burnSteps = sent;
    }
    for (const Store& store : stores)
        if (requestStore(new StringCommand(store.text, store.wait, true)))
            m_storedTables |= store.table;
}

void FirmwareConfigManager::startSteps()
{
    if (m_totalSteps - m_burnSteps == 0 && m_burnSteps > 0)
        m_phase = PHASE_STORING;
    // Nothing will be acknowledged, so nothing would ever start the read-back.
    if (m_totalSteps <= 0)
    {
        setProgressMessage("Downloading config in progress...");
        if (!readAllPages(false))
            showUploadVerdict(false);
    }
}

bool FirmwareConfigManager::readAllPages(bool connect)
{
    if (connect)
        connectEvents();
    m_phase = PHASE_READING;
    if (m_controller->tryRequest(new ReadAllPageCommand()))
        return true;
    TRACE("%s", "page read refused: nothing to verify against");
    return false;
}

void FirmwareConfigManager::connectEvents()
{
    if (m_eventsConnected)
        return;
    // Bound anew for each operation so it comes first: it keeps the live frames out meanwhile.
    m_controller->Bind(wxEVT_INPUT, &FirmwareConfigManager::OnInputEvent, this);
    m_eventsConnected = true;
}

void FirmwareConfigManager::disconnectEvents()
{
    if (!m_eventsConnected)
        return;
    m_controller->Unbind(wxEVT_INPUT, &FirmwareConfigManager::OnInputEvent, this);
    m_eventsConnected = false;
}

void FirmwareConfigManager::createProgressDialog(const wxString& title, const wxString& message)
{
    destroyProgressDialog();
    m_progressDialog = new bcProgressDialog(title, message, 100, nullptr, kProgressStyle, 200);
    m_progressDialog->Pulse(wxString());
}

void FirmwareConfigManager::destroyProgressDialog()
{
    if (!m_progressDialog)
        return;
    m_progressDialog->Destroy();
    m_progressDialog = nullptr;
}

void FirmwareConfigManager::setProgressMessage(const wxString& message)
{
    if (m_progressDialog)
        m_progressDialog->setMessage(message);
}

void FirmwareConfigManager::OnInputEvent(InputEvent& event)
{
    if (!m_eventsConnected)
    {
        event.Skip();
        return;
    }
    const VORUPacket packet = event.getPacket();
    switch (packet.getType())
    {
    case Voru::PING:
        onAcknowledge();
        return;
    case Voru::TABLE_DATA:
    case Voru::CONFIG_1:
    case Voru::CONFIG_2:
        storesHeard();
        event.Skip();
        return;
    case Voru::PAGE_TRANSFER_STATE:
        // The run-time client announces the read itself: only a page's answer is the ECU's.
        if (packet.getLength() > 0 && packet.getPayload()[0] == Voru::PAGE_TRANSFER_DONE)
        {
            if (m_mode == MODE_VERIFY)
            {
                disconnectEvents();
                destroyProgressDialog();
                showVerifyResult();
            }
            else
            {
                verifyUploadedData();
            }
        }
        event.Skip();
        return;
    default:
        // Live frames and the rest stay out of the program while the operation runs.
        return;
    }
}

void FirmwareConfigManager::onAcknowledge()
{
    // Each tells only that a command left for the ECU; the ECU itself does not answer them.
    ++m_ackCount;
    // They come in the order of the commands: the writes', then the stores'.
    if (m_ackCount <= m_totalSteps - m_burnSteps)
        ++m_writesSent;
    else
        ++m_storesLeft;
    if (m_burnSteps != 0 && m_totalSteps - m_burnSteps == m_ackCount)
    {
        m_phase = PHASE_STORING;
        setProgressMessage("Burning config in progress...");
    }
    else if (m_ackCount == m_totalSteps)
    {
        setProgressMessage("Downloading config in progress...");
        if (!readAllPages(false))
            showUploadVerdict(false);
    }
}

wxString FirmwareConfigManager::phaseText() const
{
    if (m_mode == MODE_VERIFY)
        return "reading the config from the device";
    switch (m_phase)
    {
    case PHASE_WRITING:
        return "writing the config";
    case PHASE_STORING:
        return "storing the config";
    case PHASE_READING:
    default:
        return "reading the config back";
    }
}

void FirmwareConfigManager::withdrawQueuedCommands()
{
    if (auto* client = dynamic_cast<Megatune*>(m_controller->getCommunicationClient()))
        client->withdrawCommands();
}

void FirmwareConfigManager::endWithError(const wxString& title)
{
    disconnectEvents();
    // What is still queued belongs to the failed run.
    withdrawQueuedCommands();
    destroyProgressDialog();
    const wxString text = wxString(kVerifyFailed) + "\n\nThe operation stopped while " + phaseText() + ".";
    const bool upload = m_mode == MODE_UPLOAD;
    m_mode = MODE_IDLE;
    wxMessageDialog box(nullptr, text, title, wxOK | wxCENTRE | wxICON_ERROR);
    // What reached the ECU before the stop.
    if (upload)
        box.SetExtendedMessage(burnReport(true));
    // Stored or not, kept or not, the ECU did not say: once it is back, its pages tell what it
    // holds.
    CutLinkReport* report = m_dataMgr != nullptr ? m_dataMgr->getCutLinkReport() : nullptr;
    if (upload && !m_burned && (m_storesLeft > 0 || m_writesSent > 0) && report != nullptr)
    {
        std::vector<CutLinkReport::PageByte> bytes;
        STDataModelSerial& image = m_creator->getImage();
        for (const PageOffset& entry : m_uploadList)
            bytes.push_back({entry.page, entry.offset, image.getRawData(entry.page, entry.offset)});
        report->storeCutOff("Config upload", bytes, m_storesLeft > 0 ? storedTablesText() : wxString());
    }
    box.ShowModal();
    m_creator->showMessages();
}

void FirmwareConfigManager::OnCommunicationError(CommunicationEvent& event)
{
    event.Skip();
    if (m_eventsConnected)
        endWithError("Communication Error!");
}

void FirmwareConfigManager::OnDeviceDisconnected(QuorDeviceControllerEvent& event)
{
    event.Skip();
    if (m_eventsConnected)
        endWithError("Device disconnected!");
}

void FirmwareConfigManager::verifyUploadedData()
{
    STDataModelSerial& image = m_creator->getImage();
    PageOffsetArray mismatches;
    for (const PageOffset& entry : m_uploadList)
    {
        const int uploadValue = image.getRawData(entry.page, entry.offset);
        const int deviceValue = m_ecuImage ? m_ecuImage->getRawData(entry.page, entry.offset) : -1;
        if (uploadValue == deviceValue)
            continue;
        mismatches.push_back(entry);
        TRACE("pageNo: %d, pageOffset: %d, uploadValue: %d, deviceValue: %d", entry.page, entry.offset, uploadValue,
              deviceValue);
    }
    bool unwritableDiffers = false;
    for (const PageOffset& entry : m_unwritable)
    {
        const int uploadValue = image.getRawData(entry.page, entry.offset);
        const int deviceValue = m_ecuImage ? m_ecuImage->getRawData(entry.page, entry.offset) : -1;
        if (uploadValue == deviceValue)
            continue;
        unwritableDiffers = true;
        TRACE("pageNo: %d, pageOffset: %d, uploadValue: %d, deviceValue: %d (not written)", entry.page, entry.offset,
              uploadValue, deviceValue);
    }
    if (!mismatches.empty() && !m_retried)
    {
        m_retried = true;
        m_uploadList = mismatches;
        m_configByteCount = static_cast<int32_t>(mismatches.size());
        m_totalSteps = m_configByteCount;
        m_burnSteps = getBurnStepCount();
        m_totalSteps += m_burnSteps;
        m_ackCount = 0;
        setProgressMessage("Write config in progress...");
        writePages();
        burn();
        startSteps();
        return;
    }
    showUploadVerdict(mismatches.empty() && !unwritableDiffers && !m_storeRefused && !m_loadFailed);
}

void FirmwareConfigManager::showUploadVerdict(bool success)
{
    disconnectEvents();
    destroyProgressDialog();
    m_mode = MODE_IDLE;
    wxMessageDialog box(nullptr, success ? kVerifySuccessful : kVerifyFailed, "Verify config",
                        wxOK | wxCENTRE | (success ? wxICON_NONE : wxICON_EXCLAMATION));
    // A verified upload may still be lost at the next switch-off: the user is told which.
    box.SetExtendedMessage(burnReport());
    box.ShowModal();
    m_creator->showMessages();
    if (m_pendingCommand)
    {
        m_controller->request(m_pendingCommand.release());
        m_controller->request(new ReadAllPageCommand());
    }
}

void FirmwareConfigManager::verifyConfigFile(const wxString& path)
{
    if (!prepare(MODE_VERIFY))
        return;
    if (!path.empty())
        m_configFiles.Add(path);
    else if (!selectConfigFile())
        return;
    verifyChosenFiles();
}

void FirmwareConfigManager::verifyProjectConfigs()
{
    if (!prepare(MODE_VERIFY))
        return;
    wxArrayString files;
    if (!m_projectVerifyChooser)
    {
        TRACE("%s", "no project dialog to choose the files from");
        m_mode = MODE_IDLE;
        return;
    }
    if (!m_projectVerifyChooser(m_mainFrame, files) || files.empty())
    {
        m_mode = MODE_IDLE;
        return;
    }
    m_configFiles = files;
    verifyChosenFiles();
}

void FirmwareConfigManager::verifyChosenFiles()
{
    m_creator->create(m_configFiles, FirmwareConfigCreator::FOR_VERIFY);
    if (refusedFiles("Verify config", "Nothing was compared with the ECU."))
        return;
    const FirmwareConfigData& config = m_creator->getLoadedConfig();
    m_loadFailed = config.scalarValueH.empty() && config.tableValueH.empty();
    createProgressDialog("Download config in progress!", wxString());
    if (readAllPages(true))
        return;
    disconnectEvents();
    destroyProgressDialog();
    m_mode = MODE_IDLE;
    wxMessageBox(kVerifyFailed, "Verify config", wxOK | wxCENTRE | wxICON_EXCLAMATION, nullptr);
    m_creator->showMessages();
}

void FirmwareConfigManager::showVerifyResult()
{
    std::unique_ptr<FirmwareConfigDiff> record =
        m_ecuImage ? m_creator->compareWithModel(*m_ecuImage) : std::make_unique<FirmwareConfigDiff>();
    wxString title = "Verify config";
    wxString html;
    wxString text;
    long style = wxOK | wxCENTRE | wxICON_NONE;
    if (record->isEmpty() && !m_loadFailed)
    {
        html = wxString(kVerifySuccessful) + "<br>";
        text = wxString(kVerifySuccessful) + "\n";
    }
    else
    {
        title = kVerifyFailed;
        html = "Verify config summary<br>" + record->getSummary("<br>") + "Verify config details<br>" +
               record->getDetails(kIndent, "<br>");
        text = record->getSummary("\n") + "\n" + kDetailsPointer;
        // A file that gave nothing has nothing to compare, which is no match.
        if (m_loadFailed)
        {
            html = "The config file gave nothing to compare.<br>" + html;
            text = "The config file gave nothing to compare.\n" + text;
        }
        style = wxOK | wxCENTRE | wxICON_EXCLAMATION;
    }
    toDebugSink(html);
    m_mode = MODE_IDLE;
    wxMessageBox(text, title, style, nullptr);
    m_creator->showMessages();
    if (m_mainFrame)
        wxQueueEvent(m_mainFrame, new wxCommandEvent(wxEVT_CONFIG_VERIFY_FINISHED, 0));
}

bool FirmwareConfigManager::parseConfigFilterFile(const wxString& path, StringSet& keys)
{
    m_filterMode = true;
    if (!ConfigFilterKeys::readFile(path, keys))
        return false;
    TRACE("Found %d keys!", static_cast<int>(keys.size()));
    return true;
}

void FirmwareConfigManager::filteredUpload(int current, int target)
{
    if (!prepare(MODE_UPLOAD) || !selectConfigFile() || !selectFilterFile())
        return;
    currentConfigType = current;
    uploadConfigType = target;
    m_creator->parse(m_configFiles);
    StringSet keys;
    const bool readable = parseConfigFilterFile(m_filterFilePath, keys);
    // No key at all would filter everything away and look like an identical config.
    if (!readable || keys.empty())
    {
        TRACE("%s", wxString("no filter keys read from ") + m_filterFilePath);
        toDebugSink("All filter keys missing!<br>");
        reset();
        wxMessageBox("All filter keys missing!", "Filtered Upload Config", wxOK | wxCENTRE, nullptr);
        return;
    }
    wxArrayString missing;
    m_creator->filterByKeys(std::set<wxString>(keys.begin(), keys.end()), missing);
    if (!missing.empty())
    {
        if (missing.size() >= keys.size())
        {
            toDebugSink("All filter keys missing!<br>");
            reset();
            wxMessageBox("All filter keys missing!", "Filtered Upload Config", wxOK | wxCENTRE, nullptr);
            return;
        }
        wxString html = "Missing filter keys found!<br>";
        for (const wxString& key : missing)
            html += kIndent + StringHelper::escapeHtml(key) + "<br>";
        toDebugSink(html);
    }
    m_creator->load();
    // Without the header the scalars never reach the image, so "identical" would be untrue.
    m_loadFailed = m_creator->isHeaderMissing();
    createUploadData();
    if (m_uploadList.empty() && m_unwritable.empty() && !m_loadFailed)
    {
        wxMessageBox("Configs are identical!", "Upload config", wxOK | wxCENTRE, nullptr);
        return;
    }
    m_burnSteps = getBurnStepCount();
    m_totalSteps += m_burnSteps;
    prepareLoadCommand(currentConfigType, uploadConfigType);
    createProgressDialog("Config Upload", "Write config in progress...");
    connectEvents();
    writePages();
    burn();
    startSteps();
}

void FirmwareConfigManager::toDebugSink(const wxString& html)
{
    if (m_debugSink)
        m_debugSink->notify(html);
}

wxString FirmwareConfigManager::uploadReportHtml() const
{
    wxString html = "-------Upload config--------<br>";
    for (const wxString& entry : m_creator->getTableSizes())
        html += kIndent + entry + "<br>";
    const FirmwareConfigDiff diff = m_creator->getDiff();
    if (diff.isEmpty())
        html += "Files parsing was successful!<br>";
    else
        html += "File parsing summary<br>" + diff.getSummary("<br>") + "File parsing details<br>" +
                diff.getDetails(kIndent, "<br>") + m_creator->getReport();
    return html;
}

bool FirmwareConfigManager::showUploadReport(bool createResult)
{
    toDebugSink(uploadReportHtml());
    if (m_deviceType == 1)
        return showK5CreationSummary(createResult);
    if (m_deviceType == 2)
        return showOrbelCreationSummary();
    return true;
}

bool FirmwareConfigManager::askToUpload(const wxString& summary)
{
    wxMessageDialog box(nullptr, summary, "Upload config", wxOK | wxCANCEL | wxCENTRE);
    box.SetExtendedMessage("OK writes this config to the ECU; Cancel or closing this box writes nothing.");
    return box.ShowModal() == wxID_OK;
}

wxString FirmwareConfigManager::tableSizeLines() const
{
    const FirmwareConfigData& config = m_creator->getLoadedConfig();
    const SymbolTable& ecuSymbols = m_creator->getDeviceSymbols();
    wxString fileSizes;
    wxString ecuSizes;
    // A table the file holds under two names (the K5's letter and the description's name) is
    // one table to the user.
    std::set<wxString> listed;
    for (const wxString& name : config.tableNames)
    {
        const FirmwareConfigData::ByteTable* table = config.getTable(name);
        // The maps; their axes are no table sizes anyone compares.
        if (table == nullptr || table->getRows() < 2 || table->getColumns() < 2)
            continue;
        const auto found = ecuSymbols.find(name);
        const Symbol* symbol = found == ecuSymbols.end() ? nullptr : found->second;
        const wxString title = tableTitle(name, symbol);
        const wxString fileSize = wxString::Format(" %ux%u", table->getColumns(), table->getRows());
        const wxString ecuSize =
            symbol ? wxString::Format(" %dx%d", symbol->m_shape[0], symbol->m_shape[1]) : wxString(" none");
        if (!listed.insert(title + fileSize + "|" + ecuSize).second)
            continue;
        const wxString separator = fileSizes.empty() ? "" : ", ";
        fileSizes += separator + title + fileSize;
        ecuSizes += separator + title + ecuSize;
    }
    if (fileSizes.empty())
        fileSizes = ecuSizes = "no table";
    return "Config table size:" + fileSizes + "\n" + "ECU table size:" + ecuSizes + "\n\n";
}

void FirmwareConfigManager::storesHeard()
{
    if (m_phase != PHASE_READING || !m_storesSent || m_burned)
        return;
    m_burned = true;
    markUnburned(false);
}

wxString FirmwareConfigManager::storedTablesText() const
{
    if (m_identity.getDevice() != 1)
        return "the ECU's memory";
    return m_storedTables == 3 ? "table A and table B" : m_storedTables == 1 ? "table A" : "table B";
}

void FirmwareConfigManager::markUnburned(bool unburned)
{
    if (m_dataMgr == nullptr)
        return;
    m_dataMgr->setUnburnedUpload(unburned);
    // The tool bar's Burn shows what waits to be burned.
    m_dataMgr->refreshViewers();
}

wxString FirmwareConfigManager::burnReport(bool cut) const
{
    if (m_burned)
    {
        const wxString keeps = ": the ECU keeps this config when it is switched off.";
        if (m_identity.getDevice() != 1)
            return "Burned" + keeps;
        return "Burned into " + storedTablesText() + keeps;
    }
    // The stores are on their way, the ECU was not heard since: it may or may not have kept them.
    if (m_storesSent && (!cut || m_storesLeft > 0))
        return CutLinkReport::cutText("the config into " + storedTablesText());
    if (m_writtenBytes == 0)
        return "Nothing was written or burned.";
    if (cut && m_writesSent == 0)
        return "Nothing was written or burned: the link to the ECU was lost before the first byte of the config "
               "was sent.";
    wxString why;
    if (m_storeRefused)
        why = "the ECU link refused the store command";
    else if (m_burnSteps == 0)
        why = "the ECU's active table is unknown, so no table was stored into";
    // An ECU cut off may have lost its working memory with its power: what it holds is known
    // only once it is back.
    if (cut)
    {
        const wxString sent = wxString::Format("%d of the config's %d bytes had been sent", m_writesSent, m_writtenBytes);
        const wxString back = " Once the ECU is back, its pages are read again and you are told what it holds.";
        if (why.empty())
            return "Not burned: the link to the ECU was lost before the config was stored, after " + sent + "." + back;
        return "Not burned (" + why + "): the link to the ECU was lost after " + sent + "." + back;
    }
    if (why.empty())
        why = "the upload stopped before the ECU stored it";
    return wxString::Format("Not burned (%s): the %d bytes written are in the ECU's working memory only and are "
                            "lost when it is switched off. Burn keeps them.",
                            why, m_writtenBytes);
}

wxString FirmwareConfigManager::k5CreationSummary(bool createResult) const
{
    const wxString ecuSerial = m_identity.getSerialNumber();
    const wxString configSerial = m_creator->getFirmwareInfo().getSerialNumber();
    wxString text = "Config creation summary:\n\n";
    text += "ECU serial number: " + ecuSerial + "\n";
    text += "Config serial number: " + configSerial + "\n\n";
    text += ecuSerial != configSerial ? "The config and the ECU serial number are different.\n"
                                      : "The config and the ECU serial number are the same.\n";
    // What the creator did, not what the two texts suggest.
    text += m_creator->writesCalibrationData() ? "Calibration data will be written.\n\n"
                                               : "Calibration data will not be written.\n\n";
    text += m_creator->isPartial() ? "Config type:  PARTIAL\n\n" : "Config type:  FULL\n\n";
    text += m_creator->isDefaultConfigLoaded() ? "Default config loaded: YES\n\n" : "Default config loaded: NO\n\n";
    // Each table against its own counterpart; the main-table flags of the file and the
    // signature could set the fuel table beside the ignition table.
    text += tableSizeLines();
    const FirmwareConfigDiff diff = m_creator->getDiff();
    if (!diff.isEmpty())
        text += diff.getSummary("\n") + "\n";
    if (createResult)
        text += kDetailsPointer;
    return text;
}

bool FirmwareConfigManager::showK5CreationSummary(bool createResult)
{
    return askToUpload(k5CreationSummary(createResult));
}

wxString FirmwareConfigManager::orbelCreationSummary() const
{
    wxString text = "Config creation summary:\n\n";
    text += "ECU serial number: " + m_identity.getSerialNumber() + "\n";
    text += "Config serial number: " + m_creator->getFirmwareInfo().getSerialNumber() + "\n\n";
    text += m_creator->isDefaultConfigLoaded() ? "Default config loaded: YES\n\n" : "Default config loaded: NO\n\n";
    const FirmwareConfigDiff diff = m_creator->getDiff();
    if (!diff.isEmpty())
        text += diff.getSummary("\n") + "\n";
    if (!diff.getSummary("\n").empty())
        text += kDetailsPointer;
    return text;
}

bool FirmwareConfigManager::showOrbelCreationSummary()
{
    return askToUpload(orbelCreationSummary());
}

wxString FirmwareConfigManager::descriptorMissingText() const
{
    const wxString version = m_identity.getVersionString();
    return "Descriptor file has been not found for firmware " + version + "\n" +
           "This means that you should download firmware: " + version + "by QuorTune!\n\n" +
           "1. Go to menu Firmware/Firmware web tool" + version + "\n" +
           "2. Select the given firmware version and press download!\n" +
           "3. When it has been downloaded press right mouse button on it and click Install!\n" +
           "Now the descriptor files should be available for QuorTune!\n";
}

void FirmwareConfigManager::showDescriptorMissing()
{
    bcMessageDialog::ShowMessage(descriptorMissingText(), wxMessageBoxCaptionStr, wxOK);
}

void FirmwareConfigManager::showEcuNotDetected()
{
    UserLog::logById("ecu_not_found_1");
    wxMessageBox("ECU is not detected!", wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
}
