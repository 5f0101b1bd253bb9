#include "tuning/sparktest/SignalGenWx.h"

#include "support/MemoryStream.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace
{
const char* const kWaveName = "m582_1000_1_15_1000_1000.wav";

// A generator whose messages stay in memory, and a fresh directory for its files.
class SignalGenWxTest : public ::testing::Test
{
protected:
    SignalGenWxTest() { gen.setMessageStream(said.stream()); }

    wxString description(const wxString& folder, const std::string& text)
    {
        const wxString dir = dirs.file(folder);
        wxMkdir(dir);
        const wxString path = dir + "/trigger.ini";
        TempDir::writeText(path, text);
        return path;
    }
    static std::vector<wxString> filesIn(const wxString& path)
    {
        std::vector<wxString> names;
        wxDir dir(path);
        wxString name;
        for (bool more = dir.IsOpened() && dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dirs;
    MemoryStream said;
    SignalGenWx gen;
};
}

TEST_F(SignalGenWxTest, OneLineSevenLinesAndLooseSpacesGiveTheSameFile)
{
    const std::vector<std::string> layouts = {
        "signalgen m582 1000 1 15 1000 1000\n",
        "signalgen\nm582\n1000\n1\n15\n1000\n1000",
        "  signalgen   m582 1000\n\n\n1    15 \n 1000  1000   \n",
        "\xEF\xBB\xBFsignalgen m582 1000 1 15 1000 1000 words after the seventh\n",
    };
    std::string first;
    for (size_t i = 0; i < layouts.size(); ++i)
    {
        SignalGenWx one;
        MemoryStream printed;
        one.setMessageStream(printed.stream());
        const wxString path = description(wxString::Format("layout%zu", i), layouts[i]);
        wxArrayString words;
        ASSERT_EQ(one.readTriggerFile(path, words), 0);
        ASSERT_GE(words.size(), 7u) << layouts[i];
        EXPECT_EQ(words[0], "signalgen") << layouts[i];
        EXPECT_EQ(words[6], "1000") << layouts[i];
        if (i < 3)
        {
            EXPECT_EQ(words.size(), 7u) << "no empty words: " << layouts[i];
        }

        EXPECT_EQ(one.genFromTriggerFile(path), 0) << printed.text();
        EXPECT_TRUE(one.wavWritten());
        const wxString wave = wxFileName(path).GetPath() + "/" + kWaveName;
        EXPECT_EQ(wxString::FromUTF8(one.wavFilename()), wave);
        const std::string bytes = TempDir::readText(wave);
        EXPECT_EQ(bytes.size(), 44u + 4u * 44100u);
        if (i == 0)
            first = bytes;
        else
            EXPECT_TRUE(bytes == first) << "layout " << i << " gives another file";
    }
}

TEST_F(SignalGenWxTest, TheFileLandsBesideItsDescriptionAndTheDirectoryIsShown)
{
    const wxString path = description("elsewhere", "signalgen m582 1000 1 15 1000 1000\n");
    const wxString cwd = wxGetCwd();
    const std::vector<wxString> before = filesIn(cwd);
    EXPECT_EQ(gen.genFromTriggerFile(path), 0);
    const wxString dir = dirs.file("elsewhere") + "/";
    EXPECT_EQ(gen.getDir(), dir);
    EXPECT_EQ(said.count("writing to dir: " + dir.ToStdString() + "\n"), 1u);
    EXPECT_EQ(said.count("signalgen\nm582\n1000\n1\n15\n1000\n1000\n"), 1u) << "each argument printed";
    EXPECT_EQ(filesIn(dir), (std::vector<wxString>{kWaveName, "trigger.ini"}));
    EXPECT_EQ(filesIn(cwd), before) << "nothing in the working directory";
    EXPECT_EQ(said.count("Done!!\n"), 0u) << "only the early exits say it";
}

TEST_F(SignalGenWxTest, ListsTheGeneratorRefusesEndWithTheUsageAndDone)
{
    const struct
    {
        std::string text;
        const char* message;
    } rows[] = {
        {"signalgen m582 1000 1 15 1000", "NOT enough parameters: 6 (min:7)\n"},
        {"signalgen m582/.. 1000 1 15 1000 1000", "bad type: m582/..\n"},
        {"signalgen m582 1000 1 ../../x 1000 1000", "bad parameter 4: ../../x\n"},
        {"signalgen m582 1000/../../../tmp/x 1 15 1000 1000", "bad parameter 2: 1000/../../../tmp/x\n"},
        {"signalgen m582 1000 1 15 abc 1000", "bad RPM: abc\n"},
        {"signalgen " + std::string(300, 'm') + " 1000 1 15 1000 1000", "bad type: mmmmmmmmmm"},
    };
    for (const auto& row : rows)
    {
        SignalGenWx one;
        MemoryStream printed;
        one.setMessageStream(printed.stream());
        const wxString path = description("refused", row.text + "\n");
        EXPECT_EQ(one.genFromTriggerFile(path), 0);
        EXPECT_EQ(printed.count(row.message), 1u) << row.text << "\n" << printed.text();
        EXPECT_EQ(printed.count("usage- signalgen <type>"), 1u) << row.text;
        EXPECT_EQ(printed.count("Done!!\n"), 1u) << row.text;
        EXPECT_FALSE(one.wavWritten());
        EXPECT_STRNE(one.lastError(), "");
        EXPECT_EQ(filesIn(dirs.file("refused")), std::vector<wxString>{"trigger.ini"}) << row.text;
    }
    EXPECT_EQ(filesIn(dirs.path()), std::vector<wxString>{"refused"});
}

TEST_F(SignalGenWxTest, UnreadableFilesAndTooManyWords)
{
    wxArrayString words;
    EXPECT_EQ(gen.readTriggerFile(dirs.file("none/trigger.ini"), words), 1);
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(gen.readTriggerFile("", words), 0);
    EXPECT_TRUE(words.empty());

    EXPECT_EQ(gen.genFromTriggerFile(dirs.file("none/trigger.ini")), 0);
    const std::string text = said.text();
    const size_t notEnough = text.find("NOT enough parameters: 0 (min:7)\n");
    const size_t usage = text.find("usage- signalgen");
    const size_t done = text.find("Done!!\n");
    ASSERT_NE(notEnough, std::string::npos) << text;
    EXPECT_LT(notEnough, usage);
    EXPECT_LT(usage, done);
    EXPECT_EQ(said.count("\tcapitals for reverse polarity; might be necessary depending on soundcard\n"), 1u);

    std::string many = "signalgen m582 1000 1 15 1000 1000";
    for (int i = 0; i < 250; ++i)
        many += " more";
    SignalGenWx one;
    MemoryStream printed;
    one.setMessageStream(printed.stream());
    EXPECT_EQ(one.genFromTriggerFile(description("many", many)), 0);
    EXPECT_EQ(printed.count("too many parameters: 257 (max:256)\n"), 1u);
    EXPECT_EQ(printed.count("usage- signalgen"), 1u);
    EXPECT_EQ(printed.count("Done!!\n"), 1u);
    EXPECT_EQ(filesIn(dirs.file("many")), std::vector<wxString>{"trigger.ini"});

    SignalGenWx enough;
    MemoryStream fine;
    enough.setMessageStream(fine.stream());
    EXPECT_EQ(enough.genFromTriggerFile(description("enough", many.substr(0, many.size() - 5))), 0);
    EXPECT_TRUE(enough.wavWritten()) << "256 words are still taken; those after the seventh are not used";
}

TEST_F(SignalGenWxTest, AnUncreatableFileSaysSoAndEndsWithDone)
{
    wxArrayString words;
    for (const char* word : {"signalgen", "c004", "1000", "1", "15", "1000", "1000"})
        words.push_back(word);
    EXPECT_EQ(gen.writeWav(words, dirs.file("missing/")), 0);
    EXPECT_EQ(said.count("cannot open file " + dirs.file("missing/").ToStdString() +
                         "c004_1000_1_15_1000_1000.wav for writing, reverting to stdout\nDone!!\n"),
              1u)
        << said.text();
    EXPECT_FALSE(gen.wavWritten());
}
