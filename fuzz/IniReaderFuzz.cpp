#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/Tokenizer.h"
#include "formats/lineparsers/ParserException.h"

#include "FuzzSupport.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/filefn.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_path;

// Errors that wx logs stop the run; the description reader's own error lines (an unknown
// sensor type of the VORU section) are findings about the input, not about the code.
class TrapOnForeignErrors : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error && !text.StartsWith("VORUDescriptor::"))
            __builtin_trap();
    }
};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    delete wxLog::SetActiveTarget(new TrapOnForeignErrors());
    wxUnsetEnv("QUORDIR_RW");
    // The program tree the reader looks for includes in.
    const wxString root = fuzzTempPath("tree");
    wxMkdir(root);
    DirHelper::init(root);
    // The input may include itself or this second file, which includes the input back.
    g_path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "fuzz.ini";
    static const char kOther[] =
        "[Constants]\npage = 1\nx = scalar, U08, 0, \"\", 1, 0, 0, 1, 0\n#include \"fuzz.ini\"\n";
    writeFuzzInput(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "other.ini",
                   reinterpret_cast<const uint8_t*>(kOther), sizeof kOther - 1);
    return 0;
}

// The input is a whole description file: every line also goes through the tokenizer alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;

    MTConfigData config;
    K5iniParser reader(&config, nullptr);
    try
    {
        reader.parseFile(g_path, true);
    }
    catch (const ParserException&)
    {
        // An else or endif without its if ends the reading; what was read stays.
    }
    if (!reader.getPriv()->m_openFiles.empty())
        __builtin_trap();
    // Every editor index entry names a live descriptor of its kind.
    for (const auto& entry : config.m_editorIndex)
    {
        const wxString& kind = entry.second->kind;
        const wxObject* descriptor = entry.second->descriptor;
        bool live = descriptor != nullptr;
        if (kind == "table" || kind == "table3d")
            live = live && config.m_tableDescs.count(entry.first) && config.m_tableDescs.at(entry.first) == descriptor;
        else if (kind == "curve")
            live = live && config.m_curveDescs.count(entry.first) && config.m_curveDescs.at(entry.first) == descriptor;
        else if (kind == "interpolationWidget")
            live = live && config.m_interpolationWidgets.count(entry.first) &&
                   config.m_interpolationWidgets.at(entry.first) == descriptor;
        if (!live)
            __builtin_trap();
    }
    for (const ExpressionGridDescriptor* grid : config.m_expressionGrids)
    {
        for (const auto& row : grid->cells)
        {
            if (row.size() != grid->getColumnCount())
                __builtin_trap();
        }
    }
    for (const auto& entry : config.getSymbolMgr().getSymbols())
    {
        // No array beyond the bound gets into the description.
        if (!entry.second || entry.second->m_name != entry.first || entry.second->cellCount() > Symbol::kMaxArrayCells)
            __builtin_trap();
    }

    wxTextFile lines;
    {
        wxLogNull quiet;
        if (!lines.Open(g_path, CheckedTextConv(CheckedTextConv::Mode::Auto)))
            return 0;
    }
    for (size_t i = 0; i < lines.GetLineCount(); ++i)
    {
        Tokenizer tokens;
        const int count = tokens.tokenize(lines[i]);
        if (count < 0 || static_cast<size_t>(count) != tokens.getCount() || !tokens.getText(tokens.getCount()).empty())
            __builtin_trap();
        for (size_t t = 0; t < tokens.getCount(); ++t)
        {
            const IniToken& token = tokens.getToken(t);
            if (token.type < TOKEN_DIRECTIVE || token.type > TOKEN_COLON)
                __builtin_trap();
            if (token.type != TOKEN_NUMBER && token.value != 0.0)
                __builtin_trap();
        }
    }
    return 0;
}
