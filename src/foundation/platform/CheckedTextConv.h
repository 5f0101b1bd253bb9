#pragma once

#include <wx/strconv.h>

#include <string>

// A converter for the toolkit's file and stream readers (wxFileConfig, wxFFile::ReadAll,
// wxTextFile) that gives them only Unicode characters, decoding through UnicodeText.
// Utf8 takes strict UTF-8 and nothing else. Auto reads as the toolkit's automatic one does:
// a byte order mark of UTF-8, UTF-16 or UTF-32 names the encoding, else UTF-8, else each
// byte is one ISO 8859-1 character. A unit of UTF-16 or UTF-32 that is no character (a lone
// surrogate half, a value past U+10FFFF) becomes U+FFFD: the mark leaves no doubt about the
// encoding, so one bad unit does not cost the file. Text is written as UTF-8 without a mark;
// a value that is no character is refused rather than written.
class CheckedTextConv : public wxMBConv
{
public:
    enum class Mode
    {
        Utf8,
        Auto
    };

    explicit CheckedTextConv(Mode mode = Mode::Utf8)
        : m_mode(mode)
    {
    }

    // Input of unknown length (wxNO_LEN) ends at its first NUL byte, so a text with a UTF-16
    // or UTF-32 mark needs its length given.
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override;
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override;
    size_t GetMBNulLen() const override { return 1; }
    wxMBConv* Clone() const override { return new CheckedTextConv(m_mode); }

    // The characters of the bytes as this converter reads them; false when they are none.
    bool decode(const char* bytes, size_t size, std::wstring& text) const;

private:
    Mode m_mode;
};
