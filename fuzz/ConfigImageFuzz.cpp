#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/UserDataEntry.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerHash.h"
#include "ecudata/staticdata/UserDataLoader.h"

#include "FuzzSupport.h"

#include <wx/app.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
struct Image
{
    Image()
    {
        // Blocks of kind 13 fill pages 2 and 3, kind 14 page 5; the VE table runs over the
        // end of page 4; the ignition table is also listed for a page the image lacks.
        descriptor.addPage(2, "r", "w", "VORU_GET_CONFIG_1");
        descriptor.addPage(3, "r", "w", "VORU_GET_CONFIG_1");
        descriptor.addPage(5, "r", "w", "VORU_GET_CONFIG_2");
        descriptor.addPage(4, "r", "w", "VORU_GET_TABLEDATA");
        descriptor.addPage(40, "r", "w", "VORU_GET_TABLEDATA");
        descriptor.addVORUTableToPage(4, "VORU_TABLE_VE");
        descriptor.addVORUTableToPage(4, "VORU_TABLE_IGN");
        descriptor.addVORUTableToPage(40, "VORU_TABLE_IGN");
        descriptor.setVORUTableInfo("VORU_TABLE_VE", 500, 64, "ve");
        descriptor.setVORUTableInfo("VORU_TABLE_IGN", 0, 64, "ign");

        symbols.addSymbol(Symbol::newArray("curve", 8, 1, 2, 100));
        symbols.addSymbol(Symbol::newArray("edge", 16, 2, 4, 500));
        symbols.addSymbol(Symbol::newArray("lost", 4, 1, 40, 0));
        auto* wide = new Symbol;
        wide->setDefinition("wide", wxString(), true, 2, 10);
        wide->setStorage(false, 4);
        symbols.addSymbol(wide);
        auto* field = new Symbol;
        field->setDefinition("field", wxString(), true, 4, 17);
        field->setBits(2, 4, 1, wxArrayString());
        symbols.addSymbol(field);
        symbols.rebuildIndex();
    }

    VORUDescriptor descriptor;
    SymbolMgr symbols;
};

Image& image()
{
    static Image instance;
    return instance;
}

// The input as packets: a flag byte, then type, claimed length and payload, over and over.
// The payload ends where the input does, whatever the length claimed.
void feedPackets(const uint8_t* data, size_t size)
{
    Image& fixture = image();
    STDataModelSerial working(fixture.symbols.getSymbols(), &fixture.descriptor);
    STDataModelSerial ecu(fixture.symbols.getSymbols(), &fixture.descriptor);
    STDataMgrFacade manager;
    manager.setWorkingModel(&working);
    manager.setEcuModel(&ecu);
    DoubleHash values;
    std::vector<std::unique_ptr<STDataViewerHash>> viewers;
    for (const auto& entry : fixture.symbols.getSymbols())
    {
        viewers.push_back(std::make_unique<STDataViewerHash>(&values));
        viewers.back()->m_symbol = *entry.second;
        manager.registerViewer(viewers.back().get());
    }
    const Symbol& wide = *fixture.symbols.find("wide");
    const Symbol& edge = *fixture.symbols.find("edge");

    size_t at = 0;
    while (at + 3 <= size)
    {
        const uint8_t flags = data[at];
        const uint8_t type = data[at + 1];
        const size_t claimed = data[at + 2];
        at += 3;
        const size_t length = std::min(claimed, size - at);
        const VORUPacket packet(0x01, type, static_cast<uint8_t>(length), length ? data + at : nullptr);
        at += length;

        manager.setOnline((flags & 1) != 0);
        manager.setSyncing((flags & 2) != 0);
        if (flags & 4)
            manager.setValue(wide, 0, 0, double(flags) * 1000.5);
        if (flags & 8)
            manager.setValue(edge, flags & 1, (flags >> 4) & 15, flags);

        // Offline, what the user edited must survive any packet.
        const STDataPageOffsets protectedBytes = manager.getOfflineEdits();
        std::vector<uint8_t> before;
        for (const auto& page : protectedBytes)
            for (int offset : page.second)
                before.push_back(working.getRawData(page.first, offset));
        const bool guarded = !manager.isOnline() && !manager.isSyncing();

        manager.processPacket(packet);

        if (guarded)
        {
            size_t i = 0;
            for (const auto& page : protectedBytes)
                for (int offset : page.second)
                    fuzzCheck(working.getRawData(page.first, offset) == before[i++]);
        }
        if (flags & 16)
            wxTheApp->ProcessPendingEvents();
        fuzzCheck(working.countChangedBytes() <= 31 * 512);
    }
    wxTheApp->ProcessPendingEvents();
    manager.clearViewers(false);
}

// The input as the text of UserData entries: name and values separated by '=', entries by
// line feeds.
void loadUserData(const uint8_t* data, size_t size)
{
    Image& fixture = image();
    const wxString text = wxString::From8BitData(reinterpret_cast<const char*>(data), size);
    std::vector<UserDataEntry> entries;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        entries.push_back({line.BeforeFirst('='), line.AfterFirst('=')});
    STDataModelSerial model(fixture.symbols.getSymbols(), &fixture.descriptor);
    UserDataLoader::loadToModel(entries, fixture.symbols, model);
    // Every array holds at most its capacity; nothing beyond it changes.
    fuzzCheck(model.countChangedBytes() <= 8 + 32);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    image();
    return 0;
}

// The first byte chooses: even, page packets through the manager; odd, UserData text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        feedPackets(data + 1, size - 1);
    else
        loadUserData(data + 1, size - 1);
    return 0;
}
