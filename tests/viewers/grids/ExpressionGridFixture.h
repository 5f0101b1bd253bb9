/*
 * Builds expression grids over a configuration and live-data setup made from a description text,
 * and gives tests the means to change values, paint and click. SetUp() parses the description,
 * creates two models from its symbols and hands them to the configuration manager; makeGrid() then
 * attaches each grid to both managers. TearDown() undoes this in reverse, grids first and the
 * global description last. Tests typically change a value with setConfig(), and inspect the bitmap
 * from paint().
 */
#pragma once

#include "viewers/widgets/GroupWidgetProbes.h"

#include "foundation/common/DirHelper.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "viewers/grids/DialogLinkTarget.h"
#include "viewers/grids/QuorExpressionGridWidget.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "viewers/widgets/GaugeProperties.h"

#include "ecusim/ConnectionPersona.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Grids over the simulated K5's pages: "mode" and "flag" are configuration values that the
// conditions read, rpm and map live channels. "status" drops its empty second column, pads
// its short rows and marks repeated map values in its placeholder column.
constexpr const char* kGridDescription =
    "[Constants]\n"
    "page = 2\n"
    "mode = scalar, U08, 0, \"\", 1, 0, 0, 255, 0\n"
    "flag = scalar, U08, 1, \"\", 1, 0, 0, 255, 0\n"
    "\n"
    "[OutputChannels]\n"
    "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n"
    "map = scalar, U08, 4, \"kPa\", 1, 0, 0, 250, 0\n"
    "\n"
    "[ExpressionGrid]\n"
    "name = status, \"Engine status\"\n"
    "row = \"Speed\", \"\", \"${rpm} rpm\", \"note\"\n"
    "row = \"Load 100%s\", \"\", \"${map}\"\n"
    "row = \"Mode\", \"\", \"${map}\"\n"
    "disable_col = 2\n"
    "line_enable = 1, {flag > 0}\n"
    "line_enable = 9, {1}\n"
    "cell_text = 0, 0, {mode > 0}, \"Fast\"\n"
    "cell_text = 0, 0, {mode > 1}, \"Faster\"\n"
    "cell_text = 1, 0, {mode > 7}, \"Load %d\"\n"
    "link = 1, 0, fixtureDialog, a, b, {mode > 0}\n"
    "link = 1, 0, otherDialog\n"
    "link = 2, 0, lockedDialog, c, {mode > 5}\n"
    "help = 0, 3, \"Note text\"\n"
    "cell_color = 2, 0, {mode > 2}, \"0x00FF00\", \"0xFF0000\"\n"
    "cell_color = 2, 0, {1}, \"#00FF00\", \"0xFF00\"\n"
    "name = second, \"Second grid\"\n"
    "row = \"x\", \"${rpm}\", \"${clt}\"\n"
    "row = \"longer text\", \"${rpm}\"\n"
    "name = lines, \"L\"\n"
    "row = \"aaaa\", \"bbbb\", \"cccc\"\n"
    "row = \"dddd\", \"eeee\", \"ffff\"\n"
    "name = empty, \"\"\n"
    "row = \"\", \"\"\n"
    "name = dropped, \"Dropped\"\n"
    "row = \"${map}\", \"\", \"${rpm}\"\n"
    "row = \"${map}\", \"\", \"${rpm}\"\n"
    "disable_col = 1\n";

// What a link hands the user-dialog manager.
class RecordingDialogs : public wxObject, public DialogLinkTarget
{
public:
    void showDialogByName(const wxString& name, const wxString& parameters) override
    {
        // Calls are kept in order as name and parameters, so a test can check both what was opened
        // and how often.
        shown.emplace_back(name, parameters);
    }
    std::vector<std::pair<wxString, wxString>> shown;
};

// The description read by the program's reader as the global one, both configuration models
// over its pages, the real configuration and live-data managers and group manager, and the
// shipped info icons in the icons folder.
class ExpressionGridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GroupProbes::installCatalogue();
        wxInitAllImageHandlers();
        const wxString shipped = wxString(TestPaths::dataDir()) + "/../../resources/tree/graphics/icons/";
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : {"ul-info-s.png", "ul-info-m.png", "ul-info-l.png", "ul-info-xl.png"})
            ASSERT_TRUE(wxCopyFile(shipped + name, icons + name)) << name;

        // The description is a global object, paired with destroyGlobal() in TearDown(). It has to
        // exist before the parser and the models, which are built on it.
        m_description = MTConfigData::createGlobal();
        const wxString path = m_files.file("grids.ini");
        TempDir::writeText(path, std::string(kGridDescription) + "\n" + ConnectionPersona::kK5Description);
        K5iniParser reader(m_description, nullptr);
        reader.parseFile(path, true);
        // One for each "name" line in the grid section: status, second, lines, empty and dropped.
        ASSERT_EQ(m_description->m_expressionGrids.size(), 5u);
        const SymbolTable& symbols = m_description->getSymbolMgr().getSymbols();
        m_working = std::make_unique<STDataModelSerial>(symbols, &m_description->m_voruDescriptor);
        m_mirror = std::make_unique<STDataModelSerial>(symbols, &m_description->m_voruDescriptor);
        // The two models share the symbols but hold separate values. setConfig() writes to the
        // working one only.
        m_config.setWorkingModel(m_working.get());
        m_config.setEcuModel(m_mirror.get());

        m_theme.m_name = "grid test";
        // The six colours all differ, so a pixel read from a painted grid tells which theme entry
        // was used.
        m_theme.m_faceBackground = wxColour(10, 20, 30);
        m_theme.m_faceBorder = wxColour(200, 200, 200);
        m_theme.m_gridLink = wxColour(0, 120, 255);
        m_theme.m_gridVariableBackground = wxColour(40, 40, 0);
        m_theme.m_gridInactiveBackground = wxColour(60, 60, 60);
        m_theme.m_gridInactive = wxColour(120, 120, 120);

        m_frame = new wxFrame(nullptr, wxID_ANY, "grids", wxPoint(20, 20), wxSize(500, 400));
        m_frame->Show();
        EventPump::forMs(10);
    }

    void TearDown() override
    {
        // Runs while the grids still exist, so a test must not destroy a grid from makeGrid()
        // itself.
        for (QuorExpressionGridWidget* grid : m_grids)
            grid->unregisterViewer();
        m_live.purgeViewers();
        m_frame->Destroy();
        // wxWidgets deletes a top-level window only once the event loop is idle, so the loop has
        // to run here, before the models and the description are taken away.
        EventPump::forMs(10);
        // Clears the entry so that it does not keep pointing at a dialog object of a finished
        // test.
        QuorContextHelper::setObject("UserDialogBase", nullptr);
        m_config.setWorkingModel(nullptr);
        m_config.setEcuModel(nullptr);
        MTConfigData::destroyGlobal();
    }

    // As the widget factory builds type 10: attached to both managers, then one update.
    QuorExpressionGridWidget* makeGrid(const wxString& name, wxSize size = wxSize(-1, -1), int gaugeId = -1,
                                       wxWindow* parent = nullptr)
    {
        GaugeProperties record;
        record.id = gaugeId;
        record.name = name;
        record.type = 10;
        record.groupName = "Main";
        record.x = 0;
        record.y = 0;
        record.width = size.GetWidth();
        record.height = size.GetHeight();
        // Held by pointer, so the record that the grid is built from keeps its address when the
        // vector grows with further grids.
        m_records.push_back(std::make_unique<GaugeProperties>(record));
        auto* grid = new QuorExpressionGridWidget(parent != nullptr ? parent : m_frame, wxID_ANY, &m_groups, nullptr,
                                                  *m_records.back());
        grid->applyTheme(&m_theme);
        m_config.registerViewer(grid);
        m_live.registerViewer(grid);
        grid->m_manager = &m_live;
        // Follows both registrations, and the theme is already set by then, so the one update()
        // runs on a fully attached grid.
        m_live.setViewersChanged();
        grid->update();
        grid->Show();
        m_grids.push_back(grid);
        return grid;
    }

    void setConfig(const char* name, double value)
    {
        const Symbol* symbol = m_description->getSymbol(name);
        // A failed ASSERT leaves only this helper; the test itself goes on, but nothing is written
        // through a null symbol. As an example, setConfig("mode", 2) fulfils {mode > 0} and {mode
        // > 1} but not {mode > 2}.
        ASSERT_NE(symbol, nullptr) << name;
        m_working->setCellValue(*symbol, 0, 0, value);
    }

    static wxBitmap paint(QuorExpressionGridWidget* grid)
    {
        wxBitmap bitmap(grid->GetClientSize());
        wxMemoryDC dc(bitmap);
        grid->render(dc);
        // The bitmap has to be released from the DC before it is returned, since it should not be
        // read while it is still selected there.
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }

    static wxColour pixel(const wxBitmap& bitmap, int x, int y)
    {
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    // Whether any pixel inside the rectangle has the colour.
    static bool holdsColour(const wxBitmap& bitmap, const wxRect& rect, const wxColour& colour)
    {
        const wxImage image = bitmap.ConvertToImage();
        // GetBottom() is the last row inside the rectangle, hence the + 1: y 10 with height 5
        // covers rows 10 to 14. Only the lower and right sides are limited to the image, so the
        // rectangle must not start at negative coordinates.
        for (int y = rect.y; y < rect.GetBottom() + 1 && y < image.GetHeight(); ++y)
            for (int x = rect.x; x < rect.GetRight() + 1 && x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                    image.GetBlue(x, y) == colour.Blue())
                    return true;
        return false;
    }

    void click(QuorExpressionGridWidget* grid, const wxPoint& point, wxEventType type = wxEVT_LEFT_DOWN)
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.m_x = point.x;
        event.m_y = point.y;
        event.SetEventObject(grid);
        // The handler has finished when this returns, so a test can check the result without
        // running the event loop.
        grid->GetEventHandler()->ProcessEvent(event);
    }

    static wxPoint centre(const ExpressionGridCell& cell)
    {
        return wxPoint(cell.rect.x + cell.rect.width / 2, cell.rect.y + cell.rect.height / 2);
    }

    // Members are destroyed in reverse order, so the settings and file folders declared first
    // outlast the models and managers below.
    SettingsDir m_settings;
    TempDir m_files;
    // Not owned by this pointer: the object is created and destroyed through the global functions.
    MTConfigData* m_description = nullptr;
    std::unique_ptr<STDataModelSerial> m_working;
    std::unique_ptr<STDataModelSerial> m_mirror;
    STDataMgrFacade m_config;
    RTDataMgrFacade m_live;
    GroupProbes::RecordingGroups m_groups;
    WidgetThemeTable m_theme;
    wxFrame* m_frame = nullptr;
    std::vector<std::unique_ptr<GaugeProperties>> m_records;
    // Not owned either: wxWidgets deletes each grid along with its parent window. The list serves
    // to unregister them in TearDown().
    std::vector<QuorExpressionGridWidget*> m_grids;
};
