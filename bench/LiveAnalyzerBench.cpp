/*
 * Measures what one map of live values costs when the live analyser window is open and running. A
 * fixture writes a small description, parses it, sets up two data models and the table axes, opens
 * the window and switches the analysis on. The benchmark then changes four values per iteration in
 * the manager's map and pushes them. At the end it compares the analyser's count with the number
 * of maps pushed, so a run in which maps were dropped is reported as an error.
 */
#include "BenchApp.h"
#include "BenchSupport.h"

#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "viewers/rtdatastat/RTLiveAnalyzerControlPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/init.h>
#include <wx/tglbtn.h>

#include <memory>

namespace
{
// The constants do not overlap: rpmBins takes bytes 0 to 15, mapBins 16 to 27 and the 192 cells of
// veTable 32 to 223. The table editor entry ties each axis to the live channel that moves along
// it.
constexpr const char* kBenchAnalyzerIni =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [16], \"rpm\", 100, 0, 0, 25500, 0\n"
    "mapBins = array, U08, 16, [12], \"kPa\", 1, 0, 0, 255, 0\n"
    "veTable = array, U08, 32, [16x12], \"%\", 1, 0, 0, 255, 0\n"
    "\n"
    "[TableEditor]\n"
    "table = veTableTbl, veTableMap, \"VE\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = veTable\n"
    "\n"
    "[OutputChannels]\n"
    "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n"
    "map = scalar, U08, 4, \"kPa\", 1, 0, 0, 250, 0\n"
    "ego = scalar, U08, 5, \"%\", 1, 0, 0, 200, 0\n"
    "clt = scalar, U08, 6, \"C\", 1, -40, -40, 130, 0\n";

// The analyser window over a 16 x 12 table with a filter and a value expression running,
// fed through the live-data manager as the ECU's frames feed it, AutoTune off.
struct RunningAnalyzer
{
    RunningAnalyzer()
    {
        const wxString ini = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "bench.ini";
        // The temporary file object is destroyed at the end of this statement, which closes the
        // file and writes it out before the parser opens it.
        wxFFile(ini, "w").Write(kBenchAnalyzerIni);
        K5iniParser reader(&data, nullptr);
        reader.parseFile(ini, true);
        working = std::make_unique<STDataModelSerial>(data.getSymbolMgr().getSymbols(), &descriptor);
        ecu = std::make_unique<STDataModelSerial>(data.getSymbolMgr().getSymbols(), &descriptor);
        image.setWorkingModel(working.get());
        image.setEcuModel(ecu.get());
        // The axes run from 500 to 8000 rpm and from 20 to 240 kPa, within the ranges given in the
        // description.
        for (int c = 0; c < 16; ++c)
            working->setCellValue(*data.getSymbol("rpmBins"), 0, c, 500.0 * (c + 1));
        for (int r = 0; r < 12; ++r)
            working->setCellValue(*data.getSymbol("mapBins"), 0, r, 20.0 * (r + 1));
        ExpressionSQL::saveExpression("default_expression", "ego * 0.9 + 5");
        analyzer = new RTLiveAnalyzer(nullptr, &live, &image, &data.getSymbolMgr(), data.m_tableDescs.at("veTableTbl"));
        analyzer->Show();
        wxTheApp->Yield(true);
        analyzer->m_settings->m_minData = 15;
        analyzer->m_settings->m_maxChangePos = 100;
        analyzer->m_settings->m_maxChangeNeg = 100;
        RTLiveAnalyzerControlPanel& control = *analyzer->m_controlPanel;
        control.m_filterCombo->SetValue("clt > 70 && rpm > 400");
        control.m_liveAnalyzerToggle->SetValue(true);
        // Setting a toggle button's value from code sends no event, so the event is delivered by
        // hand to make the window react as to a click.
        wxCommandEvent on(wxEVT_TOGGLEBUTTON, RTLiveAnalyzer::RTLA_ID_LIVE_ANALYZER);
        control.m_liveAnalyzerToggle->GetEventHandler()->ProcessEvent(on);
        live.purgeViewers();
    }
    ~RunningAnalyzer()
    {
        // A top-level window is deleted later, not inside Destroy. The yield gives it the chance
        // to go while the models and the live manager still exist, since members are destroyed
        // only after this body.
        analyzer->Destroy();
        wxTheApp->Yield(true);
        ExpressionSQL::close();
    }

    // The order of declaration matters: the models are built from the symbols and the descriptor
    // above them, and members are destroyed in reverse.
    MTConfigData data;
    VORUDescriptor descriptor;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> ecu;
    STDataMgrFacade image;
    RTDataMgrFacade live{nullptr};
    RTLiveAnalyzer* analyzer = nullptr;
};

// One value map per iteration, walking over the table so that cells collect, propose and
// change; one map in 8 fails the filter.
void BM_LiveAnalyzerValueMap(benchmark::State& state)
{
    RunningAnalyzer running;
    DoubleHash& values = *running.live.getValueMap();
    unsigned n = 0;
    for (auto _ : state)
    {
        ++n;
        // Map 20 gives 2500 rpm, 40 kPa, ego 60 and clt 85. The speed moves one column per map and
        // the load one row per 16, so a full walk takes 192 maps. Every eighth map has clt 20 and
        // fails the filter; these fall on 500 and 4500 rpm.
        values["rpm"] = 500.0 * (1 + n % 16);
        values["map"] = 20.0 * (1 + (n / 16) % 12);
        values["ego"] = 40.0 + n % 23;
        values["clt"] = n % 8 == 0 ? 20.0 : 85.0;
        running.live.pushValues();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // The fixture is new for each run, so both counts start at zero.
    if (running.analyzer->m_totalCount != static_cast<int>(n))
        state.SkipWithError("not every map reached the analysis");
}
BENCHMARK(BM_LiveAnalyzerValueMap)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The analyser is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
