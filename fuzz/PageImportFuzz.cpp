// A file of any bytes dropped on a dialog page: loaded for the page's symbols through the
// configuration-file loader into the working model. The symbols the page does not show keep
// their values, and a second load of the same file gives the same working model.
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include "FuzzSupport.h"

#include <wx/filename.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// One page field: reports its symbol as the page's controls do.
class FieldViewer : public STDataViewerBase
{
public:
    explicit FieldViewer(const Symbol& symbol) : m_symbol(symbol) {}
    void update() override {}
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    SymbolArray getSymbols() override { return SymbolArray{new Symbol(m_symbol)}; }

private:
    Symbol m_symbol;
};

Symbol makeByte(const char* name, int offset)
{
    Symbol s;
    s.setDefinition(name, "", true, 5, offset);
    s.setStorage(false, 1);
    s.setScaling(1, 0, 0, 255, 0);
    return s;
}

wxString g_path;
FirmwareInfo* g_target = nullptr;
std::vector<Symbol> g_shown;
Symbol g_hidden;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    // The page finds the firmware it loads for in the program-wide registry.
    QuorContext::createInstance();
    const wxString root = fuzzTempPath("tree");
    DirHelper::makePath(root);
    DirHelper::init(root);
    const wxString header = DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h";
    DirHelper::makePath(wxFileName(header).GetPath());
    const char text[] = "struct config_t {\n uint8_t alpha;\n uint8_t beta;\n uint8_t gamma;\n};\n";
    writeFuzzInput(header, reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
    g_path = fuzzTempPath("dropped.quorcfg");
    g_target = new FirmwareInfo;
    g_target->setVersionString("1.2.3");
    g_target->setSerialNumber("v1.2_0042");
    QuorContextHelper::setObject("FirmwareInfo", g_target);
    g_shown = {makeByte("alpha", 0), makeByte("gamma", 2)};
    g_hidden = makeByte("beta", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    SymbolTable none;
    STDataModelSerial working(none, nullptr);
    STDataModelSerial mirror(none, nullptr);
    STDataMgrFacade manager;
    manager.setWorkingModel(&working);
    manager.setEcuModel(&mirror);
    working.setCellValue(g_hidden, 0, 0, 77);
    std::vector<std::unique_ptr<FieldViewer>> owned;
    std::vector<STDataViewerBase*> viewers;
    for (const Symbol& symbol : g_shown)
    {
        owned.push_back(std::make_unique<FieldViewer>(symbol));
        viewers.push_back(owned.back().get());
    }
    const auto first = UserDialogTemplate::loadValues(g_path, viewers, &manager);
    fuzzCheck(working.getCellValue(g_hidden, 0, 0) == 77);
    std::vector<double> values;
    for (const Symbol& symbol : g_shown)
        values.push_back(working.getCellValue(symbol, 0, 0));
    const auto second = UserDialogTemplate::loadValues(g_path, viewers, &manager);
    fuzzCheck(first == second);
    for (size_t i = 0; i < g_shown.size(); ++i)
        fuzzCheck(working.getCellValue(g_shown[i], 0, 0) == values[i]);
    return 0;
}
