#include "application/app/QuorTuneCore.h"

#include "application/app/LogFileLoader.h"
#include "application/app/UserMenuRefresher.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/SignatureName.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/ecuclients/CommandRequestDummy.h"
#include "viewers/gauges/QuorWidgetBaseFactory.h"
#include "shell/gui/UserDialogManager.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "tuning/tables/TableEditorFactory.h"
#include "tuning/tables/TableEditorGL_Factory.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeDescManagerSQL.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<int> s_liveCores{0};
// Touched on the GUI thread only.
std::vector<QuorTuneCore*> s_cores;

void logCoreEntry(const char* signature, int line)
{
    Logger::logMessage(0, signatureName(signature) + wxString::Format(" in line:%d ", line));
}
} // namespace

QuorTuneCore::QuorTuneCore(const wxVariantHash& params)
    : m_params(params),
      m_configData(nullptr),
      m_values(nullptr),
      m_rtDataMgr(nullptr),
      m_rtInput(nullptr),
      m_stDataMgr(nullptr),
      m_userModel(nullptr),
      m_ecuModel(nullptr),
      m_logHistory(nullptr),
      m_gaugeDescMgr(nullptr),
      m_gaugeGroupMgr(nullptr),
      m_frame(nullptr),
      m_userDialogMgr(nullptr),
      m_menuRefresher(nullptr),
      m_context(nullptr),
      m_stepTimer(this)
{
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            if (addGraphStep())
                m_stepTimer.StartOnce(1);
        },
        m_stepTimer.GetId());
    ++s_liveCores;
    s_cores.push_back(this);
}

QuorTuneCore::~QuorTuneCore()
{
    logCoreEntry(__PRETTY_FUNCTION__, __LINE__);
    // An owner that ends a core with its frame still open: the frame's widgets point into
    // what is released here, so the frame goes first, now.
    if (m_frame != nullptr)
    {
        releaseFrameHolders();
        GaugeCarrierFrame* frame = m_frame;
        frame->setDestroyHook({});
        m_frame = nullptr;
        delete frame;
    }
    // A reading still running writes into the loader only; it goes before what it feeds.
    m_loader.reset();
    releaseAll();
    m_params.clear();
    --s_liveCores;
    s_cores.erase(std::remove(s_cores.begin(), s_cores.end(), this), s_cores.end());
}

int QuorTuneCore::getLiveCount()
{
    return s_liveCores;
}

std::vector<QuorTuneCore*> QuorTuneCore::getLiveCores()
{
    return s_cores;
}

void QuorTuneCore::Init()
{
    if (!buildManagers())
        return;
    // A log that cannot be read, or a description that does not fit, still opens the viewer,
    // with whatever the history and the description then hold; both are logged.
    if (!m_logHistory->loadFromFile(m_logPath))
        Logger::logMessage(0, "QuorTuneCore::Init() - cannot load " + m_logPath);
    buildFrame(false);
}

void QuorTuneCore::InitOnWorker()
{
    if (!buildManagers())
        return;
    m_loader = std::make_unique<LogFileLoader>();
    m_loader->start(m_logPath, m_parent.get(), [this](LogFileLoader& loader, bool read) {
        if (!m_parent || m_parent->IsBeingDeleted())
        {
            // Nobody to show the log to: the core that would have held it ends.
            endLater();
            return;
        }
        if (!loader.getRefusal().empty())
        {
            // A viewer of nothing would look like the log opened: the message stands alone.
            const wxString text = "Cannot open log file: " + m_logPath + "\n" + loader.getRefusal();
            UserLog::log(UserLog::KIND_ERROR, text);
            InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR_NOTICE, 5000, 1);
            endLater();
            return;
        }
        const bool taken = read && m_logHistory->takeLoadedFile(m_logPath, loader.getRecords(), loader.getHeader());
        if (!taken)
            Logger::logMessage(0, "QuorTuneCore::Init() - cannot load " + m_logPath);
        buildFrame(true);
        // The frame could not be made: nothing would ever end the core.
        if (m_frame == nullptr)
            endLater();
        else if (taken && m_onShown)
            m_onShown();
    });
}

void QuorTuneCore::endLater()
{
    if (m_ending)
        return;
    m_ending = true;
    QuorTuneCore* core = this;
    if (wxTheApp != nullptr)
        wxTheApp->CallAfter([core] { delete core; });
}

bool QuorTuneCore::buildManagers()
{
    const wxVariantHash::const_iterator parentEntry = m_params.find("parent");
    if (parentEntry == m_params.end() || parentEntry->second.IsNull() ||
        !parentEntry->second.IsValueKindOf(wxCLASSINFO(wxWindow)))
        return false;
    auto* parent = static_cast<wxWindow*>(parentEntry->second.GetWxObjectPtr());
    if (parent == nullptr || m_context != nullptr)
        return false;
    m_parent = parent;

    m_context = new QuorContext();
    const wxVariantHash::const_iterator logEntryIt = m_params.find("logfile");
    if (logEntryIt == m_params.end())
        return false;
    m_logPath = logEntryIt->second.GetString();

    m_configData = new MTConfigData();
    m_values = new DoubleHash();

    m_rtDataMgr = new RTDataMgrFacade();
    m_context->setObject("RTDataMgrBase", m_rtDataMgr);
    m_rtInput = new RTDataInputVORU(&m_configData->getSymbolMgr(), m_values);
    m_rtDataMgr->addInput(m_rtInput);
    m_rtDataMgr->selectInput(RTDataInputVORU::ID);

    m_stDataMgr = new STDataMgrFacade();
    m_context->setObject("STDataMgrBase", m_stDataMgr);
    const SymbolTable& symbols = m_configData->getSymbolMgr().getSymbols();
    m_userModel = new STDataModelSerial(symbols, &m_configData->m_voruDescriptor);
    m_ecuModel = new STDataModelSerial(symbols, &m_configData->m_voruDescriptor);
    // No I/O: the viewer never writes to an ECU.
    m_stDataMgr->setWorkingModel(m_userModel);
    m_stDataMgr->setEcuModel(m_ecuModel);

    m_logHistory = new LogHistoryMgr(m_rtDataMgr, m_stDataMgr, &m_configData->getSymbolMgr());
    m_context->setObject("LogHistoryBase", m_logHistory);

    m_gaugeDescMgr = new GaugeDescManagerSQL(m_configData);
    m_gaugeDescMgr->init();

    m_groupMenu = std::make_unique<wxMenu>();
    m_gaugeGroupMgr = new GaugeGroupManagerSQL(parent, m_groupMenu.get(), m_configData, m_logHistory);
    m_gaugeGroupMgr->m_gaugeDescManager = m_gaugeDescMgr;
    m_gaugeDescMgr->m_groupManager = m_gaugeGroupMgr;
    m_gaugeGroupMgr->setContext(m_context);
    m_context->setObject("GaugeDescManager", m_gaugeDescMgr);
    m_context->setObject("GaugeGroupManager", m_gaugeGroupMgr);
    return true;
}

void QuorTuneCore::buildFrame(bool inSteps)
{
    wxWindow* parent = m_parent.get();
    const wxString& logPath = m_logPath;
    FirmwareInfo identity;
    RawLogHelper::setFirmwareInfo(identity, m_logHistory->getHeader());
    if (!MTConfigHelper::parseMTConfigData(identity, m_configData, false))
        Logger::logMessage(0, "QuorTuneCore::Init() - no description for " + identity.getVersionString());
    m_logHistory->initConfigModel(&m_configData->m_voruDescriptor);
    m_gaugeDescMgr->LoadDescriptors(identity.getDevice());

    // The user-configuration gauge has no factory here: the viewer shows no such gauge.
    m_factoryMgr = std::make_unique<WidgetFactoryManager>();
    m_factories.push_back(std::make_unique<QuorWidgetBaseFactory>(m_context));
    auto tableFactory = std::make_unique<TableEditorFactory>(m_context);
    tableFactory->setConfigData(m_configData);
    m_factories.push_back(std::move(tableFactory));
    m_factories.push_back(std::make_unique<TableEditorGL_Factory>(m_context));
    for (const auto& factory : m_factories)
        m_factoryMgr->registerFactory(factory.get());
    m_factoryMgr->publish(m_context);

    auto* menuBar = new wxMenuBar();
    m_frame = new GaugeCarrierFrame(parent, wxID_ANY, logPath, m_context, wxDefaultPosition, wxDefaultSize,
                                    wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN);
    m_commands = std::make_unique<CommandRequestDummy>();
    m_userDialogMgr = new UserDialogManager(m_frame, m_configData, m_stDataMgr, m_rtDataMgr, m_commands.get(), menuBar,
                                            m_gaugeDescMgr, identity.getVersionString(), 0);
    // Its menus open the description's dialogs like the main window's.
    m_userDialogMgr->setFrameFactory(new UserDialogFrameFactory());
    m_menuRefresher = new UserMenuRefresher(m_userDialogMgr, menuBar);
    m_stDataMgr->registerViewer(m_menuRefresher);

    m_frame->setGroupStored(true);
    m_frame->setCarrierOptionA(false);
    m_frame->SetMenuBar(menuBar);
    // The frame's destruction takes the graph off the live data while both still exist; the
    // core ends only after that.
    m_frame->setUnregisterOnDestroy(true);

    m_frame->CreateStatusBar(3);
    m_frame->SetStatusText("Firmware version: " + identity.getVersionString(), 1);
    m_frame->SetStatusText("Config version: " + m_configData->getVersion(), 2);

    m_frame->Connect(GaugeCarrierFrame::kClosedId, wxEVT_TEXT_ENTER,
                     wxCommandEventHandler(QuorTuneCore::onFrameClosed), nullptr, this);
    m_frame->setDestroyHook([this] { onFrameGoing(); });
    if (!inSteps)
    {
        addGraph();
        return;
    }
    // The graph is the larger half of the work: it comes at the next turn of the event loop,
    // so the window takes input and paints in between.
    m_stepTimer.StartOnce(1);
}

void QuorTuneCore::addGraph()
{
    if (m_frame == nullptr)
        return;
    if (makeGraph(false))
        fitFrameToGraph();
    m_frame->showCarrier(true);
    m_logHistory->refresh();
}

bool QuorTuneCore::addGraphStep()
{
    if (m_frame == nullptr)
        return false;
    // Making the graph of a long log, laying it out over its records and fitting it to the
    // frame take about as long each: one at a time, the windows take input and paint between.
    // The frame comes with the graph, already at its size; the layout follows before the
    // first paint as a rule.
    auto* graph = dynamic_cast<QuorWidgetBase*>(m_frame->getActiveWidget());
    switch (m_graphStep++)
    {
    case 0:
        if (makeGraph(true))
            fitFrameToGraph();
        else
            m_graphStep = 2;
        m_frame->showCarrier(true);
        return true;
    case 1:
        if (graph != nullptr)
            graph->InitGauge();
        return true;
    default:
        // What the fitting did to a graph not yet laid out.
        if (graph != nullptr)
            graph->SendSizeEvent();
        m_logHistory->refresh();
        return false;
    }
}

bool QuorTuneCore::makeGraph(bool initLater)
{
    GaugeProperties properties;
    properties.x = 0;
    properties.y = 0;
    properties.width = kGaugeWidth;
    properties.height = kGaugeHeight;
    properties.type = kDefaultGaugeType;
    properties.initLater = initLater;
    const wxVariantHash::const_iterator typeEntry = m_params.find("gaugetype");
    if (typeEntry != m_params.end() && !typeEntry->second.IsNull())
    {
        long type = kDefaultGaugeType;
        if (typeEntry->second.Convert(&type))
            properties.type = static_cast<int>(type);
    }
    properties.descriptor = "1";
    properties.theme = "1";
    if (m_frame->AddGauge(properties) == nullptr)
    {
        Logger::logMessage(0, "QuorTuneCore::Init() - no widget for gauge type %d", properties.type);
        return false;
    }
    return true;
}

void QuorTuneCore::fitFrameToGraph()
{
    // A frame lays its only child over its whole client area: the area must be the widget's
    // size, or the status bar would take its lower rows.
    m_frame->SetClientSize(kGaugeWidth, kGaugeHeight);
}

void QuorTuneCore::onFrameClosed(wxCommandEvent& /*event*/)
{
    // The core ends when the frame is gone, not when it is asked to close.
}

void QuorTuneCore::onFrameGoing()
{
    // The dialog manager sits in the frame's handler chain and the refresher points at its
    // menu bar: both go while the frame can still let them go.
    releaseFrameHolders();
    m_frame = nullptr;
    // The frame's widgets are torn down after this; the managers they point to go later.
    endLater();
}

void QuorTuneCore::CleanUp()
{
    // Whoever points into the description goes before it.
    delete m_logHistory;
    m_logHistory = nullptr;
    delete m_gaugeDescMgr;
    m_gaugeDescMgr = nullptr;
    delete m_rtInput;
    m_rtInput = nullptr;
    delete m_stDataMgr;
    m_stDataMgr = nullptr;
    delete m_userModel;
    m_userModel = nullptr;
    delete m_ecuModel;
    m_ecuModel = nullptr;
    delete m_values;
    m_values = nullptr;
    delete m_configData;
    m_configData = nullptr;
    logCoreEntry(__PRETTY_FUNCTION__, __LINE__);
}

void QuorTuneCore::releaseFrameHolders()
{
    if (m_menuRefresher != nullptr && m_stDataMgr != nullptr)
        m_stDataMgr->unregisterViewer(m_menuRefresher);
    delete m_menuRefresher;
    m_menuRefresher = nullptr;
    delete m_userDialogMgr;
    m_userDialogMgr = nullptr;
}

void QuorTuneCore::releaseAll()
{
    releaseFrameHolders();
    m_commands.reset();
    m_factoryMgr.reset();
    m_factories.clear();
    if (m_gaugeDescMgr != nullptr)
        m_gaugeDescMgr->m_groupManager = nullptr;
    delete m_gaugeGroupMgr;
    m_gaugeGroupMgr = nullptr;
    m_groupMenu.reset();
    // The input is filed in the live-data manager; the manager goes after it and never
    // touches its inputs again.
    const bool built = m_configData != nullptr;
    if (built)
        CleanUp();
    delete m_rtDataMgr;
    m_rtDataMgr = nullptr;
    delete m_context;
    m_context = nullptr;
}
