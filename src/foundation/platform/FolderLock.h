#pragma once

#include <wx/string.h>

// Claims a folder for this process alone, for as long as the object lives. The system holds
// the claim on an open handle of the folder itself: a process that dies, however it dies,
// leaves no claim and no file behind, and the next one takes the folder over.
class FolderLock
{
public:
    enum Outcome
    {
        TAKEN,
        HELD_ELSEWHERE,
        // The folder cannot be opened or the file system takes no claims: nobody can tell.
        UNAVAILABLE
    };

    // Tries once, without waiting.
    explicit FolderLock(const wxString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return m_outcome; }
    // The system's error number when unavailable, else 0.
    int error() const { return m_error; }

private:
    int m_fd = -1;
    Outcome m_outcome = UNAVAILABLE;
    int m_error = 0;
};
