/*
 * Checks that RacesCache keeps one gear per race of each log file, reading 1 where nothing usable
 * is stored. The tests set gears through one cache, save, then load a new cache or read
 * racesCache.cfg as text to see what reached the disk. SettingsDir supplies the settings directory
 * that getFilePath() builds on. Caches open at the same moment share their gears in memory, so a
 * test that wants the file itself read must first let every other cache go.
 */
#include "tools/races/RacesCache.h"

#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace
{
class RacesCacheTest : public ::testing::Test
{
protected:
    SettingsDir settings;
};
}

TEST_F(RacesCacheTest, GearsAreReadAtOnceAndComeBackFromTheFile)
{
    const wxString path = RacesCache::getFilePath();
    EXPECT_EQ(SettingsDir::configDir() + "racesCache.cfg", path);
    ASSERT_FALSE(wxFileExists(path));
    // A file asked for with mode 0666 under mask 027 gets 0666 & ~027 = 0640, the mode expected
    // below. The mask belongs to the whole process, so it is put back after the block.
    const mode_t before = umask(027);
    {
        RacesCache cache;
        cache.load();
        ASSERT_TRUE(wxFileExists(path));
        EXPECT_EQ("", TempDir::readText(path));
        struct stat info = {};
        ASSERT_EQ(0, stat(path.fn_str(), &info));
        EXPECT_EQ(0640u, info.st_mode & 0777u);
        for (int race = 0; race < 6; ++race)
            EXPECT_EQ(1, cache.getGear("/logs/run.csv", race));
        cache.setGear("/logs/run.csv", 4, 3);
        EXPECT_EQ(3, cache.getGear("/logs/run.csv", 4));
        EXPECT_EQ(1, cache.getGear("/logs/run.csv", 5));
        EXPECT_EQ(1, cache.getGear("/logs/other.csv", 4));
        cache.setGear("/logs/run.csv", 2, 5);
        cache.setGear("/logs/run.csv", 2, 6);
        EXPECT_EQ(6, cache.getGear("/logs/run.csv", 2));
        // Nothing is on disk before the save; reading a gear makes no group.
        EXPECT_EQ("", TempDir::readText(path));
        ASSERT_TRUE(cache.save());
    }
    umask(before);
    const std::string text = TempDir::readText(path);
    // One group although two file names were used: only run.csv had a gear set, other.csv was
    // merely read.
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '['));
    EXPECT_NE(std::string::npos, text.find("4=3"));
    RacesCache again;
    again.load();
    EXPECT_EQ(3, again.getGear("/logs/run.csv", 4));
    EXPECT_EQ(6, again.getGear("/logs/run.csv", 2));
    EXPECT_EQ(1, again.getGear("/logs/other.csv", 4));
    EXPECT_EQ(std::string::npos, text.find("other"));
}

// Names as the races table shows them: paths, the no-file mark and the empty name.
TEST_F(RacesCacheTest, EveryFileNameKeepsAGroupOfItsOwn)
{
    // Several names would meet under a careless escape: "/a/b" beside "a%2Fb", or "run.csv" beside
    // "run_csv". Others begin with characters that mean something in a config file, or carry outer
    // spaces.
    const wxString names[] = {"-NA-", "", "/home/u/QUOR_Files/races/day 1/run[2].csv", "run.csv", "run_csv",
                              "/a/b", "a%2Fb", "%00", ".", "..", "=x", "#c", ";d", "  pad  ",
                              wxString::FromUTF8("r\xC3\xA9sultat.csv"), wxString(L"\u0101\u4e00.csv")};
    std::set<wxString> keys;
    {
        RacesCache cache;
        cache.load();
        int gear = 1;
        for (const wxString& name : names)
        {
            const wxString key = RacesCache::getFileKey(name);
            EXPECT_FALSE(key.empty()) << name;
            EXPECT_EQ(key, RacesCache::getFileKey(name)) << name;
            EXPECT_EQ(wxNOT_FOUND, key.Find('/')) << name;
            EXPECT_EQ(wxNOT_FOUND, key.Find('[')) << name;
            EXPECT_EQ(wxNOT_FOUND, key.Find(']')) << name;
            keys.insert(key);
            // The stored gear runs through 1 to 6: the first name gets 1 % 6 + 1 = 2, the sixth 6
            // % 6 + 1 = 1. Neighbouring names thus hold different gears.
            cache.setGear(name, 7, gear % 6 + 1);
            ++gear;
        }
        EXPECT_EQ("-NA-", RacesCache::getFileKey("-NA-"));
        ASSERT_TRUE(cache.save());
    }
    EXPECT_EQ(keys.size(), sizeof(names) / sizeof(names[0]));
    RacesCache again;
    again.load();
    int gear = 1;
    for (const wxString& name : names)
    {
        EXPECT_EQ(gear % 6 + 1, again.getGear(name, 7)) << name;
        ++gear;
    }
}

TEST_F(RacesCacheTest, AStoredGearThatIsNoWholeNumberReadsOne)
{
    const wxString key = RacesCache::getFileKey("/r.csv");
    TempDir::writeText(RacesCache::getFilePath(),
                       ("[" + key + "]\n0=4\n1=abc\n2=2.5\n3=\n4= 5 \n5=99999999999999\n").ToStdString());
    RacesCache cache;
    cache.load();
    // Only "4" and " 5 " count as whole numbers, outer spaces being allowed. Text, a fraction, an
    // empty value and a number too large for an int all read as 1.
    const int expected[] = {4, 1, 1, 1, 5, 1};
    for (int race = 0; race < 6; ++race)
        EXPECT_EQ(expected[race], cache.getGear("/r.csv", race)) << race;
}

// Two analyses open at once: the second load must not drop what the first has not saved.
TEST_F(RacesCacheTest, ALoadKeepsGearsAnotherOpenCacheHasNotSaved)
{
    auto first = std::make_unique<RacesCache>();
    first->load();
    first->setGear("/a.csv", 0, 4);
    {
        RacesCache second;
        second.load();
        EXPECT_EQ(4, second.getGear("/a.csv", 0));
        second.setGear("/b.csv", 1, 2);
        EXPECT_EQ(2, first->getGear("/b.csv", 1));
        ASSERT_TRUE(second.save());
    }
    first->setGear("/a.csv", 1, 5);
    ASSERT_TRUE(first->save());
    // The last open cache goes here, before the file is emptied. Were it still open, the next load
    // would keep its gears and not show what the file holds.
    first.reset();
    TempDir::writeText(RacesCache::getFilePath(), "");
    // With no cache open a load reads the file afresh.
    RacesCache later;
    later.load();
    EXPECT_EQ(1, later.getGear("/a.csv", 0));
}
