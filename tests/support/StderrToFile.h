#pragma once

#include <wx/string.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Points standard error at a file while it lives.
class StderrToFile
{
public:
    explicit StderrToFile(const wxString& path)
    {
        std::fflush(stderr);
        m_saved = dup(2);
        const int fd = open(path.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrToFile()
    {
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
    }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

private:
    int m_saved;
};
