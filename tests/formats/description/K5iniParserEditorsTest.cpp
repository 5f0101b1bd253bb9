/*
 * Checks how the parser turns editor sections into descriptors for tables, table mappers, super
 * tables, curves and super curves. SetUp reads editors.ini into the inherited m_data under a log
 * capture and keeps two facts from the log, since the capture ends with SetUp. Each kind of editor
 * has its own map by name, while m_editorIndex holds one entry per name across all kinds. The
 * helpers look in both places, so the tests can check the contents of a descriptor and also that
 * the index points at that same object.
 */
#include "formats/description/K5iniParser.h"

#include "IniFixture.h"

#include "support/LogCapture.h"

#include <vector>

namespace
{
class K5iniParserEditorsTest : public IniFixture
{
protected:
    void SetUp() override
    {
        IniFixture::SetUp();
        // Must exist before the file is read, or the lines logged by the reading would be missed.
        LogCapture log;
        ASSERT_EQ(read("editors.ini"), 0);
        // The text stops before the source line number, so the count holds when code moves in the
        // parser.
        m_superCurveLines = log.countContaining("void K5iniParser::parseSuperCurveEditor() in line:");
        m_warmupLogged = false;
        for (const LogCapture::Line& line : log.lines())
        {
            // Prefix and ending are tested separately because the source line number stands
            // between them. The space before "warmup" keeps a longer word with that ending from
            // matching.
            if (line.text.StartsWith("void K5iniParser::parseSuperCurveEditor() in line:") &&
                line.text.EndsWith(" warmup"))
                m_warmupLogged = true;
        }
    }

    // Looks up with find, which adds nothing to the map, so later count checks stay true. An
    // unknown name records a failure and yields an empty descriptor instead of dereferencing the
    // end iterator.
    const QuorTableDesc& table(const char* name)
    {
        // Static, as a reference to it leaves the function.
        static const QuorTableDesc none;
        const auto found = m_data.m_tableDescs.find(name);
        EXPECT_NE(found, m_data.m_tableDescs.end()) << name;
        return found == m_data.m_tableDescs.end() ? none : *found->second;
    }

    // Works like table(), but on the curve map; the two maps are separate, so one name can be
    // found in both.
    const QuorCurveDialogDesc& curve(const char* name)
    {
        static const QuorCurveDialogDesc none;
        const auto found = m_data.m_curveDescs.find(name);
        EXPECT_NE(found, m_data.m_curveDescs.end()) << name;
        return found == m_data.m_curveDescs.end() ? none : *found->second;
    }

    // Gives "none" for a name without an index entry, so an absent editor shows up as a readable
    // mismatch.
    wxString kindOf(const char* name) const
    {
        const auto found = m_data.m_editorIndex.find(name);
        return found == m_data.m_editorIndex.end() ? wxString("none") : found->second->kind;
    }

    // The raw descriptor pointer of an index entry, or null for an unknown name. The tests compare
    // it with the address of the descriptor in its own map.
    const wxObject* indexed(const char* name) const
    {
        const auto found = m_data.m_editorIndex.find(name);
        return found == m_data.m_editorIndex.end() ? nullptr : found->second->descriptor;
    }

    // How many lines the super curve reader logged while the file was read.
    size_t m_superCurveLines = 0;
    // Whether one of those lines ended with the name warmup.
    bool m_warmupLogged = false;
};
}

TEST_F(K5iniParserEditorsTest, TableWithTwinGivesTwoViewsSharingBinsFormatAndSteps)
{
    // Both views must agree on everything in this loop; what tells them apart is checked after it.
    for (const char* name : {"veTable", "veTable3d"})
    {
        SCOPED_TRACE(name);
        const QuorTableDesc& ve = table(name);
        EXPECT_EQ(ve.title, "VE Table");
        EXPECT_EQ(ve.xSTSymbol, "rpmBins");
        EXPECT_EQ(ve.xRTSymbol, "rpm");
        EXPECT_EQ(ve.ySTSymbol, "mapBins");
        EXPECT_EQ(ve.yRTSymbol, "map");
        EXPECT_EQ(ve.zSTSymbol, "veCells");
        EXPECT_EQ(ve.zRTSymbol, "");
        EXPECT_EQ(ve.numberWidth, 4);
        // A negative precision is stored as it is, not raised to zero.
        EXPECT_EQ(ve.numberPrec, -4);
        EXPECT_DOUBLE_EQ(ve.largeCellStep, 5.5);
        EXPECT_DOUBLE_EQ(ve.smallCellStep, 0.25);
    }
    EXPECT_FALSE(table("veTable").is3D);
    // Each view names the other as its pair, so either can be reached from its counterpart.
    EXPECT_EQ(table("veTable").pairName, "veTable3d");
    EXPECT_TRUE(table("veTable3d").is3D);
    EXPECT_EQ(table("veTable3d").pairName, "veTable");
    EXPECT_EQ(table("veTable").name, "veTable");
    EXPECT_EQ(table("veTable3d").name, "veTable3d");
    EXPECT_EQ(kindOf("veTable"), "table");
    EXPECT_EQ(kindOf("veTable3d"), "table3d");
    // The index has an entry for the twin too, and it points at the twin's own descriptor rather
    // than at the flat table's.
    EXPECT_EQ(indexed("veTable3d"), &table("veTable3d"));
}

TEST_F(K5iniParserEditorsTest, TableMapperFlagStaysOnTheTwoDimensionalTable)
{
    // The mapper flag is an exception to the sharing between the two views: the flat table has it
    // and its twin does not.
    EXPECT_TRUE(table("veTable").useTableMapper);
    EXPECT_FALSE(table("veTable3d").useTableMapper);
}

TEST_F(K5iniParserEditorsTest, TableWithoutTwinChangesNoEarlierTwin)
{
    // ignTable has no twin, so its bins and format must stay with it. If they were still copied to
    // a twin made earlier, veTable3d would show ignRpm and width 0 here instead of rpmBins and 4.
    const QuorTableDesc& ign = table("ignTable");
    EXPECT_EQ(ign.pairName, "");
    EXPECT_EQ(ign.xSTSymbol, "ignRpm");
    EXPECT_EQ(ign.numberWidth, 0);
    EXPECT_EQ(table("veTable3d").xSTSymbol, "rpmBins");
    EXPECT_EQ(table("veTable3d").numberWidth, 4);
    // An empty twin name must not become a key, or each table without a twin would leave a
    // nameless descriptor behind.
    EXPECT_EQ(m_data.m_tableDescs.count(""), 0u);
}

TEST_F(K5iniParserEditorsTest, UnsetFormatAndStepsKeepTheirStartingValues)
{
    const QuorTableDesc& afr = table("afrTable3d");
    // The starting values are width 3, precision 0 and both steps 1.0. Width does not start at
    // zero, so a descriptor with width 0 has been given that value.
    EXPECT_EQ(afr.numberWidth, 3);
    EXPECT_EQ(afr.numberPrec, 0);
    EXPECT_DOUBLE_EQ(afr.largeCellStep, 1.0);
    EXPECT_DOUBLE_EQ(afr.smallCellStep, 1.0);
    EXPECT_EQ(afr.xSTSymbol, "");
}

TEST_F(K5iniParserEditorsTest, LinesBeforeTheFirstEntryFillNothing)
{
    // A line that comes before an entry of its section has no descriptor to fill. The loops look
    // for the marker values strayBins, early and orphan in whatever was read, and print the name
    // of the entry that took one.
    for (const auto& entry : m_data.m_tableDescs)
        EXPECT_NE(entry.second->xSTSymbol, "strayBins") << entry.first;
    for (const auto& entry : m_data.m_tableMapperDescs)
        EXPECT_NE(entry.second->xSymbol, "early") << entry.first;
    for (const auto& entry : m_data.m_superTableDescs)
    {
        for (const SuperTableEntry& row : entry.second->entries)
            EXPECT_NE(row.table, "orphan");
    }
}

TEST_F(K5iniParserEditorsTest, LaterTableOfTheSameNameReplacesTheFirst)
{
    // The replacement starts afresh: its title comes from the later table, and its precision is
    // back at the starting value 0.
    const QuorTableDesc& dup = table("dupTable");
    EXPECT_EQ(dup.title, "Second");
    EXPECT_EQ(dup.numberPrec, 0);
    // The index must follow the replacement, or it would still lead to the first table.
    EXPECT_EQ(indexed("dupTable"), &dup);
}

TEST_F(K5iniParserEditorsTest, CurveNamedLikeATableTakesItsIndexEntryAndTheTableStays)
{
    // Tables and curves are stored apart but share one index. The curve takes the entry for
    // "shared", while the table stays reachable through the table map.
    EXPECT_EQ(kindOf("shared"), "curve");
    EXPECT_EQ(table("shared").title, "Shared name");
    EXPECT_EQ(indexed("shared"), &curve("shared"));
}

TEST_F(K5iniParserEditorsTest, TableMapperCollectsAxesAndTablesInOrder)
{
    // Fatal, because at() in the next line throws for an absent name.
    ASSERT_EQ(m_data.m_tableMapperDescs.count("fuelMap"), 1u);
    const TblMapDesc& mapper = *m_data.m_tableMapperDescs.at("fuelMap");
    EXPECT_EQ(mapper.name, "fuelMap");
    EXPECT_EQ(mapper.xSymbol, "rpmBins");
    EXPECT_EQ(mapper.xText, "RPM");
    EXPECT_EQ(mapper.ySymbol, "mapBins");
    EXPECT_EQ(mapper.yText, "MAP");
    // The order of the names is part of the expectation, so the container's elements are copied
    // into a vector and compared as a whole.
    EXPECT_EQ(std::vector<wxString>(mapper.tables.begin(), mapper.tables.end()),
              (std::vector<wxString>{"veTable", "afrTable", "ignTable", "extraTable"}));
    EXPECT_EQ(kindOf("fuelMap"), "tableMapper");
}

TEST_F(K5iniParserEditorsTest, SuperTableTakesTableKeysInAnyCase)
{
    ASSERT_EQ(m_data.m_superTableDescs.count("fuelSuper"), 1u);
    const SuperTableDescriptor& super = *m_data.m_superTableDescs.at("fuelSuper");
    // Fatal, since the lines below index three entries.
    ASSERT_EQ(super.entries.size(), 3u);
    EXPECT_EQ(super.entries[0].table, "veTable");
    EXPECT_EQ(super.entries[0].condition, "mode == 1");
    EXPECT_EQ(super.entries[1].table, "afrTable");
    EXPECT_EQ(super.entries[2].table, "ignTable");
    // An entry without a condition has an empty one; nothing carries over from the first entry,
    // which has "mode == 1".
    EXPECT_EQ(super.entries[2].condition, "");
    EXPECT_EQ(kindOf("fuelSuper"), "supertable");
    EXPECT_EQ(m_data.m_superTableDescs.count("ignored"), 0u);
}

TEST_F(K5iniParserEditorsTest, CurveCarriesItsAxesBinsAndSteps)
{
    // cltCorr is the fully described curve. Its bins lines fill two fields each, the stored symbol
    // and the real-time name, and the one for x also sets readonly.
    const QuorCurveDialogDesc& clt = curve("cltCorr");
    EXPECT_EQ(clt.title, "Coolant correction");
    EXPECT_EQ(clt.topicHelp, "cltHelp");
    EXPECT_EQ(clt.xColumnLabel, "Coolant");
    EXPECT_EQ(clt.yColumnLabel, "Correction");
    EXPECT_DOUBLE_EQ(clt.xAxisMin, -40.0);
    EXPECT_DOUBLE_EQ(clt.xAxisMax, 120.0);
    EXPECT_EQ(clt.xAxisGridLines, 9);
    EXPECT_EQ(clt.xAxisFormat, "%.0f");
    EXPECT_DOUBLE_EQ(clt.yAxisMax, 200.0);
    EXPECT_EQ(clt.yAxisGridLines, 5);
    EXPECT_EQ(clt.yAxisFormat, "%.1f");
    EXPECT_EQ(clt.xBinSymbol, "cltBins");
    EXPECT_EQ(clt.xRealTimeName, "clt");
    EXPECT_TRUE(clt.readonly);
    EXPECT_EQ(clt.yBinSymbol, "cltValues");
    EXPECT_EQ(clt.yRealTimeName, "cltOut");
    EXPECT_EQ(clt.gauge, "cltGauge");
    EXPECT_EQ(kindOf("cltCorr"), "curve");
}

TEST_F(K5iniParserEditorsTest, CaseFreeCurveKeysMatchInCapitalsAndValuesAreNotRead)
{
    const QuorCurveDialogDesc& clt = curve("cltCorr");
    // The help-line flags are set by the mere presence of their keys, so the value written after
    // such a key has no effect.
    EXPECT_TRUE(clt.showHorizontalHelpLine);
    EXPECT_TRUE(clt.showVerticalHelpLine);
    EXPECT_DOUBLE_EQ(clt.xSmallStep, 1.0);
    EXPECT_DOUBLE_EQ(clt.xLargeStep, 10.0);
    EXPECT_DOUBLE_EQ(clt.ySmallStep, 0.5);
    EXPECT_DOUBLE_EQ(clt.yLargeStep, 0.0);
    // XBINS is not one of them.
    EXPECT_EQ(clt.xBinSymbol, "cltBins");
}

TEST_F(K5iniParserEditorsTest, NewCurveStartsWithoutHelpLinesAndXBinsResetReadonly)
{
    // matCorr shares the file with cltCorr, which has both help lines and readonly set. False in
    // all three shows that each curve starts from its own defaults.
    const QuorCurveDialogDesc& mat = curve("matCorr");
    EXPECT_FALSE(mat.showHorizontalHelpLine);
    EXPECT_FALSE(mat.showVerticalHelpLine);
    EXPECT_FALSE(mat.readonly);
    EXPECT_EQ(mat.xBinSymbol, "matBins");
}

TEST_F(K5iniParserEditorsTest, ReadonlyIsComparedExactlyAndAMissingAxisLineLeavesZeros)
{
    const QuorCurveDialogDesc& iat = curve("iatCorr");
    EXPECT_EQ(iat.xBinSymbol, "iatBins");
    // The bins were taken although the readonly word did not match exactly, so a different
    // spelling costs the flag and not the line.
    EXPECT_FALSE(iat.readonly);
    EXPECT_TRUE(iat.showHorizontalHelpLine);
    EXPECT_FALSE(iat.showVerticalHelpLine);
    // Without an axis line the limits and grid lines are 0 and the format is empty. A user of the
    // descriptor therefore meets an x range of zero width.
    EXPECT_DOUBLE_EQ(iat.xAxisMin, 0.0);
    EXPECT_DOUBLE_EQ(iat.xAxisMax, 0.0);
    EXPECT_EQ(iat.xAxisGridLines, 0);
    EXPECT_TRUE(iat.xAxisFormat.empty());
}

TEST_F(K5iniParserEditorsTest, SuperCurveLogsItsNameOnceAndTakesCurveInAnyCase)
{
    ASSERT_EQ(m_data.m_superCurveDescs.count("warmup"), 1u);
    const SuperCurveDescriptor& super = *m_data.m_superCurveDescs.at("warmup");
    EXPECT_EQ(super.name, "warmup");
    // Fatal, as the two entries are indexed below.
    ASSERT_EQ(super.entries.size(), 2u);
    EXPECT_EQ(super.entries[0].curve, "cltCorr");
    EXPECT_EQ(super.entries[0].condition, "mode == 1");
    EXPECT_EQ(super.entries[1].curve, "matCorr");
    EXPECT_EQ(kindOf("warmup"), "supercurve");
    // Counts the lines of all super curves together. With exactly one line in the log, the flag in
    // the next check proves that this line names warmup.
    EXPECT_EQ(m_superCurveLines, 1u);
    EXPECT_TRUE(m_warmupLogged);
}

TEST_F(K5iniParserEditorsTest, SectionsReportNothing)
{
    // The repeated names, stray lines and unknown keys of this file are all accepted silently,
    // without a message to the caller.
    EXPECT_TRUE(m_messages.empty());
}
