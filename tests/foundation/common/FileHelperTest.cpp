/*
 * Tests FileHelper's reading, its saving through a temporary file that is renamed over the target,
 * the sorted directory listing, the parsing of sizes and the clearing of temporaries left by dead
 * processes. The save tests share one idea: after a failure the old file is whole and no ".tmp-"
 * file remains. Failures are produced with real permissions, links and removed folders, or with
 * FakeDisk, which replaces the write call for as long as it lives. KilledSave stands for a process
 * that dies between writing and renaming, which leaves the temporary file that
 * removeLeftTemporaries has to find.
 */
#include "foundation/common/FileHelper.h"

#include "support/KilledSave.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

TEST(FileHelperTest, ReadFileDecodesTheWholeFileOrGivesEmptyText)
{
    TempDir dir;
    TempDir::writeText(dir.file("a.txt"), "gr\xc3\xbc\xc3\x9f\nzwei");
    EXPECT_EQ(FileHelper::readFile(dir.file("a.txt"), wxConvUTF8), wxString::FromUTF8("gr\xc3\xbc\xc3\x9f\nzwei"));
    // A missing file and a folder both read as empty text, so the result alone does not tell them
    // from an empty file.
    EXPECT_EQ(FileHelper::readFile(dir.file("missing.txt"), wxConvUTF8), "");
    EXPECT_EQ(FileHelper::readFile(dir.path(), wxConvUTF8), "");
}

TEST(FileHelperTest, WriteFileReplacesTheFileAndStopsAtAZeroByte)
{
    TempDir dir;
    const wxString path = dir.file("out.txt");
    TempDir::writeText(path, "old content that is longer");
    EXPECT_TRUE(FileHelper::writeFile(path, "new", wxConvUTF8));
    EXPECT_EQ(TempDir::readText(path), "new");

    // The zero is appended as a character of its own, because a literal would end there. The
    // string holds five characters, of which the two before the zero reach the file.
    wxString withZero("ab");
    withZero += wxUniChar(0);
    withZero += "cd";
    EXPECT_TRUE(FileHelper::writeFile(path, withZero, wxConvUTF8));
    EXPECT_EQ(TempDir::readText(path), "ab");
}

TEST(FileHelperTest, FailedWriteLeavesTheOldFileAndNoLeftovers)
{
    TempDir dir;
    EXPECT_FALSE(FileHelper::writeFile(dir.file("no/such/dir/out.txt"), "x", wxConvUTF8));

    // A read-only directory: the temporary file cannot be made, the old file stays.
    if (geteuid() != 0)
    {
        // Root may write whatever the mode says, so this case makes sense for other users only.
        const wxString sub = dir.file("ro");
        ASSERT_TRUE(wxMkdir(sub));
        TempDir::writeText(sub + "/keep.txt", "precious");
        // The file itself stays writable; it is the folder that refuses a new entry, which the
        // temporary file would need.
        chmod(sub.utf8_str(), 0555);
        EXPECT_FALSE(FileHelper::writeFile(sub + "/keep.txt", "lost?", wxConvUTF8));
        EXPECT_EQ(TempDir::readText(sub + "/keep.txt"), "precious");
        // The right to write is given back so that the folder's content can be deleted again.
        chmod(sub.utf8_str(), 0755);
    }
    wxArrayString all;
    wxDir::GetAllFiles(dir.path(), &all);
    for (const wxString& f : all)
        EXPECT_FALSE(f.Contains(".tmp-")) << f;
}

TEST(FileHelperTest, WriteKeepsThePermissionsOfTheReplacedFile)
{
    TempDir dir;
    const wxString path = dir.file("mode.txt");
    TempDir::writeText(path, "x");
    // A new file would get 0644 under the common umask 022, so finding 0600 afterwards shows that
    // the mode was carried over.
    chmod(path.utf8_str(), 0600);
    ASSERT_TRUE(FileHelper::writeFile(path, "y", wxConvUTF8));
    struct stat st;
    ASSERT_EQ(stat(path.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

namespace
{
namespace fs = std::filesystem;

std::string native(const wxString& path)
{
    return std::string(path.utf8_str());
}

// Temporary files a save left anywhere under the folder.
std::vector<std::string> leftovers(const wxString& dir)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(native(dir)))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

// Follows links and gives 0 when the path cannot be read, which differs from every mode the tests
// expect.
mode_t modeOf(const wxString& path)
{
    struct stat st {};
    return ::stat(path.utf8_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The umask belongs to the whole process, so the old one is put back at the end of the scope, also
// when an assertion leaves the test early.
class UmaskGuard
{
public:
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Stands in for write(2) while it lives. Each call takes at most `chunk` bytes; after
// `goodCalls` calls (-1: never) the disk is full: write fails with ENOSPC, or takes nothing.
class FakeDisk
{
public:
    // The write call is a plain function without an object, so the settings are static. Two of
    // these must not live at once: the second would overwrite the first one's settings, and the
    // end of either would remove the replacement.
    FakeDisk(size_t chunk, int goodCalls, bool fullTakesNothing = false)
    {
        s_chunk = chunk;
        s_goodCalls = goodCalls;
        s_takesNothing = fullTakesNothing;
        s_folder.clear();
        // Cleared here, so a test has to set it after constructing the object.
        s_removeBeforeWrite.clear();
        FileHelper::setWriteCall(&write);
    }
    ~FakeDisk() { FileHelper::setWriteCall(nullptr); }
    FakeDisk(const FakeDisk&) = delete;
    FakeDisk& operator=(const FakeDisk&) = delete;

    // The folder the written file lives in, as the kernel sees it.
    static inline std::string s_folder;
    // A folder that disappears just before the first write.
    static inline std::string s_removeBeforeWrite;

private:
    static ssize_t write(int fd, const void* data, size_t size)
    {
        std::error_code ec;
        // The kernel's link for an open descriptor gives the file's path with links resolved, so
        // tests must compare the folder with a canonical path.
        s_folder = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).parent_path().string();
        if (!s_removeBeforeWrite.empty())
        {
            fs::remove_all(s_removeBeforeWrite, ec);
            s_removeBeforeWrite.clear();
        }
        // The count stops at 0, so once the disk is full every later call fails too. A negative
        // count is not touched and never gets here.
        if (s_goodCalls == 0)
        {
            if (s_takesNothing)
                return 0;
            errno = ENOSPC;
            return -1;
        }
        if (s_goodCalls > 0)
            --s_goodCalls;
        // Taking less than was asked is a legal short write, and the caller has to go on with the
        // rest.
        return ::write(fd, data, std::min(size, s_chunk));
    }

    static inline size_t s_chunk = 0;
    static inline int s_goodCalls = -1;
    static inline bool s_takesNothing = false;
};

// Links made in order inside a fresh folder: {where, what it holds}; '@' in front of what it
// holds means the absolute path of that name in the folder.
using LinkList = std::vector<std::pair<const char*, const char*>>;

// A link may be made before its target exists, so the order in a list is free and dangling links
// are possible. A relative target is stored as written and is resolved from the folder of the
// link, not from the test's folder.
void makeLinks(const TempDir& dir, const LinkList& links)
{
    for (const auto& link : links)
    {
        const std::string to = link.second[0] == '@' ? native(dir.file(link.second + 1)) : link.second;
        fs::create_symlink(to, native(dir.file(link.first)));
    }
}

// read_symlink gives an empty path for a regular file, so a link that was replaced by a file shows
// up as a mismatch.
void expectLinksKept(const TempDir& dir, const LinkList& links)
{
    for (const auto& link : links)
    {
        const std::string to = link.second[0] == '@' ? native(dir.file(link.second + 1)) : link.second;
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink(native(dir.file(link.first)), ec).string(), to) << link.first;
    }
}
}

// The save goes through the first link of the list, and the chain has to end at real/cfg.txt. With
// realExists false that file is missing at first and the save has to create it.
struct LinkCase
{
    const char* name;
    LinkList links;
    bool realExists;
};

// GoogleTest prints the parameter with this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& os, const LinkCase& c)
{
    return os << c.name;
}

class SaveThroughLinkTest : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(SaveThroughLinkTest, LinkIsKeptAndTheFileItPointsToIsReplaced)
{
    TempDir dir;
    ASSERT_TRUE(wxMkdir(dir.file("sub")));
    ASSERT_TRUE(wxMkdir(dir.file("real")));
    const wxString real = dir.file("real/cfg.txt");
    if (GetParam().realExists)
    {
        TempDir::writeText(real, "old");
        chmod(real.utf8_str(), 0640);
    }
    makeLinks(dir, GetParam().links);

    // With this chunk size and no limit on calls the writes pass through unchanged; the object is
    // here to record the folder.
    FakeDisk recorder(SIZE_MAX, -1);
    wxString reason;
    ASSERT_TRUE(FileHelper::writeFile(dir.file(GetParam().links.front().first), "new content", wxConvUTF8, &reason))
        << reason;
    EXPECT_EQ(TempDir::readText(real), "new content");
    expectLinksKept(dir, GetParam().links);
    // Beside the real file, not beside the link: a rename across file systems would fail.
    EXPECT_EQ(FakeDisk::s_folder, fs::canonical(native(dir.file("real"))).string());
    if (GetParam().realExists)
    {
        EXPECT_EQ(modeOf(real), 0640u);
    }
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// LinkToALink runs from cfg.txt to sub/hop.txt, by an absolute path to sub/hop2.txt, and from
// there with ../real/cfg.txt, which is right only when read from sub. Resolving a single step
// would replace one of the links.
INSTANTIATE_TEST_SUITE_P(
    Links, SaveThroughLinkTest,
    ::testing::Values(LinkCase{"Absolute", {{"cfg.txt", "@real/cfg.txt"}}, true},
                      LinkCase{"RelativeToTheLinksFolder", {{"sub/cfg.txt", "../real/cfg.txt"}}, true},
                      LinkCase{"LinkToALink",
                               {{"cfg.txt", "sub/hop.txt"}, {"sub/hop.txt", "@sub/hop2.txt"},
                                {"sub/hop2.txt", "../real/cfg.txt"}},
                               true},
                      LinkCase{"DanglingLinkGetsItsFile", {{"cfg.txt", "real/cfg.txt"}}, false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(FileHelperTest, ReplacedFileKeepsItsModeWhateverTheUmask)
{
    // This mask would cut 0640 to 0600 and 0755 to 0700 when a file is created, so the mode has to
    // be set separately.
    UmaskGuard mask(077);
    TempDir dir;
    const wxString path = dir.file("mode.txt");
    for (mode_t mode : {0600u, 0640u, 0755u})
    {
        TempDir::writeText(path, "x");
        chmod(path.utf8_str(), mode);
        ASSERT_TRUE(FileHelper::writeFile(path, "y", wxConvUTF8));
        EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
    }
}

TEST(FileHelperTest, NewFileGetsTheUsualModeLessTheUmask)
{
    // The expected mode is 0666 without the bits of the umask: 0666 less 027 gives 0640.
    const struct
    {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {0, 0666}, {027, 0640}};
    TempDir dir;
    for (const auto& c : cases)
    {
        UmaskGuard mask(c.umask);
        const wxString path = dir.file(wxString::Format("new-%o.txt", static_cast<unsigned>(c.umask)));
        ASSERT_TRUE(FileHelper::writeFile(path, "y", wxConvUTF8));
        EXPECT_EQ(modeOf(path), c.mode) << "umask " << std::oct << c.umask;
    }
}

TEST(FileHelperTest, SuccessLeavesOnlyTheTargetBehind)
{
    TempDir dir;
    const wxString path = dir.file("cfg.txt");
    ASSERT_TRUE(FileHelper::writeFile(path, "first", wxConvUTF8));
    // A null pointer is valid together with size 0 and empties the file.
    ASSERT_TRUE(FileHelper::writeAtomically(path, nullptr, 0));
    EXPECT_EQ(TempDir::readText(path), "");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(native(dir.path())))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"cfg.txt"});
}

// The fields chunk, goodCalls and takesNothing configure FakeDisk; oldFile says whether there is
// something to preserve, and saves whether the write should succeed in the end.
struct FullDiskCase
{
    const char* name;
    size_t chunk;
    int goodCalls;
    bool takesNothing;
    bool oldFile;
    bool saves;
};

std::ostream& operator<<(std::ostream& os, const FullDiskCase& c)
{
    return os << c.name;
}

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase>
{
};

TEST_P(FullDiskTest, OldFileStaysWholeAndNoTemporaryFileIsLeft)
{
    const FullDiskCase& c = GetParam();
    TempDir dir;
    const wxString path = dir.file("cfg.bin");
    // The length is given because the content has a zero byte in it, and a plain literal would
    // stop after "old".
    const std::string old("old\0content\r\nwith \xff bytes", 25);
    if (c.oldFile)
    {
        TempDir::writeText(path, old);
        chmod(path.utf8_str(), 0600);
    }
    const std::string fresh(100, 'n');
    wxString reason;
    bool saved;
    {
        // The scope limits the fake disk to this one save.
        FakeDisk disk(c.chunk, c.goodCalls, c.takesNothing);
        saved = FileHelper::writeAtomically(path, fresh.data(), fresh.size(), &reason);
    }
    EXPECT_EQ(saved, c.saves) << reason;
    if (c.saves)
    {
        EXPECT_EQ(TempDir::readText(path), fresh);
    }
    else
    {
        // This holds for WriteTakesNothing too, where write returns 0 and sets no errno, so the
        // save has to report a full disk by itself.
        EXPECT_TRUE(reason.Contains(wxSysErrorMsgStr(ENOSPC))) << reason;
        if (c.oldFile)
        {
            EXPECT_EQ(TempDir::readText(path), old);
            EXPECT_EQ(modeOf(path), 0600u);
        }
        else
        {
            EXPECT_FALSE(wxFileName::Exists(path));
        }
    }
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// With 100 bytes to write, AtALaterWrite gets 3 times 7, so 21 bytes, onto the disk before the
// fourth call fails. ShortWritesAreCarriedOn needs 34 calls of at most 3 bytes and has to end with
// the complete file.
INSTANTIATE_TEST_SUITE_P(Writes, FullDiskTest,
                         ::testing::Values(FullDiskCase{"AtTheFirstWrite", SIZE_MAX, 0, false, true, false},
                                           FullDiskCase{"AtALaterWrite", 7, 3, false, true, false},
                                           FullDiskCase{"WriteTakesNothing", 7, 2, true, true, false},
                                           FullDiskCase{"ForANewFile", 7, 1, false, false, false},
                                           FullDiskCase{"ShortWritesAreCarriedOn", 3, -1, false, true, true}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FileHelperTest, VanishedFolderFailsTheSave)
{
    TempDir dir;
    const wxString folder = dir.file("cfg");
    const wxString path = folder + "/cfg.txt";
    ASSERT_TRUE(wxMkdir(folder));
    ASSERT_TRUE(FileHelper::writeFile(path, "saved once", wxConvUTF8));

    // Gone before the save: nothing is made in its place.
    fs::remove_all(native(folder));
    wxString reason;
    EXPECT_FALSE(FileHelper::writeFile(path, "again", wxConvUTF8, &reason));
    EXPECT_TRUE(reason.Contains(wxSysErrorMsgStr(ENOENT))) << reason;
    EXPECT_FALSE(wxDirExists(folder));

    // Gone while the temporary file is written: the rename fails and says so.
    ASSERT_TRUE(wxMkdir(folder));
    TempDir::writeText(path, "old");
    reason.clear();
    {
        FakeDisk disk(SIZE_MAX, -1);
        // The descriptor stays usable after its file is unlinked, so the write still succeeds and
        // the loss comes to light at the rename.
        FakeDisk::s_removeBeforeWrite = native(folder);
        EXPECT_FALSE(FileHelper::writeFile(path, "new", wxConvUTF8, &reason));
    }
    EXPECT_TRUE(reason.Contains(wxSysErrorMsgStr(ENOENT))) << reason;
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

TEST(FileHelperTest, TargetsThatAreNoFileAreRefusedUntouched)
{
    // In the loop a.txt leads to b.txt and back to a.txt, so following the links has to end with
    // an error rather than run on.
    const struct
    {
        const char* name;
        const char* saved;
        LinkList links;
    } cases[] = {
        {"directory", "target", {}},
        {"link to a directory", "cfg.txt", {{"cfg.txt", "target"}}},
        {"links in a loop", "a.txt", {{"a.txt", "b.txt"}, {"b.txt", "@a.txt"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(wxMkdir(dir.file("target")));
        TempDir::writeText(dir.file("target/inner.txt"), "inside");
        makeLinks(dir, c.links);
        wxString reason;
        EXPECT_FALSE(FileHelper::writeFile(dir.file(c.saved), "x", wxConvUTF8, &reason));
        // The wording is left open here; a refusal just has to come with some reason.
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(wxDirExists(dir.file("target")));
        EXPECT_EQ(TempDir::readText(dir.file("target/inner.txt")), "inside");
        expectLinksKept(dir, c.links);
        EXPECT_TRUE(leftovers(dir.path()).empty());
    }
}

TEST(FileHelperTest, TextTheConversionCannotCarryLeavesTheFile)
{
    TempDir dir;
    const wxString path = dir.file("latin1.txt");
    TempDir::writeText(path, "old");
    wxString reason;
    // The text contains the euro sign, which ISO 8859-1 does not have. The conversion has to fail
    // before the target is touched.
    EXPECT_FALSE(FileHelper::writeFile(path, wxString::FromUTF8("5 \xE2\x82\xAC"), wxConvISO8859_1, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(TempDir::readText(path), "old");
}

class ListDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names are made out of order so that sorting has something to do. Seven entries end
        // in .log, but the hidden file and the folder sub.log are not listed, which leaves five.
        for (const char* name : {"c.log", "a.log", "e.log", "b.log", "d.log", "notes.txt", ".hidden.log"})
            TempDir::writeText(dir.file(name), "x");
        wxMkdir(dir.file("sub.log"));
    }
    TempDir dir;
};

TEST_F(ListDirTest, SortModesAndPattern)
{
    wxArrayString asc, desc;
    // The limit 0 means no limit, and the result is the number of entries.
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), asc, "\\.log$", 0, FileHelper::SORT_ASCENDING), 5);
    ASSERT_EQ(asc.size(), 5u);
    EXPECT_EQ(asc[0], dir.file("a.log"));
    EXPECT_EQ(asc[4], dir.file("e.log"));
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), desc, "\\.log$", 0, FileHelper::SORT_DESCENDING), 5);
    EXPECT_EQ(desc[0], dir.file("e.log"));

    wxArrayString unsorted;
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), unsorted, "log", 0, FileHelper::SORT_NONE), 5);
}

TEST_F(ListDirTest, MaximumCountsEntriesAlreadyInTheOutput)
{
    wxArrayString out;
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), out, "\\.log$", 2, FileHelper::SORT_ASCENDING), 2);
    // The file c.log was made first, yet a and b are the two returned, so the limit is applied to
    // the sorted names.
    EXPECT_EQ(out[1], dir.file("b.log"));

    wxArrayString prefilled;
    prefilled.push_back("already");
    // One entry is there already, so a limit of 3 leaves room for two. The result is the size of
    // the array, not the number added.
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), prefilled, "\\.log$", 3, FileHelper::SORT_ASCENDING), 3);
    EXPECT_EQ(prefilled.size(), 3u);
}

TEST_F(ListDirTest, NoFilesOrBadExpressionGiveZero)
{
    TempDir empty;
    wxArrayString out;
    out.push_back("kept");
    // When nothing is found the result is 0, even though the array still holds its earlier entry.
    EXPECT_EQ(FileHelper::listDirSorted(empty.path(), out, ".*", 0, 1), 0);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(FileHelper::listDirSorted(dir.path(), out, "([unclosed", 0, 1), 0);
    EXPECT_EQ(FileHelper::listDirSorted(dir.file("missing"), out, ".*", 0, 1), 0);
}

struct SizeCase
{
    const char* text;
    double bytes;
};

std::ostream& operator<<(std::ostream& os, const SizeCase& c)
{
    return os << '"' << c.text << '"';
}

class ParseSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(ParseSizeTest, ReadsNumberAndUnit)
{
    EXPECT_DOUBLE_EQ(FileHelper::parseSize(GetParam().text), GetParam().bytes) << GetParam().text;
}

// A small b counts bits: "10kb" is 10 * 1024 / 8 = 1280, while "1.5 MB" is in bytes. A comma ends
// the number, so "1,5k" is 1 * 1024, and "1.2.3" stops at 1.2. The factor for T and P is
// 2147483647, hence 4294967294 for "2T". Text before the number is skipped, and without digits the
// result is 0.
INSTANTIATE_TEST_SUITE_P(Units, ParseSizeTest,
                         ::testing::Values(SizeCase{"1.5 MB", 1.5 * 1048576}, SizeCase{"10kb", 1280},
                                           SizeCase{"2T", 4294967294.0}, SizeCase{"1,5k", 1024},
                                           SizeCase{"512", 512}, SizeCase{"no digits", 0},
                                           SizeCase{"", 0}, SizeCase{"3 g", 3 * 1073741824.0},
                                           SizeCase{"1P", 2147483647.0}, SizeCase{"size: 4K", 4096},
                                           SizeCase{"8b", 1}, SizeCase{"1.2.3", 1.2}));

namespace
{
// A process id that was in use a moment ago and is gone now.
pid_t goneProcess()
{
    // The child leaves with _exit, so it neither runs the test program's exit handlers nor flushes
    // its copied buffers.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    // Until the parent has waited for it, a finished child keeps its process id and would still
    // look alive.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

std::string pidText(pid_t pid)
{
    return std::to_string(static_cast<long>(pid));
}

// Directory order is not fixed, so lists are compared sorted.
std::vector<wxString> sorted(wxArrayString list)
{
    std::vector<wxString> out(list.begin(), list.end());
    std::sort(out.begin(), out.end());
    return out;
}
}

TEST(LeftTemporariesTest, ASaveKilledBeforeItsRenameLeavesTheOldFileWholeAndItsTemporaryIsCleared)
{
    TempDir dir;
    const wxString path = dir.file("gui.cfg");
    TempDir::writeText(path, "[layout/maingui]\nwidth=640\n");
    const pid_t writer = KilledSave::run(path, "[layout/maingui]\nwidth=999\n");
    ASSERT_NE(writer, 0) << "the save never reached its kill point";

    // The name is made of the target, ".tmp-", the writer's process id and a number, which is 0
    // for this writer's save.
    const wxString left = path + ".tmp-" + pidText(writer) + "-0";
    ASSERT_TRUE(wxFileExists(left));
    // The new text is complete in the temporary file, so the process died after writing and before
    // the rename.
    EXPECT_EQ(TempDir::readText(left), "[layout/maingui]\nwidth=999\n");
    EXPECT_EQ(TempDir::readText(path), "[layout/maingui]\nwidth=640\n");

    EXPECT_EQ(sorted(FileHelper::removeLeftTemporaries(dir.path())), std::vector<wxString>{left});
    EXPECT_FALSE(wxFileExists(left));
    EXPECT_EQ(TempDir::readText(path), "[layout/maingui]\nwidth=640\n");
}

TEST(LeftTemporariesTest, OnlyFilesOfGoneWritersWithTheTemporaryNameGo)
{
    TempDir dir;
    const std::string gone = pidText(goneProcess());
    // The test's parent runs as long as the test does.
    const std::string running = pidText(::getppid());
    const std::string self = pidText(::getpid());
    // The depth 1 flag includes what goes at depth 0, since a deeper search covers the top folder
    // as well.
    struct Entry
    {
        std::string name;
        bool goesAtDepth0;
        bool goesAtDepth1;
    };
    // To go, a name needs something before ".tmp-", then the id of a process that is gone, a dash
    // and a number, with nothing after it. Files of the running parent and of this process stay,
    // as their saves may still be under way. At depth 1 the search reaches sub but not sub/deeper.
    const std::vector<Entry> files = {
        {"gui.cfg.tmp-" + gone + "-0", true, true},
        {"k5gui.cfg.tmp-" + gone + "-17", true, true},
        {"gui.cfg.tmp-" + running + "-0", false, false},
        {"gui.cfg.tmp-" + self + "-0", false, false},
        {"gui.cfg.tmp-" + gone, false, false},
        {"gui.cfg.tmp-" + gone + "-", false, false},
        {"gui.cfg.tmp-x" + gone + "-0", false, false},
        {"gui.cfg.tmp--0", false, false},
        {".tmp-" + gone + "-0", false, false},
        {"gui.cfg.tmp-" + gone + "-0.bak", false, false},
        {"notes.txt", false, false},
        {"sub/a.cfg.tmp-" + gone + "-1", false, true},
        {"sub/deeper/b.cfg.tmp-" + gone + "-1", false, false},
    };
    ASSERT_TRUE(wxFileName::Mkdir(dir.file("sub/deeper"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const Entry& entry : files)
        TempDir::writeText(dir.file(entry.name), "x");
    // Named like a temporary, but no file of ours: a folder, and a link whose file stays too.
    ASSERT_TRUE(wxMkdir(dir.file("old.tmp-" + gone + "-0")));
    TempDir::writeText(dir.file("target"), "kept");
    ASSERT_EQ(::symlink("target", dir.file("link.tmp-" + gone + "-0").fn_str()), 0);

    // Both rounds work on the same tree, so the order matters: the first removes the two files at
    // the top, and the second is expected to report just the one in sub.
    for (int depth : {0, 1})
    {
        SCOPED_TRACE("depth " + std::to_string(depth));
        std::vector<wxString> expected;
        for (const Entry& entry : files)
            if (depth == 0 ? entry.goesAtDepth0 : entry.goesAtDepth1 && !entry.goesAtDepth0)
                expected.push_back(dir.file(entry.name));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted(FileHelper::removeLeftTemporaries(dir.path(), depth)), expected);
        for (const Entry& entry : files)
            EXPECT_EQ(wxFileExists(dir.file(entry.name)), depth == 0 ? !entry.goesAtDepth0 : !entry.goesAtDepth1)
                << entry.name;
    }
    EXPECT_TRUE(wxDirExists(dir.file("old.tmp-" + gone + "-0")));
    struct stat st;
    // lstat looks at the link itself; stat would follow it and say nothing about whether the link
    // is still there.
    EXPECT_EQ(::lstat(dir.file("link.tmp-" + gone + "-0").fn_str(), &st), 0);
    EXPECT_EQ(TempDir::readText(dir.file("target")), "kept");
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(FileHelper::removeLeftTemporaries(dir.file("missing")).empty());
}
