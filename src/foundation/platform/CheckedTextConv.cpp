#include "foundation/platform/CheckedTextConv.h"

#include "foundation/platform/UnicodeText.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace
{
const wchar_t kReplacement = 0xFFFD;

bool decodeUtf8(const unsigned char* in, size_t size, std::wstring& text)
{
    text.resize(size);
    const size_t length = UnicodeText::decodeUtf8(reinterpret_cast<const char*>(in), size, size ? &text[0] : nullptr);
    if (length == UnicodeText::npos)
        return false;
    text.resize(length);
    return true;
}

uint32_t unitAt(const unsigned char* in, size_t width, bool bigEndian)
{
    uint32_t unit = 0;
    for (size_t i = 0; i < width; ++i)
        unit |= static_cast<uint32_t>(in[bigEndian ? width - 1 - i : i]) << (8 * i);
    return unit;
}

bool decodeUtf16(const unsigned char* in, size_t size, bool bigEndian, std::wstring& text)
{
    if (size % 2 != 0)
        return false;
    text.clear();
    text.reserve(size / 2);
    for (size_t i = 0; i < size; i += 2)
    {
        const uint32_t unit = unitAt(in + i, 2, bigEndian);
        if (unit < 0xD800 || unit > 0xDFFF)
        {
            text.push_back(static_cast<wchar_t>(unit));
            continue;
        }
        // A high half followed by a low one; a half alone is no character.
        const uint32_t second = unit <= 0xDBFF && i + 4 <= size ? unitAt(in + i + 2, 2, bigEndian) : 0;
        if (second < 0xDC00 || second > 0xDFFF)
        {
            text.push_back(kReplacement);
            continue;
        }
        text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00)));
        i += 2;
    }
    return true;
}

bool decodeUtf32(const unsigned char* in, size_t size, bool bigEndian, std::wstring& text)
{
    if (size % 4 != 0)
        return false;
    text.clear();
    text.reserve(size / 4);
    for (size_t i = 0; i < size; i += 4)
    {
        const uint32_t code = unitAt(in + i, 4, bigEndian);
        text.push_back(UnicodeText::isScalarValue(code) ? static_cast<wchar_t>(code) : kReplacement);
    }
    return true;
}

bool startsWith(const unsigned char* in, size_t size, const char* mark, size_t length)
{
    return size >= length && std::memcmp(in, mark, length) == 0;
}
} // namespace

bool CheckedTextConv::decode(const char* bytes, size_t size, std::wstring& text) const
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    if (m_mode == Mode::Utf8)
        return decodeUtf8(in, size, text);
    // The four-byte marks first: UTF-32 LE begins like the UTF-16 LE mark.
    if (startsWith(in, size, "\xEF\xBB\xBF", 3))
        return decodeUtf8(in + 3, size - 3, text);
    if (startsWith(in, size, "\xFF\xFE\0\0", 4))
        return decodeUtf32(in + 4, size - 4, false, text);
    if (startsWith(in, size, "\0\0\xFE\xFF", 4))
        return decodeUtf32(in + 4, size - 4, true, text);
    if (startsWith(in, size, "\xFF\xFE", 2))
        return decodeUtf16(in + 2, size - 2, false, text);
    if (startsWith(in, size, "\xFE\xFF", 2))
        return decodeUtf16(in + 2, size - 2, true, text);
    if (decodeUtf8(in, size, text))
        return true;
    text.assign(size, L'\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<wchar_t>(in[i]);
    return true;
}

size_t CheckedTextConv::ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen) const
{
    if (!src)
        return wxCONV_FAILED;
    // The toolkit counts the closing NUL of input of unknown length as a character.
    if (srcLen == wxNO_LEN)
        srcLen = std::strlen(src) + 1;
    std::wstring text;
    if (!decode(src, srcLen, text))
        return wxCONV_FAILED;
    if (dst)
    {
        if (text.size() > dstLen)
            return wxCONV_FAILED;
        std::wmemcpy(dst, text.data(), text.size());
    }
    return text.size();
}

size_t CheckedTextConv::FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen) const
{
    if (!src)
        return wxCONV_FAILED;
    if (srcLen == wxNO_LEN)
        srcLen = std::wcslen(src) + 1;
    std::string bytes;
    bytes.reserve(srcLen);
    for (size_t i = 0; i < srcLen; ++i)
    {
        const auto c = static_cast<uint32_t>(src[i]);
        if (!UnicodeText::isScalarValue(c))
            return wxCONV_FAILED;
        if (c < 0x80)
        {
            bytes.push_back(static_cast<char>(c));
        }
        else if (c < 0x800)
        {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    if (dst)
    {
        if (bytes.size() > dstLen)
            return wxCONV_FAILED;
        std::memcpy(dst, bytes.data(), bytes.size());
    }
    return bytes.size();
}
