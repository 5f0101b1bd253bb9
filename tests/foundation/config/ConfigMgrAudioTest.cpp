#include "foundation/config/ConfigMgrAudio.h"
#include "foundation/config/ConfigMgrLogConverter.h"

#include "foundation/config/AudioConfig.h"
#include "foundation/config/CSVConfig.h"
#include "foundation/config/CommunicationConfig.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

TEST(ConfigMgrAudioTest, AFileWithoutTheGroupGivesTheDefaultsAndLeavesTheGroupAtAudio)
{
    SettingsDir dir;
    LogCapture log;
    AudioConfig config;
    config.inputDevice = 4;
    config.outputDevice = 5;
    config.sampleRate = 1;
    ConfigMgrAudio(dir.settings()).load(&config);
    EXPECT_EQ(config.inputDevice, 0);
    EXPECT_EQ(config.outputDevice, 0);
    EXPECT_EQ(config.sampleRate, 44100);
    EXPECT_EQ(dir.settings()->getPath(), "/audio");
    EXPECT_TRUE(log.contains("ConfigMgrAudio::load START 10"));
    EXPECT_TRUE(log.contains("ConfigMgrAudio::load START 30"));
    EXPECT_EQ(log.countContaining("ConfigMgrAudio::getConfig(): "), 2u);
}

TEST(ConfigMgrAudioTest, ValuesThatAreNoWholeNumbersGiveTheirDefaults)
{
    SettingsDir dir;
    dir.writeFile(0, "[audio]\ninputDevice= 3 \noutputDevice=two\nsampleRate=48000Hz\n");
    AudioConfig config;
    ConfigMgrAudio(dir.settings()).load(&config);
    EXPECT_EQ(config.inputDevice, 3);
    EXPECT_EQ(config.outputDevice, 0);
    EXPECT_EQ(config.sampleRate, 44100);
}

TEST(ConfigMgrAudioTest, SaveWritesDecimalsAndLeavesTheGroupAtTheRoot)
{
    SettingsDir dir;
    AudioConfig config;
    config.inputDevice = 2;
    config.outputDevice = -1;
    config.sampleRate = 96000;
    ConfigMgrAudio(dir.settings()).save(&config);
    EXPECT_EQ(dir.settings()->getPath(), "/");
    EXPECT_EQ(dir.fileText(0), "[audio]\ninputDevice=2\noutputDevice=-1\nsampleRate=96000\n");
    AudioConfig back;
    ConfigMgrAudio(dir.settings()).load(&back);
    EXPECT_EQ(back.outputDevice, -1);
    EXPECT_EQ(back.sampleRate, 96000);
}

TEST(ConfigMgrAudioTest, ARecordOfAnotherClassChangesNothing)
{
    SettingsDir dir;
    const std::string stored = "[audio]\ninputDevice=3\noutputDevice=4\nsampleRate=22050\n";
    dir.writeFile(0, stored);
    LogCapture log;
    CommunicationConfig other;
    other.commEnabled = 7;
    ConfigMgrAudio(dir.settings()).load(&other);
    ConfigMgrAudio(dir.settings()).load(nullptr);
    EXPECT_EQ(other.commEnabled, 7);
    ConfigMgrAudio(dir.settings()).save(&other);
    ConfigMgrAudio(dir.settings()).save(nullptr);
    EXPECT_EQ(other.commEnabled, 7);
    EXPECT_EQ(dir.fileText(0), stored);
    // The settings are still there for a record of the right class.
    AudioConfig right;
    ConfigMgrAudio(dir.settings()).load(&right);
    EXPECT_EQ(right.sampleRate, 22050);
}

TEST(ConfigMgrLogConverterTest, MissingKeysGiveCsvAndAutoclose)
{
    SettingsDir dir;
    LogCapture log;
    dir.settings()->setPath("/somewhere");
    CSVConfig config;
    config.autoclose = false;
    ConfigMgrLogConverter(dir.settings()).load(&config);
    EXPECT_EQ(config.extension, "csv");
    EXPECT_TRUE(config.autoclose);
    EXPECT_EQ(dir.settings()->getPath(), "/somewhere");
    EXPECT_TRUE(log.contains("ConfigMgrLogConverter::getConfig(): extension: csv"));
    EXPECT_TRUE(log.contains("ConfigMgrLogConverter::getConfig(): autoclose: 1"));
}

TEST(ConfigMgrLogConverterTest, StoredValuesAndTheirEdgeCases)
{
    struct Case
    {
        const char* file;
        const char* extension;
        bool autoclose;
    };
    const Case cases[] = {
        {"[quorlog_converter]\nextension=\nautoclose=0\n", "", false},
        {"[quorlog_converter]\nextension=txt\nautoclose=2\n", "txt", true},
        {"[quorlog_converter]\nautoclose=yes\n", "csv", false},
        {"[quorlog_converter]\nautoclose= 7x\n", "csv", true},
    };
    for (const Case& c : cases)
    {
        SettingsDir dir;
        dir.writeFile(0, c.file);
        CSVConfig config;
        ConfigMgrLogConverter(dir.settings()).load(&config);
        EXPECT_EQ(config.extension, c.extension) << c.file;
        EXPECT_EQ(config.autoclose, c.autoclose) << c.file;
    }
}

TEST(ConfigMgrLogConverterTest, AutocloseTwoSavesBackAsOne)
{
    SettingsDir dir;
    dir.writeFile(0, "[quorlog_converter]\nextension=tsv\nautoclose=2\n");
    CSVConfig config;
    ConfigMgrLogConverter(dir.settings()).load(&config);
    ConfigMgrLogConverter(dir.settings()).save(&config);
    EXPECT_EQ(dir.settings()->getPath(), "/");
    EXPECT_EQ(dir.fileText(0), "[quorlog_converter]\nextension=tsv\nautoclose=1\n");
}

TEST(ConfigMgrLogConverterTest, ARecordOfAnotherClassChangesNothing)
{
    SettingsDir dir;
    const std::string stored = "[quorlog_converter]\nextension=tsv\nautoclose=1\n";
    dir.writeFile(0, stored);
    LogCapture log;
    AudioConfig other;
    other.sampleRate = 8000;
    ConfigMgrLogConverter(dir.settings()).load(&other);
    ConfigMgrLogConverter(dir.settings()).load(nullptr);
    EXPECT_EQ(other.sampleRate, 8000);
    EXPECT_EQ(other.inputDevice, 0);
    ConfigMgrLogConverter(dir.settings()).save(&other);
    EXPECT_EQ(dir.fileText(0), stored);
}
