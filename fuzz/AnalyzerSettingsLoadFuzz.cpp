// The live analyser's settings page loading arbitrary bytes as its settings file. Whatever
// the bytes, a second load of them changes nothing more, and the page saved afterwards
// writes the fixed 219-byte file that loads back to the same values. One page in a real
// window on an X server of the run's own when there is no display.
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"

#include <wx/frame.h>
#include <wx/mstream.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace
{
using SettingValues = std::array<int, 11>;

SettingValues settingValues(const RTLiveAnalyzerSettings& p)
{
    return {p.m_minRpm, p.m_maxRpm, p.m_minLoad, p.m_maxLoad, p.m_rpmTolerance, p.m_loadTolerance,
            p.m_minData, p.m_tuneAhead, p.m_tuningPrecision, p.m_maxChangePos, p.m_maxChangeNeg};
}

bool loadFrom(RTLiveAnalyzerSettings& page, const void* data, size_t size)
{
    wxMemoryInputStream in(data, size);
    return page.load(in);
}

RTLiveAnalyzerSettings* settingsPage()
{
    static RTLiveAnalyzerSettings* page = [] {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "settings");
        return new RTLiveAnalyzerSettings(frame, false);
    }();
    return page;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzToolkit("tb_fuzz_analyzer_settings_load");
    settingsPage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RTLiveAnalyzerSettings& page = *settingsPage();
    // Each input starts from the values of a new page.
    for (RTLiveAnalyzerSettings::IntProperty* p : {&page.m_minRpm, &page.m_maxRpm, &page.m_minLoad, &page.m_maxLoad})
        *p = -1;
    page.m_rpmTolerance = 100;
    page.m_loadTolerance = 100;
    page.m_minData = 15;
    page.m_tuneAhead = 0;
    page.m_tuningPrecision = 3;
    page.m_maxChangePos = 10;
    page.m_maxChangeNeg = 10;

    // A load that did not take the file whole always says so.
    const bool whole = loadFrom(page, data, size);
    fuzzCheck(whole == page.loadNotice().empty());
    const SettingValues once = settingValues(page);
    loadFrom(page, data, size);
    fuzzCheck(settingValues(page) == once);

    wxMemoryOutputStream out;
    fuzzCheck(page.save(out));
    fuzzCheck(out.GetSize() == 219);
    std::array<char, 219> saved{};
    out.CopyTo(saved.data(), saved.size());
    fuzzCheck(loadFrom(page, saved.data(), saved.size()));
    fuzzCheck(page.loadNotice().empty());
    fuzzCheck(settingValues(page) == once);
    return 0;
}
