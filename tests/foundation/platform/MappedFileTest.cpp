/*
 * Checks that MappedFile::open gives a view of a file's bytes that survives releasePages() and the
 * loss of the file's name, and that a refused open returns null with a reason in the error string.
 */
#include "foundation/platform/MappedFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <string>

// A file's bytes as they are, for as long as the mapping lives: given back pages come again,
// and the file replaced or removed meanwhile changes nothing.
TEST(MappedFileTest, ReadsTheFileAsItWasMappedUntilTheMappingGoes)
{
    TempDir folder;
    const wxString path = folder.file("log.bin");
    // With pages of 4096 bytes this is 17 full pages and 368 bytes, so the last page is only
    // partly filled.
    std::string text(70000, '\0');
    // i * 7 alone repeats every 256 bytes; i / 251 makes pages differ. Byte 0 is 0 and byte 4096
    // is 16, so a page read back from the wrong offset shows.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 7 + i / 251);
    TempDir::writeText(path, text);
    std::string error;
    std::shared_ptr<const MappedFile> file = MappedFile::open(path.ToStdString(), error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(file->size(), text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), text);
    EXPECT_TRUE(file->contains(file->data()));
    EXPECT_TRUE(file->contains(file->data() + text.size() - 1));
    // The range is half open: one past the last byte is outside.
    EXPECT_FALSE(file->contains(file->data() + text.size()));

    file->releasePages();
    TempDir::writeText(folder.file("other.bin"), std::string(text.size(), 'x'));
    // Renaming puts a different file under the path and leaves the mapped one unwritten; writing
    // to path itself would change the mapped file.
    ASSERT_TRUE(wxRenameFile(folder.file("other.bin"), path, true));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), text);
    ASSERT_TRUE(wxRemoveFile(path));
    file->releasePages();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), text);
}

TEST(MappedFileTest, WhatCannotBeMappedIsRefusedWithItsReason)
{
    TempDir folder;
    TempDir::writeText(folder.file("empty.bin"), std::string());
    const struct
    {
        const char* what;
        wxString path;
    } cases[] = {
        {"missing", folder.file("missing.bin")},
        {"empty", folder.file("empty.bin")},
        {"a folder", folder.path()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so an earlier reason can't satisfy the check below.
        std::string error;
        EXPECT_EQ(MappedFile::open(c.path.ToStdString(), error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}
