#include "tuning/sparktest/SparkTesterWidgetFactory.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "tuning/sparktest/GridByTime.h"
#include "tuning/sparktest/Quor2DHistogramWidget.h"
#include "tuning/sparktest/QuorSignalGridWidget.h"
#include "tuning/sparktest/ShowSparkPhaseWidget.h"
#include "tuning/sparktest/WriteInFileByTime.h"

#include <wx/frame.h>

namespace
{
const char* const kFrameTitle = "new widget test";

void logRegistered(const RTSignalViewerBase* viewer)
{
    Logger::logMessage(0, L"RegisterSignalViewer = %p", static_cast<const void*>(viewer));
}
}

SparkTesterWidgetFactory::SparkTesterWidgetFactory(wxWindow* parent, RTDataMgrFacade* dataMgr)
    : m_parent(parent),
      m_dataMgr(dataMgr)
{
}

// Each recorder leaves the manager as it goes.
SparkTesterWidgetFactory::~SparkTesterWidgetFactory() = default;

const Histogram* SparkTesterWidgetFactory::analysisHistogram() const
{
    if (m_dataMgr == nullptr)
        return nullptr;
    const auto* input = dynamic_cast<const RTDataInputSignalgen*>(m_dataMgr->getCurrentInput());
    if (input == nullptr || input->getSignalThread() == nullptr)
        return nullptr;
    return &input->getSignalThread()->histogram();
}

void SparkTesterWidgetFactory::registerViewer(RTSignalViewerBase* viewer)
{
    viewer->m_manager = m_dataMgr;
    if (m_dataMgr != nullptr)
        m_dataMgr->setViewersChanged();
    if (viewer->m_manager != nullptr)
        m_dataMgr->registerViewer(viewer);
}

void SparkTesterWidgetFactory::createSignalViewer(unsigned kind)
{
    switch (kind)
    {
    case 0:
    {
        auto* frame = new wxFrame(m_parent, wxID_ANY, kFrameTitle, wxPoint(50, 50), wxSize(800, 300),
                                  wxDEFAULT_FRAME_STYLE);
        auto* view = new Quor2DHistogramWidget(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
        // Without it the view would show its axes only, for good.
        view->setHistogram(analysisHistogram());
        registerViewer(view);
        frame->Show();
        logRegistered(view);
        break;
    }
    case 1:
    {
        auto* grid = new QuorSignalGridWidget(m_parent, wxID_ANY, "QuorSignalGridWidget", wxDefaultPosition,
                                              wxDefaultSize, wxDEFAULT_FRAME_STYLE);
        // Without it the listing would stay empty for good.
        grid->m_histogram = analysisHistogram();
        registerViewer(grid);
        logRegistered(grid);
        break;
    }
    case 2:
    {
        auto* frame = new wxFrame(m_parent, wxID_ANY, kFrameTitle, wxPoint(50, 50), wxSize(900, 800),
                                  wxDEFAULT_FRAME_STYLE);
        auto* plot = new ShowSparkPhaseWidget(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
        registerViewer(plot);
        frame->Show();
        logRegistered(plot);
        break;
    }
    case 3:
        registerViewer(new GridByTime(m_parent, wxID_ANY, "GridByTime", wxDefaultPosition, wxDefaultSize,
                                      wxDEFAULT_FRAME_STYLE));
        break;
    case 4:
    case 5:
        m_recorders.push_back(std::make_unique<WriteInFileByTime>());
        registerViewer(m_recorders.back().get());
        break;
    default:
        break;
    }
}
