#pragma once

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <string>

// A file in the temporary directory with the given text, removed with the object.
class BenchTempFile
{
public:
    explicit BenchTempFile(const std::string& text) : m_path(wxFileName::CreateTempFileName("tb-bench"))
    {
        FILE* file = std::fopen(m_path.utf8_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ~BenchTempFile() { wxRemoveFile(m_path); }
    BenchTempFile(const BenchTempFile&) = delete;
    BenchTempFile& operator=(const BenchTempFile&) = delete;

    const wxString& path() const { return m_path; }

private:
    wxString m_path;
};

// Runs the registered benchmarks with the program log off: the parsers' own log lines would
// drown the results.
inline int runBenchmarksWithoutLog(int argc, char** argv)
{
    wxLog::EnableLogging(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
