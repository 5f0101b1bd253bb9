#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/strconv.h>

#include <cstddef>
#include <sys/types.h>

class FileHelper
{
public:
    enum SortMode
    {
        SORT_NONE = 0,
        SORT_ASCENDING = 1,
        SORT_DESCENDING = 2
    };

    // The whole file decoded with the conversion; "" when it is missing or unreadable.
    static wxString readFile(const wxString& path, const wxMBConv& conv);
    // Replaces the file with the converted text (up to its first zero byte). True only when
    // all of it reached the disk; on failure the old file is left as it was.
    static bool writeFile(const wxString& path, const wxString& text, const wxMBConv& conv,
                          wxString* reason = nullptr);
    // Every user file is written through here: a temporary file beside the real file (a link
    // is followed and kept), flushed, renamed over it, then the folder flushed. The file keeps
    // its mode; a new one gets 0666 less the umask. On failure no temporary file is left, false
    // is returned and the reason, if asked for, says why; the target is untouched unless only
    // the folder's flush failed, after the rename.
    static bool writeAtomically(const wxString& path, const void* data, size_t size,
                                wxString* reason = nullptr);

    // Removes what saves cut short by a kill or a crash left in the folder: temporary files
    // of writeAtomically whose writing process is gone. A file of a process that still runs,
    // any other file, and links are left alone. Subfolders are looked into down to the given
    // depth (0: the folder alone), never through a link. Returns the paths removed.
    static wxArrayString removeLeftTemporaries(const wxString& folder, int subfolderDepth = 0);

    // The file the path names once the chain of links it starts is followed: the path itself
    // when it is no link, the missing file a dangling link names, "" for a chain that loops or
    // cannot be read.
    static wxString followLinks(const wxString& path);

    // Tests put a stand-in for write(2) here to play a full disk; nullptr puts write(2) back.
    using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
    static void setWriteCall(WriteCall call);
    // All the bytes to an open descriptor, for files that are streamed rather than saved at
    // once. On false the system's error number is in error (ENOSPC also for a disk that takes
    // nothing), and part of the bytes may have been written.
    static bool writeToDescriptor(int fd, const void* data, size_t size, int& error);

    // Appends the directory's non-hidden files whose name matches the expression, at most
    // maxCount in all (0: no limit); returns the number of entries in the output afterwards,
    // or 0 when the directory has no files or the expression does not compile.
    static int listDirSorted(const wxString& dir, wxArrayString& out, const wxString& regex,
                             unsigned maxCount, int sortMode);
    // A size with an optional unit (k, m, g, t, p; a lower-case b means bits) in bytes.
    static double parseSize(const wxString& text);

private:
    FileHelper() = delete;
};
