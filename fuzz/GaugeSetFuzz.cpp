// Any text as a gauge set, pasted or imported into a carrier of a group: whether it is one,
// and every record the import reads from it. Nothing is stored or built (no database, no
// display): each record the import would store is checked instead.
#include "viewers/widgets/GaugeCarrierBase.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
class WindowlessCarrier : public GaugeCarrierBase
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

// Holds the carrier in group "G" and checks what would be stored.
class CheckingManager : public GaugeGroupManager
{
public:
    explicit CheckingManager(GaugeCarrierBase* carrier)
    {
        registerGroup("G");
        appendCarrier("G", carrier);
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
        ++committed;
    }
    void rollbackTransaction() override { open = false; }
    bool insertGaugeRecord(GaugeProperties& properties) override
    {
        fuzzCheck(open);
        fuzzCheck(properties.groupName == "G");
        // Only a type a widget can be built for is stored.
        fuzzCheck(!GaugeSetIO::typeName(properties.type).empty());
        fuzzCheck(properties.type != 9 && properties.type != 51);
        fuzzCheck(properties.id == -1 && properties.windowId == -1);
        properties.id = ++rows;
        return true;
    }
    int insertGauge(GaugeProperties& properties, GaugeCarrierBase*, bool, GaugeCarrierFrame**,
                    GaugeCarrierFrame**) override
    {
        fuzzCheck(properties.id == rows);
        return -1;
    }

    bool open = false;
    int committed = 0;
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
    const char* bytes = reinterpret_cast<const char*>(data);
    wxString text = wxString::FromUTF8(bytes, size);
    if (text.empty() && size != 0)
        text = wxString::From8BitData(bytes, size);

    const bool gaugeSet = GaugeSetIO::isGaugeSet(text);
    WindowlessCarrier carrier;
    CheckingManager manager(&carrier);
    wxString reason;
    const bool imported = GaugeSetIO::importGaugeSet(text, &manager, &carrier, "fuzz", {}, &reason);
    // Whatever is a gauge set imports into a carrier of a group, in one finished transaction;
    // whatever is not says why.
    fuzzCheck(imported == gaugeSet);
    fuzzCheck(imported == reason.empty());
    fuzzCheck(!manager.open);
    fuzzCheck(manager.committed == (imported ? 1 : 0));
    fuzzCheck(imported || manager.rows == 0);
    return 0;
}
