/*
 * Fills the descriptors of tables, table mappers, supertables, curves and supercurves from
 * tokenized lines. In each parse method the opening key creates a descriptor, files it through
 * IniEditorDescriptors and makes its name current; the lines after it look the descriptor up by
 * that name and are dropped when there is none. Tables, mappers and curves remember the lookup in
 * the shared state, so their opening lines must call forget(), or the next lines would go on
 * filling the previous descriptor. A table may also have a 3D twin that is filled alongside it.
 */
#include "formats/description/K5iniParser.h"

#include "foundation/common/LoggedLine.h"
#include "foundation/common/Logger.h"
#include "formats/description/IniEditorDescriptors.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/Tokenizer.h"

using namespace std::string_view_literals;

namespace
{
// Gives back a new descriptor that the caller must hand to a container. Bins, formats and steps
// are not set here: a twin gets them line by line through setSharedTableField.
QuorTableDesc* newTable(const wxString& name, const wxString& pairName, const wxString& title, bool is3D)
{
    auto* table = new QuorTableDesc;
    table->name = name;
    table->pairName = pairName;
    table->title = title;
    table->is3D = is3D;
    return table;
}

// Bins, number format and steps: what a 2D table shares with its 3D view.
bool setSharedTableField(QuorTableDesc& table, std::wstring_view key, const Tokenizer& tokens)
{
    // A key that is not in this chain gives false with the table unchanged, which tells
    // parseTableEditor to leave the twin alone as well.
    if (key == L"xBins"sv)
    {
        tokens.copyText(1, table.xSTSymbol);
        tokens.copyText(2, table.xRTSymbol);
    }
    else if (key == L"yBins"sv)
    {
        tokens.copyText(1, table.ySTSymbol);
        tokens.copyText(2, table.yRTSymbol);
    }
    else if (key == L"zBins"sv)
    {
        tokens.copyText(1, table.zSTSymbol);
        tokens.copyText(2, table.zRTSymbol);
    }
    else if (key == L"numberWidth"sv)
        table.numberWidth = tokens.getInteger(1);
    else if (key == L"numberPrec"sv)
        table.numberPrec = tokens.getInteger(1);
    else if (key == L"largeCellStep"sv)
        table.largeCellStep = tokens.getNumber(1);
    else if (key == L"smallCellStep"sv)
        table.smallCellStep = tokens.getNumber(1);
    else
        return false;
    return true;
}
}

// A table line with name "a" and pair "b" files two descriptors: "a" as written, and "b" as a 3D
// view with the same title whose pairName leads back to "a". The bins, format and step lines that
// follow fill both.
void K5iniParser::parseTableEditor(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"table"sv)
    {
        // The texts go straight into the table; its twin and the current names copy them.
        static const wxString tableKind(L"table");
        static const wxString twinKind(L"table3d");
        auto* table = new QuorTableDesc;
        tokens.copyText(1, table->name);
        tokens.copyText(2, table->pairName);
        tokens.copyText(3, table->title);
        // The name has to be read before this call, since the table is filed under it.
        IniEditorDescriptors::start(data, data.m_tableDescs, m_priv->m_currentTable, table->name, tableKind, table);
        // Set even when the pair name is empty, so that a table without a pair does not keep
        // filling the twin of the table before it.
        m_priv->m_currentTwin = table->pairName;
        // Both remembered pointers belong to the previous names, and a table filed again under an
        // old name may have replaced the descriptor they point to.
        m_priv->m_foundTable.forget();
        m_priv->m_foundTwin.forget();
        // The twin is made before it is filed: one of the table's own name replaces (and
        // destroys) the table.
        const wxString& name = m_priv->m_currentTable;
        const wxString& twin = m_priv->m_currentTwin;
        if (!twin.empty())
            IniEditorDescriptors::index(
                data, twin, twinKind,
                IniEditorDescriptors::storeReplacing(data.m_tableDescs, twin, newTable(twin, name, table->title, true)));
        // Leave without touching the table again: when the pair has the table's own name, the
        // pointer no longer leads to a live object.
        return;
    }

    // Lines before the first table of the description have nothing to fill.
    QuorTableDesc* table = IniEditorDescriptors::find(data.m_tableDescs, m_priv->m_currentTable, m_priv->m_foundTable);
    if (!table)
        return;
    // Handled ahead of the shared keys because it applies to the table and not to its twin. Any
    // nonzero value turns it on.
    if (key == L"useTableMapper"sv)
    {
        table->useTableMapper = tokens.getInteger(1) != 0;
        return;
    }
    if (!setSharedTableField(*table, key, tokens) || m_priv->m_currentTwin.empty())
        return;
    QuorTableDesc* twin = IniEditorDescriptors::find(data.m_tableDescs, m_priv->m_currentTwin, m_priv->m_foundTwin);
    // A table that names itself as its pair finds the same descriptor twice, and the second pass
    // would only repeat the first.
    if (twin && twin != table)
        setSharedTableField(*twin, key, tokens);
}

// Here the opening key is "name". It works like the table section, but without a twin.
void K5iniParser::parseTableMapper(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"name"sv)
    {
        static const wxString mapperKind(L"tableMapper");
        auto* mapper = new TblMapDesc;
        tokens.copyText(1, mapper->name);
        IniEditorDescriptors::start(data, data.m_tableMapperDescs, m_priv->m_currentTableMapper, mapper->name,
                                    mapperKind, mapper);
        m_priv->m_foundTableMapper.forget();
        return;
    }

    TblMapDesc* mapper =
        IniEditorDescriptors::find(data.m_tableMapperDescs, m_priv->m_currentTableMapper, m_priv->m_foundTableMapper);
    if (!mapper)
        return;
    if (key == L"xBins"sv)
    {
        tokens.copyText(1, mapper->xSymbol);
        tokens.copyText(2, mapper->xText);
    }
    else if (key == L"yBins"sv)
    {
        tokens.copyText(1, mapper->ySymbol);
        tokens.copyText(2, mapper->yText);
    }
    else if (key == L"zBins"sv)
    {
        // Every value after the key is a table name: "zBins t1 t2" adds t1 and t2. A second zBins
        // line extends the list instead of replacing it.
        for (size_t i = 1; i < tokens.getCount(); ++i)
            mapper->tables.Add(tokens.getText(i));
    }
}

// Opens a supertable on its own key and then adds one entry, made of two texts, for each table
// line.
void K5iniParser::parseSuperTable(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"supertable"sv)
    {
        const wxString& name = tokens.getText(1);
        auto* super = IniEditorDescriptors::start(data, data.m_superTableDescs, m_priv->m_currentSuperTable, name,
                                                  L"supertable", new SuperTableDescriptor);
        super->name = name;
        return;
    }
    // Entry lines are matched without regard to case, whereas the opening key must be spelled
    // exactly "supertable".
    if (!tokens.isSameNoCase(0, L"table"))
        return;
    // This lookup runs on every entry line and is not remembered, so the opening line above has
    // nothing to forget.
    if (SuperTableDescriptor* super = IniEditorDescriptors::find(data.m_superTableDescs, m_priv->m_currentSuperTable))
        super->addEntry(SuperTableEntry{tokens.getText(1), tokens.getText(2)});
}

void K5iniParser::parseCurveEditor(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"curve"sv)
    {
        static const wxString curveKind(L"curve");
        auto* curve = new QuorCurveDialogDesc;
        tokens.copyText(1, curve->name);
        IniEditorDescriptors::start(data, data.m_curveDescs, m_priv->m_currentCurve, curve->name, curveKind, curve);
        m_priv->m_foundCurve.forget();
        tokens.copyText(2, curve->title);
        // Both help lines start switched off. Their keys carry no value, so a line with the key
        // turns one on and no later line of the curve turns it off again.
        curve->showHorizontalHelpLine = false;
        curve->showVerticalHelpLine = false;
        return;
    }

    // Lines before the first curve find no descriptor and are ignored.
    QuorCurveDialogDesc* curve = IniEditorDescriptors::find(data.m_curveDescs, m_priv->m_currentCurve, m_priv->m_foundCurve);
    if (!curve)
        return;
    if (key == L"topicHelp"sv)
        tokens.copyText(1, curve->topicHelp);
    else if (key == L"columnLabel"sv)
    {
        tokens.copyText(1, curve->xColumnLabel);
        tokens.copyText(2, curve->yColumnLabel);
    }
    else if (key == L"xAxis"sv)
    {
        // The values are minimum, maximum, number of grid lines and format, in that order: "xAxis
        // 0 8000 9" gives the range 0 to 8000 with 9 grid lines.
        curve->xAxisMin = tokens.getNumber(1);
        curve->xAxisMax = tokens.getNumber(2);
        curve->xAxisGridLines = tokens.getInteger(3);
        tokens.copyText(4, curve->xAxisFormat);
    }
    else if (key == L"yAxis"sv)
    {
        curve->yAxisMin = tokens.getNumber(1);
        curve->yAxisMax = tokens.getNumber(2);
        curve->yAxisGridLines = tokens.getInteger(3);
        tokens.copyText(4, curve->yAxisFormat);
    }
    else if (key == L"xBins"sv)
    {
        tokens.copyText(1, curve->xBinSymbol);
        tokens.copyText(2, curve->xRealTimeName);
        // Only the exact word "readonly" as third value sets the flag. Each xBins line assigns it
        // anew, so a later one without the word clears it.
        curve->readonly = tokens.getView(3) == L"readonly"sv;
    }
    else if (key == L"yBins"sv)
    {
        tokens.copyText(1, curve->yBinSymbol);
        tokens.copyText(2, curve->yRealTimeName);
    }
    else if (key == L"gauge"sv)
        tokens.copyText(1, curve->gauge);
    else if (tokens.isSameNoCase(0, L"showHorizontalHelpLine"))
        curve->showHorizontalHelpLine = true;
    else if (tokens.isSameNoCase(0, L"showVerticalHelpLine"))
        curve->showVerticalHelpLine = true;
    else if (tokens.isSameNoCase(0, L"xBinsSteps"))
    {
        // The small step comes before the large one: "xBinsSteps 1 10" gives a small step of 1 and
        // a large step of 10.
        curve->xSmallStep = tokens.getNumber(1);
        curve->xLargeStep = tokens.getNumber(2);
    }
    else if (tokens.isSameNoCase(0, L"yBinsSteps"))
    {
        curve->ySmallStep = tokens.getNumber(1);
        curve->yLargeStep = tokens.getNumber(2);
    }
}

// Works like parseSuperTable, with curve lines as the entries. The word "curve" opens a new
// descriptor in parseCurveEditor but only adds a reference here, so a line's meaning depends on
// which section reader receives it.
void K5iniParser::parseSuperCurveEditor(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"supercurve"sv)
    {
        const wxString& name = tokens.getText(1);
        Logger::log(Logger::LEVEL_MESSAGE, "void K5iniParser::parseSuperCurveEditor()" +
                                               wxString::Format(" in line:%d ", __LINE__) + LoggedLine::part(name));
        auto* super = IniEditorDescriptors::start(data, data.m_superCurveDescs, m_priv->m_currentSuperCurve, name,
                                                  L"supercurve", new SuperCurveDescriptor);
        super->name = name;
        return;
    }
    if (!tokens.isSameNoCase(0, L"curve"))
        return;
    // As with supertables, the descriptor is looked up for each entry, and an entry before the
    // first supercurve is dropped.
    if (SuperCurveDescriptor* super = IniEditorDescriptors::find(data.m_superCurveDescs, m_priv->m_currentSuperCurve))
        super->addEntry(SuperCurveEntry{tokens.getText(1), tokens.getText(2)});
}
