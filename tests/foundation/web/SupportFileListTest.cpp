#include "foundation/web/SupportFileList.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <map>
#include <string>

namespace
{
const char kDigestA[] = "0cc175b9c0f1b6a831c399e269772661";
const char kDigestAbc[] = "900150983cd24fb0d6963f7d28e17f72";

wxString line(const char* digest, const wxString& name)
{
    return wxString(digest) + " " + name + "\n";
}
}

TEST(SupportFileListTest, TheFirstLineGivesTheBaseAndTheRevision)
{
    const struct
    {
        const char* first;
        const char* base;
        const char* revision;
    } cases[] = {
        {"http://host/files/|r7", "http://host/files", "r7"},
        {"http://host/files|r7", "http://host/files", "r7"},
        // Without "|" the line is the base and there is no revision.
        {"http://host/files", "http://host/files", ""},
        {"http://host/files/", "http://host/files", ""},
        // Only one trailing "/" goes.
        {"http://host/files//|r7", "http://host/files/", "r7"},
        {"http://host/x|  r 8 \r", "http://host/x", "r 8"},
        {"http://host/x|r9|more", "http://host/x", "r9|more"},
        {"|r1", "", "r1"},
        {"", "", ""},
    };
    for (const auto& c : cases)
    {
        for (const char* rest : {"", "\n", "\n" "0cc175b9c0f1b6a831c399e269772661 a.ini\n"})
        {
            const SupportFileList list = SupportFileList::read(wxString(c.first) + rest);
            EXPECT_EQ(list.downloadBase, c.base) << c.first;
            EXPECT_EQ(list.revision, c.revision) << c.first;
        }
    }
}

TEST(SupportFileListTest, NamesThatWouldLeaveTheProgramFolderAreLeftOut)
{
    const struct
    {
        const char* name;
        bool kept;
    } cases[] = {
        {"a.ini", true},
        {"sub/dir/a b.ini", true},
        {"sub\\dir\\a.ini", true},
        {"config/quorTune-k5-1.4.0.ini", true},
        {"..a.ini", true},
        {"/etc/passwd", false},
        {"\\abs.ini", false},
        {"C:\\abs.ini", false},
        {"C:abs.ini", false},
        {"..", false},
        {"../up.ini", false},
        {"sub/../../up.ini", false},
        {"sub\\..\\up.ini", false},
        {"sub/./a.ini", false},
        {"sub//a.ini", false},
        {"sub/", false},
        // A line ended by "\r\n" keeps the "\r": such a name is not taken.
        {"a.ini\r", false},
        {"a\tb.ini", false},
    };
    for (const auto& c : cases)
    {
        const SupportFileList list = SupportFileList::read("http://h|r\n" + line(kDigestA, c.name));
        EXPECT_EQ(list.digests.count(c.name), c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(list.dropped, c.kept ? 0 : 1) << c.name;
        EXPECT_EQ(SupportFileList::isSafeName(c.name), c.kept) << c.name;
        EXPECT_EQ(SupportFileList::localPath("/program/", c.name).empty(), !c.kept) << c.name;
    }
}

TEST(SupportFileListTest, OnlyDescriptionsAndSettingsAreSupportFilesNeverThePrograms)
{
    const struct
    {
        const char* name;
        bool kept;
    } cases[] = {
        {"a.ini", true},
        {"config/fw_desc/k5.XML", true},
        {"settings.cfg", true},
        {"readme.txt", true},
        {"offer.json", true},
        {"defaultfirmwareconfigs/k5.quorcfg", true},
        // The program itself, beside the folder or in it, and what else runs.
        {"../tunebench", false},
        {"tunebench", false},
        {"bin/tunebench", false},
        {"libtb_web.so", false},
        {"libtb_web.so.1", false},
        {"tools/run.sh", false},
        {"tunebench.exe", false},
        {"graphics/icons/logo.png", false},
        {"config/.ini", false},
        {"a.ini.so", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SupportFileList list = SupportFileList::read("https://h|r\n" + line(kDigestA, c.name));
        EXPECT_EQ(list.digests.count(c.name), c.kept ? 1u : 0u);
        EXPECT_EQ(list.dropped, c.kept ? 0 : 1);
        EXPECT_EQ(SupportFileList::isSupportFileKind(c.name), c.kept);
        EXPECT_EQ(SupportFileList::localPath("/program/", c.name).empty(), !c.kept);
    }
}

TEST(SupportFileListTest, EachFurtherLineIsADigestASeparatorAndAName)
{
    const wxString reply = "http://h/|r2\n"
                           "\n" +
                           line(kDigestA, "a.ini") +
                           // Any separator; the digest in capitals reads in lower case.
                           wxString("900150983CD24FB0D6963F7D28E17F72|sub/dir/a b.ini\n") +
                           // Too short, no digest, and a name listed twice keeping its last digest.
                           "0cc175b9c0f1b6a831c399e269772661 \n"
                           "zz0175b9c0f1b6a831c399e269772661 bad.ini\n" +
                           line(kDigestA, "twice.ini") + line(kDigestAbc, "twice.ini") + "\n\n";
    const SupportFileList list = SupportFileList::read(reply);
    const std::map<wxString, wxString> expected = {
        {"a.ini", kDigestA}, {"sub/dir/a b.ini", kDigestAbc}, {"twice.ini", kDigestAbc}};
    EXPECT_EQ(list.digests, expected);
    EXPECT_EQ(list.dropped, 2);
    EXPECT_EQ(list.downloadBase, "http://h");
}

TEST(SupportFileListTest, NamesBecomePathsBelowTheFolderAndAddressesWithBlanksEncoded)
{
    const wxString sep(wxFileName::GetPathSeparator());
    EXPECT_EQ(SupportFileList::localPath("/program/", "sub/dir/a b.ini"),
              "/program/sub" + sep + "dir" + sep + "a b.ini");
    EXPECT_EQ(SupportFileList::localPath("/program/", "sub\\x.ini"), "/program/sub" + sep + "x.ini");
    EXPECT_EQ(SupportFileList::localPath("", "a.ini"), "");
    EXPECT_EQ(SupportFileList::sourceUrl("http://h/files", "sub/dir/a b.ini"), "http://h/files/sub/dir/a%20b.ini");
    EXPECT_EQ(SupportFileList::sourceUrl("http://h/files", "a.ini"), "http://h/files/a.ini");
}

// An installation ships about a dozen support files: a list of more than kMaxFiles names is no
// update of them, and no more than that many are kept of it.
TEST(SupportFileListTest, AListOfMoreThanTheBoundOfFilesIsTooLong)
{
    const auto listOf = [](int files, int repeatedFirst) {
        wxString reply = "http://host/files|r1\n";
        for (int i = 0; i < files; ++i)
            reply += line(kDigestA, wxString::Format("f%d.ini", i));
        for (int i = 0; i < repeatedFirst; ++i)
            reply += line(kDigestAbc, "f0.ini");
        return reply;
    };
    const struct
    {
        int files;
        int repeatedFirst;
        bool tooLong;
        size_t kept;
    } cases[] = {
        {1000, 0, false, 1000},
        // A name listed again is one file still, its last digest counts.
        {1000, 5, false, 1000},
        {1001, 0, true, 1000},
        {10002, 0, true, 1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.files);
        const SupportFileList list = SupportFileList::read(listOf(c.files, c.repeatedFirst));
        EXPECT_EQ(list.isTooLong(), c.tooLong);
        EXPECT_EQ(list.named, size_t(c.files));
        EXPECT_EQ(list.digests.size(), c.kept);
        EXPECT_EQ(list.digests.at("f0.ini"), c.repeatedFirst ? kDigestAbc : kDigestA);
        EXPECT_EQ(list.dropped, 0);
    }
}
