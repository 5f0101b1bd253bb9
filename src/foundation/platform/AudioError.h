#pragma once

#include <stdexcept>
#include <string>

// A refusal of the sound library, with its error code and text.
class AudioError : public std::runtime_error
{
public:
    AudioError(int code, const std::string& text) : std::runtime_error(text), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};
