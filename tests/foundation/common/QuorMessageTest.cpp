#include "foundation/common/QuorMessage.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cstdlib>

namespace
{
const wxString kData = wxString(TestPaths::dataDir()) + "/common/";

// A program-wide registry with a catalogue loaded from one fixture file.
class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuorContext::createInstance();
        catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
        ASSERT_NE(catalogue, nullptr);
        ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(*catalogue, kData + "messages.xml"));
    }
    void TearDown() override { delete catalogue; }

    QuorMessageHashClass* catalogue = nullptr;
};
}

TEST(QuorMessageTest, TypeTextsAreExact)
{
    EXPECT_EQ(QuorMessage::typeFromText("warning"), QuorMessage::MSG_WARNING);
    EXPECT_EQ(QuorMessage::typeFromText("error"), QuorMessage::MSG_ERROR);
    EXPECT_EQ(QuorMessage::typeFromText("info"), QuorMessage::MSG_INFO);
    for (const char* other : {"Error", "WARNING", "", "note"})
        EXPECT_EQ(QuorMessage::typeFromText(other), QuorMessage::MSG_OTHER) << other;
}

TEST(QuorMessageTest, SubstitutionNeedsTheTrailingBlank)
{
    QuorMessage m(0, "n", "short $file ", "A $file and $filename then $file again. End $file");
    wxStringToStringHashMap vars;
    vars["file"] = "a.db";
    EXPECT_TRUE(m.substituteContent(&vars));
    EXPECT_EQ(m.getContent(), "A a.db and $filename then a.db again. End $file");
    EXPECT_TRUE(m.substituteMessage(vars));
    EXPECT_EQ(m.getMessage(), "short a.db ");

    QuorMessage dot(0, "n", "", "Stop at $file.");
    EXPECT_TRUE(dot.substituteContent(&vars));
    EXPECT_EQ(dot.getContent(), "Stop at $file.");
}

TEST(QuorMessageTest, NoVariablesChangeNothing)
{
    QuorMessage m(1, "n", "s", "Keep $file as it is");
    EXPECT_FALSE(m.substituteContent(nullptr));
    EXPECT_EQ(m.getContent(), "Keep $file as it is");
}

TEST(QuorMessageTest, ValuesShowAsTextInTheHtmlContent)
{
    QuorMessage m(1, "n", "Bad $filename ", "<b>File $filename </b>");
    wxStringToStringHashMap vars;
    vars["filename"] = "<script>x</script>&.db";
    m.substituteContent(&vars);
    m.substituteMessage(vars);
    EXPECT_EQ(m.getContent(), "<b>File &lt;script&gt;x&lt;/script&gt;&amp;.db </b>");
    EXPECT_EQ(m.getMessage(), "Bad <script>x</script>&.db ");
}

TEST(QuorMessageTest, CopiesAreIndependent)
{
    QuorMessage a(2, "name", "msg", "content");
    QuorMessage b(a);
    QuorMessage c(0, "", "", "");
    c = a;
    wxStringToStringHashMap vars;
    vars["x"] = "y";
    b.substituteContent(&vars);
    EXPECT_EQ(c.getType(), 2);
    EXPECT_EQ(c.getName(), "name");
    EXPECT_EQ(c.getMessage(), "msg");
    EXPECT_EQ(c.getContent(), "content");
}

TEST_F(CatalogueTest, MessagesAreReadFromTheFixture)
{
    const QuorMessage m = QuorMessageHashHelper::GetQuorMsg("db_file_not_exists");
    EXPECT_EQ(m.getType(), QuorMessage::MSG_ERROR);
    EXPECT_EQ(m.getName(), "db_file_not_exists");
    EXPECT_EQ(m.getMessage(), "Database missing");
    EXPECT_EQ(m.getContent(), "<b>The database $filename does not exist.</b>");

    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("escaped").getContent(), "<i>escaped markup</i>");
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("nested").getContent(), "");
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("empty").getContent(), "");
}

TEST_F(CatalogueTest, KindsFromTheTypeAttribute)
{
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("warn").getType(), QuorMessage::MSG_WARNING);
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("note").getType(), QuorMessage::MSG_INFO);
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("no_type").getType(), QuorMessage::MSG_OTHER);
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("capital").getType(), QuorMessage::MSG_OTHER);
}

TEST_F(CatalogueTest, LaterDuplicateWinsAndNamelessIsStoredUnderEmptyName)
{
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("twice").getMessage(), "second");
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("").getMessage(), "no name");
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("ignored_child").getName(), "n/a");
}

TEST_F(CatalogueTest, VariablesGoIntoTheContentOnly)
{
    wxStringToStringHashMap vars;
    vars["file"] = "gauges.db";
    vars["table"] = "gauges";
    const QuorMessage m = QuorMessageHashHelper::GetQuorMsg("db_table_error_1", &vars);
    EXPECT_EQ(m.getContent(), "Table gauges in gauges.db is broken; gauges.db stays. $filename stays too.");
    EXPECT_EQ(m.getMessage(), "Table $table broken");
    // The stored message is untouched.
    EXPECT_EQ(QuorMessageHashHelper::GetQuorMsg("db_table_error_1").getContent(),
              "Table $table in $file is broken; $file stays. $filename stays too.");
}

TEST_F(CatalogueTest, UnknownNameIsLoggedEveryTimeAndNeverAdded)
{
    LogCapture capture;
    wxStringToStringHashMap vars;
    vars["x"] = "y";
    for (int i = 0; i < 2; ++i)
    {
        const QuorMessage m = QuorMessageHashHelper::GetQuorMsg("no_such_message", &vars);
        EXPECT_EQ(m.getType(), QuorMessage::MSG_ERROR);
        EXPECT_EQ(m.getName(), "n/a");
        EXPECT_EQ(m.getMessage(), "Msg name not found!");
        EXPECT_EQ(m.getContent(), "<b>Message handler error!</b><br>Msg name not found!");
    }
    EXPECT_EQ(capture.count("QuorMessageHashHelper::GetQuorMsg error, not found: name=no_such_message"), 2u);
    EXPECT_EQ(catalogue->count("no_such_message"), 0u);
}

TEST(QuorMessageHashHelperTest, WithoutACatalogueTheHandlerIsMissing)
{
    QuorContext::createInstance();
    LogCapture capture;
    const QuorMessage m = QuorMessageHashHelper::GetQuorMsg("anything");
    EXPECT_EQ(m.getType(), QuorMessage::MSG_ERROR);
    EXPECT_EQ(m.getName(), "n/a");
    EXPECT_EQ(m.getMessage(), "Msg handler not found!");
    EXPECT_EQ(m.getContent(), "<b>Message handler error!</b>");
    EXPECT_TRUE(capture.lines().empty());
}

TEST(QuorMessageHashHelperTest, BadFilesLeaveTheCatalogueEmpty)
{
    for (const char* name : {"missing.xml", "messages_bad_root.xml", "messages_broken.xml", "messages_none.xml"})
    {
        QuorMessageHashClass catalogue;
        EXPECT_FALSE(QuorMessageHashHelper::LoadMessages(catalogue, kData + name)) << name;
        EXPECT_TRUE(catalogue.empty()) << name;
    }
}

TEST(QuorMessageHashHelperTest, LoadsFromTheConfigDirectoryOrTheShippedCopy)
{
    TempDir program, writable;
    setenv("QUORDIR_RW", writable.path().utf8_str(), 1);
    DirHelper::init(program.path());
    unsetenv("QUORDIR_RW");
    {
        QuorMessageHashClass catalogue;
        EXPECT_FALSE(QuorMessageHashHelper::LoadMessages(catalogue));
    }
    // Only the program's own copy: it serves.
    ASSERT_TRUE(wxCopyFile(kData + "messages.xml", program.file("config/QuorErrorMessages.xml")));
    {
        QuorMessageHashClass catalogue;
        EXPECT_TRUE(QuorMessageHashHelper::LoadMessages(catalogue));
        EXPECT_EQ(catalogue.count("warn"), 1u);
    }
    // A catalogue in the writable tree comes first.
    TempDir::writeText(writable.file("config/QuorErrorMessages.xml"),
                       "<ErrorMessages><Message name=\"mine\" type=\"info\" message=\"m\">c</Message></ErrorMessages>");
    {
        QuorMessageHashClass catalogue;
        EXPECT_TRUE(QuorMessageHashHelper::LoadMessages(catalogue));
        EXPECT_EQ(catalogue.count("mine"), 1u);
        EXPECT_EQ(catalogue.count("warn"), 0u);
    }
}

TEST(QuorMessageHashHelperTest, ShippedCatalogueHasEveryNameTheProgramAsksFor)
{
    QuorMessageHashClass catalogue;
    ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(catalogue, wxString(TestPaths::programDir()) + "/config/QuorErrorMessages.xml"));
    for (const char* name : {"theme_file_error", "db_file_bad_ext", "db_file_not_exists", "db_table_error_1",
                             "boot_mode_detected", "orbel_sflood_steps", "online_save_config_str",
                             "offline_save_config_str", "header_not_found", "header_not_found_str",
                             "config_not_found_str", "symbol_not_found_1", "gdesc_not_found_1", "gdesc_not_found_2",
                             "QuorGaugeDescDialogNote", "ecu_not_locked", "bluw_welcome_page", "fuw_welcome_page"})
    {
        ASSERT_EQ(catalogue.count(name), 1u) << name;
        EXPECT_FALSE(catalogue[name]->getContent().empty()) << name;
    }
}
