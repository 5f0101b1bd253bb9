/*
 * Exports a fixed set of tables from the configuration image as an MSQ file in XML. writeAllData
 * checks what it needs and sorts the symbols by page; makeXmlStructure then makes a node per page,
 * makeSybolNodes a node per exported symbol, and valueText the numbers inside. The page lists must
 * be built first, as the page loop looks its symbols up there. The tree is formatted in memory and
 * written to disk in one step at the end.
 */
#include "ecudata/staticdata/STDataIOMSQ.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace
{
// Numbers are written the "C" way whatever the process locale; uselocale affects this thread only.
wxString formatValue(double value, int digits)
{
    // Created once and kept for the life of the process. If that fails, the number is formatted in
    // the thread's current locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = cLocale != static_cast<locale_t>(nullptr) ? uselocale(cLocale)
                                                                         : static_cast<locale_t>(nullptr);
    // Large enough for the longest result: a double has up to 309 digits before the point, and the
    // clamp below allows 20 after it.
    char buffer[512];
    const int precision = digits < 0 ? 0 : (digits > 20 ? 20 : digits);
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    // Put back before the length is checked, so the early return cannot leave the thread in the C
    // locale.
    if (previous != static_cast<locale_t>(nullptr))
        uselocale(previous);
    if (length < 0)
        return wxString();
    return wxString::FromAscii(buffer);
}

const char* const kLineBreak = "\n     ";
} // namespace

// m_exported works as a filter: a symbol whose name is not in it is passed over by makeSybolNodes.
STDataIOMSQ::STDataIOMSQ(SymbolMgr* symbols, const std::vector<int>* pages, const wxArrayString& texts)
    : m_symbols(symbols), m_pages(pages), m_texts(texts),
      m_exported({"veTable", "rpmBinsVE", "mapBinsVE", "lambdaTable", "rpmBinsLambda", "mapBinsLambda", "sparkTable",
                  "rpmBinsSpark", "mapBinsSpark"})
{
}

bool STDataIOMSQ::writeAllData()
{
    Logger::logMessage(0, "STDataIOMSQ::writeAllData START");
    // The model is used without a further check in valueText, and the first text is the target
    // path. A null page list is accepted and gives a file without pages.
    if (m_symbols == nullptr || m_model == nullptr || m_texts.empty())
    {
        Logger::logMessage(0, "%s in line:%d no description, model or path: nothing exported", __PRETTY_FUNCTION__,
                           __LINE__);
        return false;
    }
    m_pageSymbols = m_symbols->buildPageLists();
    return makeXmlStructure(m_texts[0]);
}

bool STDataIOMSQ::makeXmlStructure(const wxString& path)
{
    wxXmlDocument document;
    document.SetVersion("1.0");
    document.SetFileEncoding("ISO-8859-1");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "msq");
    root->AddAttribute("xmlns", kNamespace);
    // From here the document owns the root and everything hung below it, so the nodes are not
    // deleted by hand.
    document.SetRoot(root);

    const int pageCount = m_pages != nullptr ? static_cast<int>(m_pages->size()) : 0;
    Logger::logMessage(0, "STDataIOMSQ::makeXmlStructure pages=%i", pageCount);
    // Children are appended, so the pages keep the list's order.
    wxXmlNode* last = nullptr;
    for (int i = 0; i < pageCount; ++i)
    {
        const int number = (*m_pages)[static_cast<size_t>(i)];
        auto* page = new wxXmlNode(wxXML_ELEMENT_NODE, "page");
        page->AddAttribute("number", wxString::Format("%d", number));
        // The first page has no sibling to follow. Later ones go directly behind the last, which
        // saves a walk along the children.
        if (last == nullptr)
            root->AddChild(page);
        else
            root->InsertChildAfter(page, last);
        last = page;
        const SymbolPageLists::const_iterator symbols = m_pageSymbols.find(number);
        // A page without symbols keeps its empty element, so the file still shows every page
        // number in the list.
        if (symbols != m_pageSymbols.end() && !symbols->second.empty())
            makeSybolNodes(symbols->second, page);
    }

    Logger::logMessage(0, "STDataIOMSQ::makeXmlStructure before save ");
    wxMemoryOutputStream buffer;
    // Stays in place when formatting fails; writeAtomically gets the chance to replace it when
    // writing fails.
    wxString reason = "cannot format the XML";
    bool saved = document.Save(buffer, 1);
    if (saved)
    {
        const size_t size = static_cast<size_t>(buffer.GetLength());
        // Formatting has already succeeded at this point, so a formatting error leaves an existing
        // file at the path untouched.
        std::vector<char> bytes(size);
        buffer.CopyTo(bytes.data(), size);
        saved = FileHelper::writeAtomically(path, bytes.data(), size, &reason);
    }
    Logger::logMessage(0, "STDataIOMSQ::makeXmlStructure after save ");
    if (!saved)
        Logger::log(Logger::LEVEL_ERROR, wxString::Format("%s in line:%d cannot write the MSQ file %s: %s",
                                                          __PRETTY_FUNCTION__, __LINE__, path, reason));
    return saved;
}

void STDataIOMSQ::makeSybolNodes(const SymbolArray& symbols, wxXmlNode* page)
{
    Logger::logMessage(0, "STDataIOMSQ::makeSybolNodes()");
    wxXmlNode* last = nullptr;
    for (const Symbol* symbol : symbols)
    {
        if (symbol == nullptr || m_exported.count(symbol->m_name) == 0)
            continue;
        const int columns = symbol->m_shape[0];
        const int rows = symbol->m_shape[1];
        auto* constant = new wxXmlNode(wxXML_ELEMENT_NODE, "constant");
        constant->AddAttribute("name", symbol->m_name);
        if (rows > 1)
            constant->AddAttribute("rows", wxString::Format("%d", rows));
        // A single row is described by its length under rows: 16 columns by 1 row gives rows 16
        // and no cols, while 16 by 12 gives rows 12 and cols 16. A 1 by 1 symbol gets neither.
        if (columns > 1)
            constant->AddAttribute(rows < 2 ? "rows" : "cols", wxString::Format("%d", columns));
        if (!symbol->m_units.empty())
            constant->AddAttribute("units", symbol->m_units);
        constant->AddAttribute("offset", wxString::Format("%d", symbol->getOffset()));
        constant->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), valueText(*symbol)));
        if (last == nullptr)
            page->AddChild(constant);
        else
            page->InsertChildAfter(constant, last);
        last = constant;
    }
}

wxString STDataIOMSQ::valueText(const Symbol& symbol)
{
    const wxString kind = symbol.getTypeName();
    if (kind == "SCALAR")
        return formatValue(m_model->getValue(symbol.m_name, 0), symbol.m_digits);
    // Other kinds yield empty text, so their constant element would hold attributes but no value.
    if (kind != "ARRAY")
        return wxString();
    const int columns = symbol.m_shape[0];
    const int rows = symbol.m_shape[1];
    wxString text = kLineBreak;
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            // A table puts the cells of a row on one line with spaces between, while a single row
            // is written as a column with one value per line.
            if (column > 0)
                text += rows > 1 ? wxString(" ") : wxString(kLineBreak);
            text += formatValue(m_model->getCellValue(symbol.m_name, row, column), symbol.m_digits);
        }
        // Follows the last row as well, so the text ends with a break and the closing tag stands
        // on its own line.
        text += kLineBreak;
    }
    return text;
}
