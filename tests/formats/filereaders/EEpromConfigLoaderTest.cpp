/*
 * Takes the text dump of a 4096-byte EEPROM through the loader to a saved configuration file.
 * dump() builds the text; run() writes it to a temporary folder, gives the loader the header and
 * map that describe the variables, starts it and lists the files it wrote. The tests compare these
 * files, the number of bytes loaded and the calls recorded by the listener. A dump that yields
 * fewer than 4096 bytes saves nothing.
 */
#include "formats/filereaders/EEpromConfigLoader.h"
#include "formats/filereaders/EepromCfgSaverListener.h"

#include "foundation/common/DirHelper.h"

#include "support/RecordingSaverListener.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace
{
using RecordingListener = RecordingSaverListener;

// The EEPROM reader's dump form, with the given bytes set.
std::string dump(int lines, const std::vector<std::pair<int, int>>& bytes, int shortLine = -1)
{
    // 256 lines of 16 bytes each; bytes not given stay 0.
    std::vector<int> image(4096, 0);
    for (const auto& b : bytes)
        image[b.first] = b.second;
    std::string text = "# EEPROM dump\r\n";
    char field[16];
    for (int line = 0; line < lines; ++line)
    {
        snprintf(field, sizeof field, "%08x: ", line * 16);
        text += field;
        // The line numbered shortLine lacks its sixteenth byte; the default -1 matches no line.
        for (int i = 0; i < (line == shortLine ? 15 : 16); ++i)
        {
            snprintf(field, sizeof field, "%02X ", image[line * 16 + i]);
            text += field;
        }
        text += "\r\n";
    }
    return text;
}

// Two variables that fill the EEPROM's first and last bytes, and one that runs past its end.
const wxString kHeader = wxString(TestPaths::dataDir()) + "/parsers/eepromcfg/config.h";
const wxString kMap = wxString(TestPaths::dataDir()) + "/parsers/eepromcfg/firmware.map";

class EEpromConfigLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before init(), so a value from the environment of the test run cannot take part
        // in choosing the folders.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
    }

    // Runs the loader over the dump as the program does and returns the files written.
    wxArrayString run(const std::string& dumpText, RecordingListener& listener)
    {
        TempDir::writeText(m_root.file("eeprom.raweeprom"), dumpText);
        EEpromConfigLoader loader(m_root.file("eeprom.raweeprom"));
        loader.parseHeader(kHeader, "");
        loader.parseMap(kMap);
        loader.start(true, &listener);
        // Events queued on the loader wait for an event loop, which the test does not run, so they
        // are handled here, before the count and the files are read.
        loader.ProcessPendingEvents();
        m_loaded = loader.getLoadedCount();
        wxArrayString files;
        wxDir::GetAllFiles(DirHelper::getDir(1), &files, "*.quorcfg2");
        return files;
    }

    TempDir m_root;
    int m_loaded = 0;
};
} // namespace

TEST_F(EEpromConfigLoaderTest, FullDumpBecomesATimeNamedConfigFile)
{
    RecordingListener listener;
    const wxArrayString files =
        run(dump(256, {{0, 0x1F}, {1, 0x40}, {2, 5}, {3, 1}, {4, 2}, {5, 3}, {4094, 0xAB},
                       {4095, 0xCD}}),
            listener);
    EXPECT_EQ(m_loaded, 4096);
    EXPECT_EQ(listener.results, (std::vector<bool>{true}));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(listener.messages,
              (std::vector<wxString>{"Information: Config has been saved. See log for details\n" + files[0]}));
    EXPECT_EQ(listener.shown, 1);
    EXPECT_EQ(listener.ended, 1);

    const wxString name = wxFileName(files[0]).GetFullName();
    EXPECT_TRUE(name.Matches("eepromcfg_????.??.??_??.??.??.quorcfg2")) << name;

    const std::string text = TempDir::readText(files[0]);
    EXPECT_EQ(text.rfind("# CurrentTime: ", 0), 0u) << text;
    EXPECT_NE(text.find("\n# ConfigVersion: 2.0\n\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("# Version: "), std::string::npos);
    // Bytes are printed in the order of their addresses: 1F at 0 and 40 at 1 make 1f40. The
    // elements of an array, as in steps, are separated by commas.
    EXPECT_NE(text.find("rpm=1f40\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("mode=05\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("steps=01,02,03\r\n"), std::string::npos) << text;
    // The last two bytes of the EEPROM belong in the file too.
    EXPECT_NE(text.find("last=abcd\r\n"), std::string::npos) << text;
    // A variable that runs past the EEPROM end is left out.
    EXPECT_EQ(text.find("beyond"), std::string::npos) << text;
}

TEST_F(EEpromConfigLoaderTest, ShortDumpSavesNothing)
{
    for (const std::string& text : {dump(255, {}), dump(256, {}, 7)})
    {
        RecordingListener listener;
        EXPECT_TRUE(run(text, listener).empty());
        // Either dump loses one whole line, 4096 - 16 = 4080: the first lacks it, and in the
        // second the line with 15 bytes counts for nothing, not for 15.
        EXPECT_EQ(m_loaded, 4080);
        EXPECT_EQ(listener.messages,
                  (std::vector<wxString>{"Error: Config has NOT been saved."}));
        EXPECT_EQ(listener.ended, 1);
    }
}

TEST_F(EEpromConfigLoaderTest, LongDumpUsesTheFirst256Lines)
{
    RecordingListener listener;
    // The extra line starts at address 0x1000 = 4096, just past the end; it neither raises the
    // count nor stops the save.
    EXPECT_EQ(run(dump(256, {{0, 0x12}}) + "00001000: 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 \r\n",
                  listener)
                  .size(),
              1u);
    EXPECT_EQ(m_loaded, 4096);
}
