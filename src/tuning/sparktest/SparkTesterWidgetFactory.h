#pragma once

#include <memory>
#include <vector>

class Histogram;
class RTDataMgrFacade;
class RTSignalViewerBase;
class WriteInFileByTime;
class wxWindow;

// Makes the spark tester's signal viewers by kind, puts each where it is shown and registers
// it with the tester's live-data manager: 0 the phase and amplitude histogram and 2 the spark
// phase plot, each in a frame of its own; 1 the histogram listing and 3 the grid by time,
// each its own frame; 4 and 5 the samples recorder. Windows belong to the parent; the
// recorders, which have none, belong to the factory, so it must go before the manager does.
class SparkTesterWidgetFactory
{
public:
    // The manager may be null: viewers are then made but fed by nobody.
    SparkTesterWidgetFactory(wxWindow* parent, RTDataMgrFacade* dataMgr);
    virtual ~SparkTesterWidgetFactory();

    SparkTesterWidgetFactory(const SparkTesterWidgetFactory&) = delete;
    SparkTesterWidgetFactory& operator=(const SparkTesterWidgetFactory&) = delete;

    // A kind above 5 makes nothing.
    void createSignalViewer(unsigned kind);

private:
    void registerViewer(RTSignalViewerBase* viewer);
    // The histogram of the manager's signal analysis; null while there is none.
    const Histogram* analysisHistogram() const;

    wxWindow* m_parent;
    RTDataMgrFacade* m_dataMgr;
    std::vector<std::unique_ptr<WriteInFileByTime>> m_recorders;
};
