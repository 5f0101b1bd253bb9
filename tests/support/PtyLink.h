#pragma once

#include <wx/string.h>

#include <string>
#include <unistd.h>

// Another name for a pseudo-terminal, a link under /dev/shm, that can be cut while the
// terminal stays: the port the name stands for goes away, and its number is not handed to
// another test's terminal, which a later open of the name would then reach.
class PtyLink
{
public:
    explicit PtyLink(const std::string& ptyPath)
        : m_path("/dev/shm/tb-pty-link-" + std::to_string(::getpid()) + "-" + std::to_string(next()))
    {
        ::unlink(m_path.c_str());
        m_ok = ::symlink(ptyPath.c_str(), m_path.c_str()) == 0;
    }
    ~PtyLink() { cut(); }
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    bool ok() const { return m_ok; }
    wxString path() const { return wxString::FromUTF8(m_path); }
    // The name stands for nothing from now on.
    void cut() { ::unlink(m_path.c_str()); }

private:
    static int next()
    {
        static int count = 0;
        return ++count;
    }
    std::string m_path;
    bool m_ok = false;
};
