#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A C stream whose text stays in memory, for code that prints with printf-style calls.
class MemoryStream
{
public:
    MemoryStream() : m_stream(open_memstream(&m_data, &m_size)) {}
    ~MemoryStream()
    {
        std::fclose(m_stream);
        std::free(m_data);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    FILE* stream() const { return m_stream; }
    std::string text()
    {
        std::fflush(m_stream);
        return std::string(m_data, m_size);
    }
    // How often the text holds the part.
    size_t count(const std::string& part)
    {
        const std::string all = text();
        size_t n = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1))
            ++n;
        return n;
    }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    FILE* m_stream;
};
