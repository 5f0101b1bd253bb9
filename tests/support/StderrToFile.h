#pragma once

#include <wx/string.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#if defined(TUNEBENCH_SANITIZED) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define TB_STDERR_TO_FILE_DEATH_COPY 1
#endif

// Points standard error at a file while it lives. In the sanitizer tree a process that a
// sanitizer ends inside the capture has its report in the file: it is copied to the real
// standard error as the process dies, or the test's log would show only its exit status.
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
#ifdef TB_STDERR_TO_FILE_DEATH_COPY
        std::snprintf(m_path, sizeof m_path, "%s", static_cast<const char*>(path.utf8_str()));
        m_outer = current();
        current() = this;
        __sanitizer_set_death_callback(&StderrToFile::copyToRealStderr);
#endif
    }
    ~StderrToFile()
    {
        std::fflush(stderr);
#ifdef TB_STDERR_TO_FILE_DEATH_COPY
        current() = m_outer;
#endif
        dup2(m_saved, 2);
        close(m_saved);
    }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

private:
#ifdef TB_STDERR_TO_FILE_DEATH_COPY
    static StderrToFile*& current()
    {
        static StderrToFile* capture = nullptr;
        return capture;
    }
    // Only plain system calls: the process is dying, the heap may be what the report is about.
    static void copyToRealStderr()
    {
        const StderrToFile* inner = current();
        if (inner == nullptr)
            return;
        const StderrToFile* outer = inner;
        while (outer->m_outer != nullptr)
            outer = outer->m_outer;
        const int in = open(inner->m_path, O_RDONLY);
        if (in < 0)
            return;
        const char header[] = "\n--- standard error of the test as the sanitizer ended it ---\n";
        bool writing = write(outer->m_saved, header, sizeof header - 1) > 0;
        char buffer[4096];
        ssize_t got = 0;
        while (writing && (got = read(in, buffer, sizeof buffer)) > 0)
            writing = write(outer->m_saved, buffer, size_t(got)) == got;
        close(in);
    }

    char m_path[4096] = {};
    StderrToFile* m_outer = nullptr;
#endif
    int m_saved;
};
