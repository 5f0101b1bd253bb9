// The live VE analyser over bins, a VE table, settings and value maps taken from the input,
// with AutoTune and tune ahead as the input says. Whatever they are, nothing that is not a
// finite number inside the table's range is written into the configuration image. One
// analyser window per input on an X server of the run's own when there is no display.
#include "viewers/rtdatastat/RTLiveAnalyzer.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/VORUDescriptor.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/RTLiveAnalyzerControlPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"
#include "FuzzTempDir.h"

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace
{
// Page 1 is packed by offset: rpmBins takes bytes 0 to 15, mapBins 16 to 27 and veTable 32 to 223
// (16 x 12). An rpm bin is stored in hundreds, so raw 255 is 25500. The channel names rpm, map and
// ego must match the keys the fuzz loop puts in the value map.
constexpr const char* kFuzzAnalyzerIni =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [16], \"rpm\", 100, 0, 0, 25500, 0\n"
    "mapBins = array, U08, 16, [12], \"kPa\", 1, 0, 0, 255, 0\n"
    "veTable = array, U08, 32, [16x12], \"%\", 1, 0, 0, 200, 0\n"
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
    "ego = scalar, U08, 5, \"%\", 1, 0, 0, 200, 0\n";

// The image refuses, by stopping the run, every value the analyser must never write.
class CheckedImage : public STDataMgrFacade
{
public:
    // The check comes before the base call, so a bad value stops the run before it is stored. The
    // test's own bins and table cells go straight to the working model through setCellValue and
    // are not checked here.
    void setValue(const Symbol& symbol, int row, int column, double value) override
    {
        fuzzCheck(std::isfinite(value) && value >= symbol.m_lo && value <= symbol.m_hi);
        STDataMgrFacade::setValue(symbol, row, column, value);
    }
};

// Built once and shared by all inputs, so whatever a run leaves in the models or the live manager
// is there for the next one.
struct AnalyzerWorld
{
    AnalyzerWorld()
    {
        wxSetEnv("QUORDIR_RW", wxString(dir.path()));
        DirHelper::init(wxString(dir.path()));
        const wxString ini = wxString(dir.path()) + "/analyzer.ini";
        // The temporary wxFFile closes at the end of this statement, which puts the whole text on
        // disk before the parser opens it.
        wxFFile(ini, "w").Write(kFuzzAnalyzerIni);
        K5iniParser reader(&data, nullptr);
        reader.parseFile(ini, true);
        // Both models are built from the parsed symbols, so this has to follow parseFile.
        working = new STDataModelSerial(data.getSymbolMgr().getSymbols(), &descriptor);
        ecu = new STDataModelSerial(data.getSymbolMgr().getSymbols(), &descriptor);
        image.setWorkingModel(working);
        image.setEcuModel(ecu);
        ExpressionSQL::saveExpression("default_expression", "ego");
    }
    FuzzTempDir dir;
    MTConfigData data;
    VORUDescriptor descriptor;
    STDataModelSerial* working = nullptr;
    STDataModelSerial* ecu = nullptr;
    CheckedImage image;
    RTDataMgrFacade live{nullptr};
};

AnalyzerWorld& world()
{
    // Never deleted, so no destructor of the world runs at process exit.
    static AnalyzerWorld* w = new AnalyzerWorld;
    return *w;
}

void press(wxToggleButton* toggle)
{
    // SetValue changes the button without sending an event, so the click is built and processed by
    // hand; SetInt(1) makes it read as checked.
    toggle->SetValue(true);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
    event.SetEventObject(toggle);
    event.SetInt(1);
    toggle->GetEventHandler()->ProcessEvent(event);
}

// Zero is still reachable from a multiple of the span: with span 6, byte 6 gives 0 and byte 255
// gives 3. With span 256 the result is -1 or 1 to 255.
int settingFrom(uint8_t byte, int span)
{
    // 0 reads as an empty field, -1.
    return byte == 0 ? -1 : byte % span;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzToolkit("tb_fuzz_live_analyzer");
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Twelve setting bytes, sixteen rpm bins, twelve load bins and one table seed: 41 bytes, after
    // which the live records start.
    constexpr size_t kHeader = 12 + 16 + 12 + 1;
    if (size < kHeader)
        return 0;
    AnalyzerWorld& w = world();
    const Symbol& xBins = *w.data.getSymbol("rpmBins");
    const Symbol& yBins = *w.data.getSymbol("mapBins");
    const Symbol& ve = *w.data.getSymbol("veTable");
    // Any bins: falling, equal or rising.
    for (int c = 0; c < 16; ++c)
        w.working->setCellValue(xBins, 0, c, 100.0 * data[12 + c]);
    for (int r = 0; r < 12; ++r)
        w.working->setCellValue(yBins, 0, r, data[28 + r]);
    // The modulus keeps each cell in the table's range of 0 to 200: seed 200 at row 1, column 0
    // gives 207 % 201 = 6. Rewriting every cell also removes what the previous input tuned.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 16; ++c)
            w.working->setCellValue(ve, r, c, (data[40] + 7 * r + 3 * c) % 201);

    auto* analyzer =
        new RTLiveAnalyzer(nullptr, &w.live, &w.image, &w.data.getSymbolMgr(), w.data.m_tableDescs.at("veTableTbl"));
    RTLiveAnalyzerSettings& s = *analyzer->m_settings;
    // Bytes below 128 leave the limit empty. Otherwise the minimum runs from 0 to 12700 and the
    // maximum from 2800 to 15500, so the minimum can exceed the maximum.
    s.m_minRpm = data[0] < 128 ? -1 : 100 * (data[0] - 128);
    s.m_maxRpm = data[1] < 128 ? -1 : 100 * (data[1] - 100);
    s.m_minLoad = settingFrom(data[2], 256);
    s.m_maxLoad = settingFrom(data[3], 256);
    s.m_rpmTolerance = data[4] % 101;
    s.m_loadTolerance = data[5] % 101;
    s.m_minData = settingFrom(data[6], 6);
    s.m_tuneAhead = data[7] & 7;
    s.m_tuningPrecision = settingFrom(data[8], 60);
    s.m_maxChangePos = settingFrom(data[9], 256);
    s.m_maxChangeNeg = settingFrom(data[10], 256);
    RTLiveAnalyzerControlPanel& control = *analyzer->m_controlPanel;
    control.m_filterCombo->SetValue((data[11] & 2) != 0 ? "ego > 40" : "");
    if ((data[11] & 1) != 0)
    {
        // Set before the press, so the toggle's handler already finds it true.
        analyzer->m_autoTuneConfirmed = true;
        press(control.m_autoTuneToggle);
    }
    // Pressed last, once the settings, filter and AutoTune choice are in place.
    press(control.m_liveAnalyzerToggle);

    DoubleHash& values = *w.live.getValueMap();
    // Four bytes make one record; one to three left over at the end are ignored.
    for (size_t at = kHeader; at + 4 <= size; at += 4)
    {
        w.live.purgeViewers();
        // High byte first and signed, so FF FE is -2 rpm. Load is a signed byte doubled, -256 to
        // 254, and so also leaves its channel's declared range of 0 to 250.
        values["rpm"] = static_cast<int16_t>((data[at] << 8) | data[at + 1]);
        values["map"] = static_cast<int8_t>(data[at + 2]) * 2.0;
        const uint8_t ego = data[at + 3];
        values["ego"] = ego == 255   ? std::numeric_limits<double>::quiet_NaN()
                        : ego == 254 ? std::numeric_limits<double>::infinity()
                                     : ego;
        w.live.pushValues();
        analyzer->updateZoom(static_cast<unsigned>(analyzer->m_lastRow), static_cast<unsigned>(analyzer->m_lastCol),
                             static_cast<int>(values["rpm"]), static_cast<int>(values["map"]));
    }
    // The timer event is delivered directly, once and after the last record, so the result doesn't
    // depend on real time.
    wxTimerEvent tick(analyzer->m_timer);
    analyzer->ProcessWindowEvent(tick);
    delete analyzer;
    w.live.purgeViewers();
    return 0;
}
