
/*
 * Checks, repairs and decodes text so that only Unicode scalar values get into the toolkit's
 * strings. Both fromUtf8 overloads end in decodeUtf8, which accepts the input as a whole or
 * rejects it as a whole; the caller never gets a partly decoded text. Text that is already a
 * wxString goes through encodable instead, which replaces single characters and keeps the rest.
 */
#include "foundation/platform/UnicodeText.h"
#include <cstdint>
#include <cstring>

bool UnicodeText::isEncodable(const wxString& text)
{
    for (const wxUniChar c : text)
        if (!isScalarValue(c.GetValue()))
            return false;
    return true;
}

wxString UnicodeText::encodable(const wxString& text)
{
    // Text without bad values is returned as it is; the copy below is built only when something
    // must be replaced. Replacement is one for one, so the length stays the same.
    if (isEncodable(text))
        return text;
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
        out << (isScalarValue(c.GetValue()) ? c : wxUniChar(0xFFFD));
    return out;
}

size_t UnicodeText::decodeUtf8(const char* bytes, size_t size, wchar_t* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = in + size;
    size_t count = 0;
    while (in != end)
    {
        // Runs of ASCII eight bytes at a time: most outside text is nothing else.
        while (end - in >= 8)
        {
            uint64_t word = 0;
            // Copying avoids a misaligned read, as the input may start at any address.
            std::memcpy(&word, in, sizeof word);
            // The mask picks the top bit of each byte; if one is set, the block is not pure ASCII
            // and the code below takes a single character before blocks are tried again.
            if (word & 0x8080808080808080ull)
                break;
            if (out)
                for (int i = 0; i < 8; ++i)
                    out[count + i] = static_cast<wchar_t>(in[i]);
            in += 8;
            count += 8;
        }
        // The block loop may have used up the input exactly; reading the next byte would then run
        // past the end.
        if (in == end)
            break;
        const unsigned char c = *in;
        if (c < 0x80)
        {
            if (out)
                out[count] = static_cast<wchar_t>(c);
            ++count;
            ++in;
            continue;
        }
        // The lead byte fixes the length and the allowed range of the first trailing byte;
        // the ranges leave out the overlong forms, the surrogates (ED A0..BF) and everything
        // past U+10FFFF (F4 90.. and lead bytes F5..FF).
        size_t trailing = 0;
        uint32_t code = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
        {
            trailing = 1;
            code = c & 0x1Fu;
        }
        else if (c >= 0xE0 && c <= 0xEF)
        {
            trailing = 2;
            code = c & 0x0Fu;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            trailing = 3;
            code = c & 0x07u;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        }
        else
        {
            return npos;
        }
        // The length is tested before any trailing byte is read. For E2 82 at the end of the
        // input, two bytes are left and two trailing ones are needed, so 2 <= 2 rejects it.
        if (static_cast<size_t>(end - in) <= trailing || in[1] < low || in[1] > high)
            return npos;
        for (size_t i = 1; i <= trailing; ++i)
        {
            if ((in[i] & 0xC0) != 0x80)
                return npos;
            // Each trailing byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
            // sign.
            code = (code << 6) | (in[i] & 0x3Fu);
        }
        if (out)
            out[count] = static_cast<wchar_t>(code);
        ++count;
        in += trailing + 1;
    }
    return count;
}

wxString UnicodeText::fromUtf8(const char* bytes, size_t size)
{
    if (!bytes || size == 0)
        return wxString();
    // One element per byte is always enough, since a character takes at least one byte; the result
    // is cut to the real count below.
    std::wstring text(size, L'\0');
    const size_t length = decodeUtf8(bytes, size, &text[0]);
    if (length == npos)
        return wxString();
    return wxString(text.data(), length);
}

wxString UnicodeText::fromUtf8(const char* text)
{
    return text ? fromUtf8(text, std::strlen(text)) : wxString();
}
