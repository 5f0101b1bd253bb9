#pragma once

#include "formats/description/QuorTableDesc.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/tables/TableEditor3D.h"

#include "TableEditorDescription.h"
#include "tuning/editors/ConfigImageFixture.h"
#include "ecudata/staticdata/ManagerTestSupport.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include "foundation/config/Symbol.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/event.h>
#include <wx/frame.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

// The two table-editor controls, recording what the editor hands them of the live operating
// point, and on which thread.
struct LiveCalls
{
    std::vector<std::pair<double, double>> markPoints;
    std::vector<std::pair<double, double>> markXY;
    std::vector<double> loadValues;
    int follows = 0;
    std::vector<std::thread::id> threads;
};

class RecordingGrid : public QUORTableEditor
{
public:
    using QUORTableEditor::QUORTableEditor;

    void setMarkPoint(double rowValue, double columnValue) override
    {
        calls.markPoints.emplace_back(rowValue, columnValue);
        calls.threads.push_back(std::this_thread::get_id());
        QUORTableEditor::setMarkPoint(rowValue, columnValue);
    }
    void setMarkXY(double x, double y) override { calls.markXY.emplace_back(x, y); }
    void setLoadValue(double value) override { calls.loadValues.push_back(value); }
    void followLoad() override
    {
        ++calls.follows;
        QUORTableEditor::followLoad();
    }

    LiveCalls calls;
};

class Recording3D : public TableEditor3D
{
public:
    using TableEditor3D::TableEditor3D;

    void setMarkPoint(double rowValue, double columnValue) override
    {
        calls.markPoints.emplace_back(rowValue, columnValue);
        calls.threads.push_back(std::this_thread::get_id());
    }
    void setMarkXY(double x, double y) override
    {
        // The view's paint applies its current point again; only new points are recorded.
        if (x != m_markX || y != m_markY)
            calls.markXY.emplace_back(x, y);
        TableEditor3D::setMarkXY(x, y);
    }
    void setLoadValue(double value) override
    {
        calls.loadValues.push_back(value);
        TableEditor3D::setLoadValue(value);
    }
    void followLoad() override
    {
        ++calls.follows;
        TableEditor3D::followLoad();
    }

    LiveCalls calls;
};

// The editor with recording controls, counting its own repaint requests and keeping what it
// posts itself of the live values.
class ProbeEditor : public TableEditor
{
public:
    using TableEditor::TableEditor;

    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        TableEditor::Refresh(eraseBackground, rect);
    }
    void QueueEvent(wxEvent* event) override
    {
        if (auto* update = dynamic_cast<UpdateViewerEvent*>(event))
            posted.push_back(update->getValues());
        TableEditor::QueueEvent(event);
    }

    LiveCalls* liveCalls() const
    {
        if (auto* grid = dynamic_cast<RecordingGrid*>(getTableControl()))
            return &grid->calls;
        if (auto* view = dynamic_cast<Recording3D*>(getTableControl()))
            return &view->calls;
        return nullptr;
    }

    int refreshes = 0;
    // Filled on whatever thread refresh runs on; read only after that thread ended.
    std::vector<wxVariantHash> posted;

protected:
    TableEditorControlBase* createTableControl(const QuorTableDesc& table) override
    {
        if (table.is3D)
            return new Recording3D(this, this, nullptr, getGroupProperties().id, getGroupProperties().name);
        return new RecordingGrid(this, this);
    }
};

// The real group manager, remembering the commands it hands out, the peak resets and the
// symbols it is asked to store.
class RecordingGroupManager : public GaugeGroupManager
{
public:
    void sendGroupCommand(wxVariantHash& command) override
    {
        commands.push_back(command);
        GaugeGroupManager::sendGroupCommand(command);
    }
    void resetGroupPeaks(const wxString& groupName) override
    {
        peakResets.push_back(groupName);
        GaugeGroupManager::resetGroupPeaks(groupName);
    }
    void setGaugeSymbol(int gaugeId, const wxString& symbolName) override
    {
        symbols.emplace_back(gaugeId, symbolName);
    }

    std::vector<wxVariantHash> commands;
    std::vector<wxString> peakResets;
    std::vector<std::pair<int, wxString>> symbols;
};

// The description read by the program's reader, the real configuration image over it (both
// models, page I/O over a recording receiver), the live-data manager filtered by it, and a
// shown frame. Cells hold 10 x table row + column in both models, the axes 500 rpm and 10 kPa
// steps.
class TableEditorFixture : public ConfigImageFixture
{
protected:
    TableEditorFixture()
    {
        TableEditorDescription::read(data);
        makeImage();
        for (int r = 0; r < TableEditorDescription::kRows; ++r)
            for (int c = 0; c < TableEditorDescription::kColumns; ++c)
                both(cells(), r, c, 10 * r + c);
        for (int i = 0; i < TableEditorDescription::kColumns; ++i)
            both(columnAxis(), 0, i, 500.0 * (i + 1));
        for (int i = 0; i < TableEditorDescription::kRows; ++i)
            both(rowAxis(), 0, i, 20.0 + 10 * i);
        frame = new wxFrame(nullptr, wxID_ANY, "tables", wxPoint(20, 20), wxSize(700, 500));
        frame->Show();
    }
    ~TableEditorFixture() override
    {
        frame->Destroy();
        EventPump::forMs(10);
        manager.setOnline(false);
    }

    const Symbol& cells() const { return *data.getSymbol("fuel"); }
    const Symbol& columnAxis() const { return *data.getSymbol("rpmBins"); }
    const Symbol& rowAxis() const { return *data.getSymbol("mapBins"); }

    // A record with a title bar when asked, in the given group.
    static GaugeProperties record(const wxString& table, bool titleBar = false, const wxString& group = wxString(),
                                  const wxRect& place = wxRect(0, 0, 400, 300))
    {
        GaugeProperties properties;
        properties.name = table;
        properties.groupName = group;
        properties.x = place.x;
        properties.y = place.y;
        properties.width = place.width;
        properties.height = place.height;
        if (titleBar)
            properties.properties["hasTitleBar"] = true;
        return properties;
    }

    template <typename Editor = ProbeEditor>
    Editor* makeEditor(const wxString& table, wxWindow* parent = nullptr, GaugeGroupManagerIF* groups = nullptr,
                       GaugeProperties properties = GaugeProperties())
    {
        if (properties.name != table)
            properties = record(table);
        auto* editor = new Editor(parent != nullptr ? parent : frame, wxID_ANY, groups, nullptr, properties);
        editor->init(table, &manager, &live, &data);
        return editor;
    }

    RTDataMgrFacade live{&data.getSymbolMgr()};
    wxFrame* frame = nullptr;
};
