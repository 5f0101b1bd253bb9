// Any clipboard text offered to a docked carrier's Paste: the entry is enabled only for a
// gauge set longer than 41 characters, and what it enables goes into the carrier's group in
// one finished transaction. Nothing is stored or shown (no database, no display).
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeCarrierBase.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
class PasteTarget : public GaugeCarrierBase
{
public:
    void connectKeys(wxWindow*) override {}
    wxString getThemeName() override { return wxString(); }
    void showCarrier(bool) override {}
    void CloseCarrier() override {}
    void CloseGauge(int, bool) override {}
    void resetPeaks() override {}
    void setFocusGauge(int) override {}
};

class PasteGroup : public GaugeGroupManager
{
public:
    explicit PasteGroup(GaugeCarrierBase* carrier)
    {
        registerGroup("Race");
        appendCarrier("Race", carrier);
    }
    void beginTransaction() override
    {
        fuzzCheck(!open);
        open = true;
    }
    void commitTransaction() override
    {
        fuzzCheck(open);
        open = false;
        ++commits;
    }
    void rollbackTransaction() override { open = false; }
    bool insertGaugeRecord(GaugeProperties& properties) override
    {
        fuzzCheck(open);
        fuzzCheck(properties.groupName == "Race");
        properties.id = ++rows;
        return true;
    }
    int insertGauge(GaugeProperties&, GaugeCarrierBase*, bool, GaugeCarrierFrame**, GaugeCarrierFrame**) override
    {
        return -1;
    }

    bool open = false;
    int commits = 0;
    int rows = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    GaugeSetIO::registerDefaultProperties();
    GaugeSetIO::registerGaugeTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const bool pastable = GaugeCarrierAuiMDIChildFrame::isPastableText(text);
    fuzzCheck(!pastable || text.length() > 41);
    fuzzCheck(!pastable || GaugeSetIO::isGaugeSet(text));
    if (!pastable)
        return 0;
    PasteTarget carrier;
    PasteGroup group(&carrier);
    fuzzCheck(GaugeSetIO::importGaugeSet(text, &group, &carrier));
    fuzzCheck(!group.open);
    fuzzCheck(group.commits == 1);
    return 0;
}
