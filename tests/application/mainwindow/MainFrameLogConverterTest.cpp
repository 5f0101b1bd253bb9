// The raw-log to CSV converter as a user reaches it from the main window's Tools menu on a
// fresh writable tree: the shipped example log chosen in the converter's own file chooser, and
// a log just recorded from the simulated K5 through "Convert last quorlog to csv". The text
// files are read back against the logs' own records.
#include "tools/logtools/Raw2HighConverterDialog.h"

#include "support/RawLogRecords.h"
#include "support/SampleK5Window.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace
{
// Chooses the file in the converter's chooser, noting whether the chooser came up as the
// converter's own and with the converter no longer keeping above it.
class ConverterChooserHook : public NameTheEcuHook
{
public:
    wxString file;
    std::vector<wxString> choosers;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
        auto* converter = dynamic_cast<Raw2HighConverterDialog*>(dialog->GetParent());
        if (chooser == nullptr || file.empty())
            return wxID_NONE;
        const bool above = converter != nullptr && (converter->GetWindowStyleFlag() & wxSTAY_ON_TOP) == 0;
        choosers.push_back(wxString::Format("converter's=%d above=%d", converter != nullptr, above));
        chooser->SetPath(file);
        wxArrayString paths;
        EventPump::until([&] { return chooser->GetPaths(paths), !paths.empty(); }, 3000);
        return wxID_OK;
    }
};

class MainFrameLogConverterTest : public SampleK5Window
{
protected:
    ~MainFrameLogConverterTest() override { closeWindows(); }

    static std::vector<Raw2HighConverterDialog*> converters()
    {
        return WindowLookup::topLevelsOf<Raw2HighConverterDialog>(true);
    }
    // The menu row of the Tools menu, as the user picks it.
    bool pick(const wxString& label)
    {
        int item = wxNOT_FOUND;
        if (!EventPump::until([&] { return (item = menuItem("Tools", label)) != wxNOT_FOUND; }, 10000))
            return false;
        command(item);
        return true;
    }
    static void press(Raw2HighConverterDialog* converter, int id)
    {
        wxWindow* button = converter->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    static wxArrayString filesIn(const wxString& folder, const wxString& pattern)
    {
        wxArrayString found;
        if (wxDirExists(folder))
            wxDir::GetAllFiles(folder, &found, pattern, wxDIR_FILES);
        return found;
    }

    ConverterChooserHook hook;
};
}

TEST_F(MainFrameLogConverterTest, TheShippedExampleLogBecomesCsvInTheWritableTree)
{
    ASSERT_TRUE(startedOnline());
    const wxString example = TestPaths::programDir() + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    ASSERT_TRUE(wxFileExists(example));
    // A fresh tree: no description of its own, no folder of logs yet.
    ASSERT_TRUE(filesIn(DirHelper::getDir(DirHelper::DIR_CONFIG), "*.ini").empty());

    ASSERT_TRUE(pick("QuorLog to csv Converter"));
    ASSERT_EQ(converters().size(), 1u);
    Raw2HighConverterDialog* converter = converters().front();
    wxWeakRef<Raw2HighConverterDialog> alive(converter);
    EXPECT_TRUE(converter->IsShown());
    hook.file = example;
    press(converter, Raw2HighConverterDialog::ID_CHOOSE_INPUT);
    EXPECT_EQ(hook.choosers, std::vector<wxString>{"converter's=1 above=1"});
    EXPECT_TRUE(converter->GetWindowStyleFlag() & wxSTAY_ON_TOP) << "on top again once the chooser is gone";
    ASSERT_EQ(converter->getInputFiles().size(), 1u);
    EXPECT_EQ(converter->getInputFiles()[0], example);

    // The program's tree is read only: the text goes to the writable tree's logs.
    const wxString files = DirHelper::getEcuSaveDir();
    EXPECT_EQ(converter->getOutputDirField()->GetValue(), files);
    ASSERT_FALSE(DirHelper::isInProgramTree(files));
    press(converter, Raw2HighConverterDialog::ID_CONVERT);
    // The shipped setting closes the window once its last file is done.
    ASSERT_TRUE(EventPump::until([&] { return !alive; }, 30000));

    const wxString csv = files + "/k5-1.4.0-example.csv";
    const std::string text = TempDir::readText(csv);
    ASSERT_FALSE(text.empty()) << csv;
    EXPECT_TRUE(RawLogRecords::sampleRowsMatch(text, example));
    EXPECT_EQ(RawLogRecords::tabRows(text).size(), 2u + 600u);
    EXPECT_TRUE(filesIn(TestPaths::programDir() + "/defaultfirmwareconfigs", "*.csv*").empty());
    EXPECT_TRUE(hook.unexpected.empty());
}

TEST_F(MainFrameLogConverterTest, ALogJustRecordedBecomesCsvThroughConvertLastQuorlog)
{
    ASSERT_TRUE(startedOnline());
    const wxString folder = DirHelper::getEcuSaveDir();
    ASSERT_TRUE(pick("Start new quorlog"));
    ASSERT_TRUE(frame->getController()->isLogging());
    const auto frames = [&] { return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets(); };
    const unsigned before = frames();
    ASSERT_TRUE(EventPump::until([&] { return frames() > before + 20; }, 15000));
    ASSERT_TRUE(pick("Start new quorlog"));
    ASSERT_FALSE(frame->getController()->isLogging());
    const wxArrayString logs = filesIn(folder, "*.quorlog");
    ASSERT_EQ(logs.size(), 1u) << folder;
    const wxString recorded = logs[0];
    ASSERT_GE(RawLogRecords::realtimeFrames(recorded).size(), 20u);

    ASSERT_TRUE(pick("Convert last quorlog to csv"));
    ASSERT_EQ(converters().size(), 1u);
    Raw2HighConverterDialog* converter = converters().front();
    wxWeakRef<Raw2HighConverterDialog> alive(converter);
    ASSERT_EQ(converter->getInputFiles().size(), 1u);
    EXPECT_EQ(converter->getInputFiles()[0], recorded);
    EXPECT_EQ(converter->getOutputDirField()->GetValue(), wxFileName(recorded).GetPath());
    press(converter, Raw2HighConverterDialog::ID_CONVERT);
    ASSERT_TRUE(EventPump::until([&] { return !alive; }, 30000));

    wxFileName csv(recorded);
    csv.SetExt("csv");
    const std::string text = TempDir::readText(csv.GetFullPath());
    ASSERT_FALSE(text.empty()) << csv.GetFullPath();
    EXPECT_TRUE(RawLogRecords::sampleRowsMatch(text, recorded));
    EXPECT_TRUE(liveFramesResume()) << "the conversion leaves the link alone";
    EXPECT_TRUE(hook.unexpected.empty());
}
