/*
 * Checks how channels that claim the same output are found and reported as HTML. A code byte holds
 * the type in its low four bits and the channel in the next three. The fixture writes channel rows
 * to a database and their codes to a model; the checker adds outputs derived from settings such as
 * alternateCyl and pairs those with equal type and channel. Findings travel as strings split by
 * '|', full names before symbol names, which the report methods turn into text and dialog links.
 */
#include "ecudata/staticdata/OutputChannelChecker.h"

#include "foundation/config/OutputChannelSQL.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/SettingsDir.h"

#include "OutputChannelsDatabase.h"
#include "StaticDataTestSupport.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <memory>

namespace
{
// The channels database in a temporary configuration folder, and channel symbols over a model.
class OutputChannelCheckerTest : public ::testing::Test
{
protected:
    OutputChannelCheckerTest()
    {
        model = std::make_unique<STDataModelSerial>(symbols.table(), nullptr);
    }

    // A channel symbol in the database and in the description, holding the code.
    void channel(const wxString& name, const wxString& fullname, int order, int code)
    {
        db.ExecuteUpdate(wxString::Format("INSERT INTO symbols VALUES ('%s', '%s', %d)", name, fullname, order));
        value(name, code);
    }
    // Places each symbol on the next free byte of page 2, so the order of calls fixes the offsets.
    // Called directly, it makes a setting without a database row.
    void value(const wxString& name, int byte)
    {
        symbols.scalar(name, 2, next);
        model->setByte(static_cast<uint8_t>(byte), 2, next, STDataModelBase::USER_FORCE_WRITE);
        ++next;
    }
    wxArrayString collisions() { return OutputChannelChecker().findCollisions(*model, symbols.table()); }
    wxArrayString invalid() { return OutputChannelChecker().findInvalidChannels(*model, symbols.table()); }

    // The order matters: the folder must exist before the database is created in it, and the
    // symbols must outlive the model that was given their table.
    SettingsDir settings;
    OutputChannelsDatabase db;
    TestSymbols symbols;
    std::unique_ptr<STDataModelSerial> model;
    int next = 0;
};

std::vector<wxString> asVector(const wxArrayString& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}
}

TEST_F(OutputChannelCheckerTest, TwoChannelsOnOneOutputMakeOneEntryInDatabaseOrderAndOneLink)
{
    // Both codes are type 3, channel 2. The order column decides who comes first: pump_channel
    // with 2 precedes fan_channel with 7, though it was added later.
    channel("fan_channel", "Fan output", 7, 0x23);
    channel("pump_channel", "Fuel pump output", 2, 0x23);
    const wxArrayString found = collisions();
    ASSERT_EQ(asVector(found),
              std::vector<wxString>({"Fuel pump output|Fan output|pump_channel|fan_channel"}));
    EXPECT_EQ(OutputChannelChecker().collisionReport(found),
              "<font size='+2'><b>Following collisions are found:</b></font><br><br>"
              "<b>Fuel pump output</b> conflicts with <b>Fan output</b><br>"
              "Check <a href='outputChannels' target=\"pump_channel,fan_channel\">Output channels dialog</a>"
              "<br><br>");
    EXPECT_TRUE(invalid().empty());
}

TEST_F(OutputChannelCheckerTest, TheFlagBitIsNotPartOfTheChannelAndInjectorsTakeTypeZero)
{
    // 0xA3 without bit 7 is 0x23, so A equals B. 0x80 without it is type 0, channel 0, which is
    // injector output 0; alternateCyl 0 still yields that one output.
    channel("a_channel", "A", 1, 0xA3);
    channel("b_channel", "B", 2, 0x23);
    channel("c_channel", "C", 3, 0x80);
    value("alternateCyl", 0);
    EXPECT_EQ(asVector(collisions()),
              std::vector<wxString>({"A|B|a_channel|b_channel", "C|Injector output 0|c_channel|Injector output 0"}));
}

TEST_F(OutputChannelCheckerTest, DisabledAndUnknownTypesTakePartInNoCollision)
{
    // off1 and off3 hold the same byte, as do bad1 and bad2, so only their types keep them out of
    // the pairs. Type 15 is disabled, not invalid; type 5 is unknown.
    channel("off1", "Off 1", 1, 0x0F);
    channel("off2", "Off 2", 2, 0x1F);
    channel("off3", "Off 3", 3, 0x0F);
    channel("bad1", "Bad 1", 4, 0x25);
    channel("bad2", "Bad 2", 5, 0x25);
    EXPECT_TRUE(collisions().empty());
    const wxArrayString bad = invalid();
    EXPECT_EQ(asVector(bad), std::vector<wxString>({"Bad 1|bad1", "Bad 2|bad2"}));
    EXPECT_EQ(OutputChannelChecker().invalidChannelReport(bad),
              "<font size='+2'><b>Following channels are invalid:</b></font><br><br>"
              "<b>Bad 1</b><br><b>Bad 2</b><br>"
              "Check <a href='outputChannels' target='bad1,bad2'>Output channels dialog</a><br>");
}

TEST_F(OutputChannelCheckerTest, InjectorOutputsUpToAlternateCylAndTheirLinkNamedApart)
{
    // 0x20 is type 0, channel 2, and alternateCyl 3 gives injector outputs 0 to 3. A derived
    // output has no symbol, so its name also fills the symbol field.
    channel("boost_channel", "Boost", 1, 0x20);
    value("alternateCyl", 3);
    const wxArrayString found = collisions();
    ASSERT_EQ(asVector(found), std::vector<wxString>({"Boost|Injector output 2|boost_channel|Injector output 2"}));
    EXPECT_EQ(OutputChannelChecker().collisionReport(found),
              "<font size='+2'><b>Following collisions are found:</b></font><br><br>"
              "<b>Boost</b> conflicts with <b>Injector output 2</b><br>"
              "Check <a href='outputChannels' target=\"boost_channel,Injector output 2\">Output channels dialog</a>"
              " and <a href='injOutVisual' target=\"boost_channel,Injector output 2\">Injector output visuals "
              "dialog</a><br><br>");
}

TEST_F(OutputChannelCheckerTest, DualIgnitionOccupiesTwoChannelsOfTheCoilDriver)
{
    // With dual coils, driver index 3 maps to channel 4 of type 2 in the fixture.
    channel("x_channel", "X", 1, 0x42);
    // The coil takes channels 3 and 4 of type 2, which are 0x32 and 0x42; Z on channel 2 stays
    // free. Dual coils read h2d0, single ones h20.
    channel("y_channel", "Y", 2, 0x32);
    channel("z_channel", "Z", 3, 0x22);
    value("ignchmax", 0);
    value("ign_out_dual", 1);
    value("h2d0", 3);
    EXPECT_EQ(asVector(collisions()), std::vector<wxString>({"X|Ignition output 0|x_channel|Ignition output 0",
                                                             "Y|Ignition output 0|y_channel|Ignition output 0"}));
}

TEST_F(OutputChannelCheckerTest, SingleIgnitionUsesOneChannelAndMissingDriversAreSkipped)
{
    // ignchmax 2 asks for outputs 0 to 2. The value 1 in h20 gives type 2, channel 1, which is
    // 0x12.
    channel("x_channel", "X", 1, 0x12);
    value("ignchmax", 2);
    value("ign_out_dual", 0);
    value("h20", 1);
    // h21 and h22 are not in the description: those outputs take part in no pair.
    EXPECT_EQ(asVector(collisions()), std::vector<wxString>({"X|Ignition output 0|x_channel|Ignition output 0"}));
}

TEST_F(OutputChannelCheckerTest, DualCamshaftTakesTheNextChannelUnlessItWouldBeEight)
{
    // 0x43 is type 3, channel 4. The camshaft output is set to type 3, channel 3, so only its
    // second output, on 3 + 1, meets vvt_a.
    channel("vvt_a", "VVT A", 1, 0x43);
    value("camshaft_out_type", 1);
    value("vvti_channel_names", 3);
    value("vvti_channel_bits", 3);
    EXPECT_EQ(asVector(collisions()),
              std::vector<wxString>({"VVT A|Camshaft Intake channel (dual)|vvt_a|vvti_channel_dual"}));
}

TEST_F(OutputChannelCheckerTest, DualCamshaftOnTheLastChannelHasNoSecondOutput)
{
    // 7 + 1 is 8, which does not fit in three bits. 0x83 without its flag is type 3, channel 0, so
    // a second output wrapped round to 0 would show up here.
    channel("vvt_a", "VVT A", 1, 0x83);
    value("camshaft_out_type", 1);
    value("vvti_channel_names", 3);
    value("vvti_channel_bits", 7);
    EXPECT_TRUE(collisions().empty());
}

TEST_F(OutputChannelCheckerTest, IdleAirStepperPhasesSharingAChannelAreListedTogether)
{
    // Phases 1 and 3 hold 0, which maps to type 6, channel 3, the code 0x36. They share one entry,
    // and its symbol field carries only the first phase.
    channel("aux_channel", "Aux output", 1, 0x36);
    value("iac_type", 3);
    value("iac_step_seq_1", 0);
    value("iac_step_seq_2", 1);
    value("iac_step_seq_3", 0);
    EXPECT_EQ(asVector(collisions()),
              std::vector<wxString>({"Aux output|iac_step_seq_1 iac_step_seq_3 |aux_channel|iac_step_seq_1"}));
}

TEST_F(OutputChannelCheckerTest, IdleAirOfAnotherTypeMakesNoEntry)
{
    channel("aux_channel", "Aux output", 1, 0x36);
    value("iac_type", 2);
    value("iac_step_seq_1", 0);
    EXPECT_TRUE(collisions().empty());
}

TEST_F(OutputChannelCheckerTest, CollisionsAtPositionThirtyTwoAndLaterAreReported)
{
    // Twenty channels on types 3 and 6, eight injectors and eight ignition outputs: 36 items.
    for (int i = 0; i < 20; ++i)
        channel(wxString::Format("ch%d", i), wxString::Format("Channel %d", i), i,
                (i < 8 ? 0x03 : 0x06) + 16 * (i % 8));
    // The settings come after the loop, so ch0 to ch19 keep bytes 0 to 19 and the later write to
    // byte 19 hits ch19. Ignition outputs follow 20 channels and 8 injectors, so output 6 is at 28
    // + 6.
    value("alternateCyl", 7);
    value("ignchmax", 7);
    value("ign_out_dual", 0);
    for (int j = 0; j < 8; ++j)
        value(wxString::Format("h2%d", j), j);
    // Ignition output 6 stands at position 34; put ch19 on its coil driver (type 2, channel 6).
    model->setByte(0x62, 2, 19, STDataModelBase::USER_FORCE_WRITE);
    const std::vector<wxString> found = asVector(collisions());
    // Looks for a single entry because the loop makes other pairs too: ch8 and ch16 both get 0x06.
    EXPECT_NE(std::find(found.begin(), found.end(), "Channel 19|Ignition output 6|ch19|Ignition output 6"),
              found.end());
}

TEST_F(OutputChannelCheckerTest, SymbolsTheDescriptionLacksAreSkipped)
{
    db.ExecuteUpdate("INSERT INTO symbols VALUES ('ghost', 'Ghost', 1)");
    channel("real", "Real", 2, 0x25);
    db.ExecuteUpdate("INSERT INTO symbols VALUES ('unordered', 'Unordered', -1)");
    // Holds the same invalid code as Real, so its absence from the result comes from the order
    // value -1.
    value("unordered", 0x25);
    EXPECT_EQ(asVector(invalid()), std::vector<wxString>({"Real|real"}));
}

TEST(OutputChannelReportTest, EmptyListsAndEntriesWithoutSeparators)
{
    OutputChannelChecker checker;
    EXPECT_TRUE(checker.collisionReport(wxArrayString()).empty());
    EXPECT_TRUE(checker.invalidChannelReport(wxArrayString()).empty());
    wxArrayString bare;
    bare.push_back("Lonely");
    EXPECT_EQ(checker.invalidChannelReport(bare),
              "<font size='+2'><b>Following channels are invalid:</b></font><br><br><b>Lonely</b><br>"
              "Check <a href='outputChannels' target=''>Output channels dialog</a><br>");
    wxArrayString twoFields;
    // Without symbol fields the links carry no target, and the dialogs are chosen from the output
    // names.
    twoFields.push_back("Ignition output 1|Injector output 2");
    EXPECT_EQ(checker.collisionReport(twoFields),
              "<font size='+2'><b>Following collisions are found:</b></font><br><br>"
              "<b>Ignition output 1</b> conflicts with <b>Injector output 2</b><br>"
              "Check <a href='ignitionOutputsVisual'>Ignition outputs visual dialog</a> and "
              "<a href='injOutVisual'>Injector output visuals dialog</a><br><br>");
}

TEST(OutputChannelSQLTest, WithoutADatabaseNothingIsFoundAndCodesAreRangeChecked)
{
    SettingsDir settings;
    // Earlier tests may have filled the cache from their own databases, and the lookups below must
    // find none.
    OutputChannelSQL::clearCache();
    EXPECT_TRUE(OutputChannelSQL::getSymbols(true).empty());
    EXPECT_FALSE(OutputChannelSQL::isOutputTypeUsed(256));
    EXPECT_TRUE(OutputChannelSQL::isOutputTypeUsed(0x1F));
    EXPECT_FALSE(OutputChannelSQL::isOutputTypeUsed(0x10));
    int type = 99;
    int channel = 99;
    EXPECT_FALSE(OutputChannelSQL::getIgnitionChannels(false, 0, type, channel));
    EXPECT_EQ(type, 99);
    EXPECT_EQ(channel, 99);
    // Closed before settings goes out of scope, so that no connection outlives the temporary
    // folder.
    SQLiteRegistry::closeAll();
    OutputChannelSQL::clearCache();
}
