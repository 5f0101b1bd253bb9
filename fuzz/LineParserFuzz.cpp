#include "formats/filereaders/QUORLogParser.h"
#include "formats/filereaders/SimpleMapParser.h"
#include "formats/lineparsers/ParserUtil.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
wxString g_path;

// Every line of the file also goes through the shared text helpers.
class UtilParser : public ParserBase
{
public:
    void parseLine() override
    {
        wxString a;
        wxString b;
        ParserUtil::parseDeclaration(m_currentLine, a, b);
        ParserUtil::parseAssignment(m_currentLine, a, b);
        ParserUtil::parseArrayDeclaration(m_currentLine, a, b);
        ParserUtil::parseIndexPair(m_currentLine, a, b);
        ParserUtil::stripComment(m_currentLine);
    }
};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("input.txt");
    return 0;
}

// The input is a whole file: the text-file layer decodes it (byte-order marks, UTF-8) and
// splits it into lines before the parsers see them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;

    {
        QUORLogParser logParser;
        logParser.parseFile(g_path, true);
        const QUORDataLogDesc* desc = logParser.getLogDesc();
        const size_t columns = desc->getColumnNames().size();
        for (size_t i = 0; i < desc->getRows().size(); ++i)
        {
            if (desc->getRows()[i]->size() != columns)
                __builtin_trap();
        }
    }
    {
        SymbolOffsetHash offsets;
        SimpleMapParser mapParser(&offsets);
        mapParser.parseFile(g_path, true);
        for (const auto& entry : offsets)
        {
            if (entry.second < 0 || entry.second > 0xFFFF)
                __builtin_trap();
        }
    }
    {
        UtilParser utilParser;
        if (utilParser.openFile(g_path) == 0)
        {
            while (utilParser.readNextLine() == 1)
            {
            }
        }
    }
    return 0;
}
