/*
 * Reads and writes a versioned binary stream: a header text, a version number, then items that
 * each start with a one-byte tag. One object works in one direction only, chosen by its
 * constructor. Values may be grouped by EnterObject and LeaveObject, whose markers let a reader
 * skip items it does not know about or miss items that are not there. The first error is kept and
 * closes the object, so later calls do nothing and a caller may test IsOk once after a whole
 * series.
 */
#include "foundation/common/wxSerialize.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
// These bytes are part of the stored format. A new tag also needs its payload length in
// skipPayload, or readers cannot step over it.
enum Tag : wxUint8
{
    TAG_BOOL = 'b',
    TAG_UINT8 = 'c',
    TAG_UINT16 = 'w',
    TAG_UINT32 = 'l',
    TAG_UINT64 = 'q',
    TAG_INT = 'i',
    TAG_INTINT = 'I',
    TAG_DOUBLE = 'd',
    TAG_STRING = 's',
    TAG_ARRSTRING = 'a',
    TAG_DATETIME = 't',
    TAG_RECORD = 'r',
    TAG_ENTER = '<',
    TAG_LEAVE = '>'
};

constexpr size_t kDoubleSize = 10;
// Day, month, year (2), hour, minute, second, millisecond (2).
constexpr size_t kDateTimeSize = 9;
// Records and texts are read in pieces, so a corrupt length costs no more memory than the
// input really holds.
constexpr size_t kChunk = 64 * 1024;

const char* const kEndOfInput = "End of stream error while reading!";

// A double in the ten bytes of the IEEE extended format, big-endian: sign and 15-bit
// exponent, then the 64-bit mantissa with its explicit integer bit. It holds every double
// exactly, and ten zero bytes read back as 0.0.
void encodeExtended(double value, wxUint8* out)
{
    // The sign bit is tested rather than "value < 0", so that -0.0 keeps its sign.
    wxUint16 signExp = std::signbit(value) ? 0x8000 : 0;
    wxUint64 mantissa = 0;
    if (std::isnan(value))
    {
        signExp |= 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    }
    else if (std::isinf(value))
    {
        signExp |= 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    }
    else if (value != 0.0)
    {
        int exponent = 0;
        // The fraction lies in [0.5, 1), so scaling it by 2^64 sets the top bit, the explicit
        // integer bit. For 1.0 the fraction is 0.5 and the exponent 1: the mantissa becomes
        // 0x8000000000000000 and the stored exponent 1 - 1 + 16383 = 16383.
        const double fraction = std::frexp(std::fabs(value), &exponent);
        mantissa = static_cast<wxUint64>(std::ldexp(fraction, 64));
        signExp |= static_cast<wxUint16>(exponent - 1 + 16383);
    }
    out[0] = static_cast<wxUint8>(signExp >> 8);
    out[1] = static_cast<wxUint8>(signExp);
    for (int i = 0; i < 8; ++i)
        out[2 + i] = static_cast<wxUint8>(mantissa >> (56 - 8 * i));
}

double decodeExtended(const wxUint8* in)
{
    const wxUint16 signExp = static_cast<wxUint16>((in[0] << 8) | in[1]);
    wxUint64 mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa = (mantissa << 8) | in[2 + i];
    const bool negative = (signExp & 0x8000) != 0;
    const int exponent = signExp & 0x7FFF;
    double value;
    // The shift drops the integer bit: an infinity has nothing left below it, a NaN does. For
    // ordinary numbers the mantissa is taken as a 64-bit integer, hence the extra 63 in the
    // exponent: 2^63 * 2^(16383 - 16383 - 63) gives 1.0 back.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    else if (exponent == 0 && mantissa == 0)
        value = 0.0;
    else
        value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    // Applied last, so that a zero and an infinity get their sign too.
    return negative ? -value : value;
}

std::vector<wxUint16> toUtf16(const wxString& text)
{
    std::vector<wxUint16> units;
    units.reserve(text.length());
    for (const wxUniChar c : text)
    {
        const wxUint32 cp = c.GetValue();
        // Code points above 0xFFFF take two units: U+1F600 leaves 0xF600 after the subtraction,
        // which splits into 0x3D and 0x200 and goes out as D83D DE00.
        if (cp > 0xFFFF)
        {
            units.push_back(static_cast<wxUint16>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<wxUint16>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<wxUint16>(cp));
        }
    }
    return units;
}

// Unpaired surrogates become U+FFFD.
wxString fromUtf16(const std::vector<wxUint16>& units)
{
    wxString text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        const wxUint16 u = units[i];
        // A high half counts only when a low half follows directly; the bound is checked before
        // the next unit is looked at.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            text += wxUniChar(0x10000 + ((wxUint32(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low half is used up as well.
            ++i;
        }
        else if (u >= 0xD800 && u < 0xE000)
        {
            text += wxUniChar(0xFFFD);
        }
        else
        {
            text += wxUniChar(u);
        }
    }
    return text;
}

// Checks the nine stored bytes before a wxDateTime is built from them. Months count from 0, and
// day 0 is refused, which is how the all-zero form of an unset time is recognised.
bool validDate(const wxUint8* b)
{
    const int day = b[0];
    const int month = b[1];
    const int year = (b[2] << 8) | b[3];
    // The month is tested first because GetNumberOfDays needs a real one.
    if (month > 11 || day < 1 || day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month), year))
        return false;
    const int ms = (b[7] << 8) | b[8];
    return b[4] < 24 && b[5] < 60 && b[6] < 60 && ms < 1000;
}
}

wxSerialize::wxSerialize(wxOutputStream& stream, wxUint32 version, const wxString& header)
    : m_writing(true), m_out(&stream)
{
    if (!stream.IsOk())
    {
        setError(ERR_OTHER, "Bad output stream");
        return;
    }
    // Set before the first write, because setError records a failure only while the code is still
    // ERR_NONE, and IsOk looks at the same code.
    m_opened = true;
    m_errorCode = ERR_NONE;
    // The header and version carry no tags; the reading constructor takes them in this same order.
    writeText(header);
    writeBE(version, 4);
    if (!IsOk())
    {
        setError(ERR_OTHER, "Cannot write version and/or header information to stream");
        return;
    }
    m_header = header;
    m_version = version;
    m_record.version = version;
    m_record.header = header;
}

wxSerialize::wxSerialize(wxInputStream& stream, wxUint32 version, const wxString& header)
    : m_writing(false), m_in(&stream)
{
    if (!stream.IsOk())
    {
        setError(ERR_OTHER, "Bad input stream");
        return;
    }
    m_opened = true;
    m_errorCode = ERR_NONE;
    wxString found;
    if (!readText(found) || !IsOk())
    {
        setError(ERR_OTHER, "No valid header found in stream but expected header '" + header + "'");
        return;
    }
    // An empty expected header accepts whatever the stream starts with.
    if (!header.empty() && header != found)
    {
        // The texts are the ones the format has always used, the missing quote included.
        setError(ERR_OTHER, "Wrong header in start of stream, expected header '" + header + " and got '" + found + "'");
        return;
    }
    m_header = header;
    wxUint64 streamVersion = 0;
    if (!readBE(streamVersion, 4) || !IsOk())
    {
        setError(ERR_OTHER, "No version information found in stream");
        return;
    }
    // Older streams are accepted, newer ones refused, and 0 accepts any version. A reader that
    // knows version 3 opens a version 2 stream, and m_version then says 2, so callers can tell
    // which fields to expect.
    if (version != 0 && streamVersion > version)
    {
        setError(ERR_OTHER, wxString::Format("Invalid version in stream, got v%u but expected v%u or higher", version,
                                             static_cast<wxUint32>(streamVersion)));
        return;
    }
    m_version = static_cast<wxUint32>(streamVersion);
    m_record.version = m_version;
    m_record.header = m_header;
}

// Joins the stream's own state with the recorded error. Many write helpers' results are dropped
// because a failing stream shows up here.
bool wxSerialize::IsOk() const
{
    const bool streamOk = m_writing ? m_out->IsOk() : m_in->IsOk();
    return streamOk && m_errorCode == ERR_NONE;
}

wxString wxSerialize::TagName(wxUint8 tag)
{
    switch (tag)
    {
    case TAG_BOOL:
        return "bool";
    case TAG_UINT8:
        return "8bits uint";
    case TAG_UINT16:
        return "16bits uint";
    case TAG_UINT32:
        return "32bits uint";
    case TAG_UINT64:
        return "64bits uint";
    case TAG_DOUBLE:
        return "double";
    case TAG_STRING:
        return "string";
    case TAG_RECORD:
        return "data record";
    default:
        break;
    }
    // Other tags in this range are shown as their character, so 0x69 gives "i"; a byte such as
    // 0x05 is shown as "0x05".
    if (tag >= 0x30 && tag <= 0x7F)
        return wxString(static_cast<char>(tag));
    return wxString::Format("0x%02X", tag);
}

void wxSerialize::setError(int code, const wxString& text)
{
    // The first error is the cause; what follows from it is neither stored nor logged.
    if (m_errorCode != ERR_NONE)
        return;
    // From here on canRead and canWrite refuse, so nothing more is transferred after an error.
    m_opened = false;
    m_errorCode = code;
    m_errorText = text;
    wxLogError("%s", text);
}

bool wxSerialize::canWrite()
{
    if (!m_writing)
    {
        // A call in the wrong direction counts as an error of its own and closes the object.
        setError(ERR_OTHER, "Cannot write while in read mode!");
        return false;
    }
    return m_opened && m_errorCode == ERR_NONE;
}

bool wxSerialize::canRead()
{
    if (m_writing)
    {
        setError(ERR_OTHER, "Cannot read while in write mode!");
        return false;
    }
    if (!m_opened || m_errorCode != ERR_NONE)
        return false;
    if (m_in->Eof())
    {
        // Running out of input has its own code, so a caller can tell it from damaged or
        // unexpected content.
        endOfInput();
        return false;
    }
    return true;
}

// Puts out the tag; the caller must add the payload straight after it, and only when this
// succeeded.
bool wxSerialize::beginWrite(wxUint8 tag)
{
    return canWrite() && writeBytes(&tag, 1);
}

// Takes the next tag and succeeds only if it is the wanted one, leaving the stream at the payload.
// Meeting an object marker is no error: with two values stored in an object, a third read finds
// the end marker, returns false and leaves its target as it was. That lets a caller set defaults
// for fields an older stream lacks.
bool wxSerialize::beginRead(wxUint8 tag)
{
    if (!canRead() || m_havePending)
        return false;
    wxUint8 found = 0;
    if (!readBytes(&found, 1))
    {
        endOfInput();
        return false;
    }
    if (found == TAG_ENTER || found == TAG_LEAVE)
    {
        // The marker is already consumed, so it is remembered here. Further reads fail quietly
        // until EnterObject or LeaveObject picks it up.
        m_havePending = true;
        m_pending = found;
        return false;
    }
    if (found != tag)
    {
        // A different value type is an error and is not skipped.
        setError(ERR_OTHER, "Expected chunk item of type '" + TagName(tag) + "' but got type '" + TagName(found) + "'");
        return false;
    }
    return true;
}

void wxSerialize::endOfInput()
{
    setError(ERR_END_OF_INPUT, kEndOfInput);
}

bool wxSerialize::writeBytes(const void* data, size_t size)
{
    // The data pointer may be null for an empty text or record, so the stream is not called with
    // it.
    if (size == 0)
        return m_out->IsOk();
    m_out->Write(data, size);
    return m_out->LastWrite() == size && m_out->IsOk();
}

// Writes the low "size" bytes, highest first, whatever the machine's byte order: 0x0102 in two
// bytes goes out as 01 02. The size must not exceed 8.
bool wxSerialize::writeBE(wxUint64 value, int size)
{
    wxUint8 bytes[8];
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<wxUint8>(value >> (8 * (size - 1 - i)));
    return writeBytes(bytes, static_cast<size_t>(size));
}

bool wxSerialize::writeText(const wxString& text)
{
    const std::vector<wxUint16> units = toUtf16(text);
    // The count is in UTF-16 units, not characters, so U+1F600 alone counts as 2.
    if (!writeBE(units.size(), 4))
        return false;
    std::vector<wxUint8> bytes;
    bytes.reserve(units.size() * 2);
    for (const wxUint16 u : units)
    {
        bytes.push_back(static_cast<wxUint8>(u >> 8));
        bytes.push_back(static_cast<wxUint8>(u));
    }
    return writeBytes(bytes.data(), bytes.size());
}

// Reports a short read by its result only; it is up to the callers to record the error through
// endOfInput.
bool wxSerialize::readBytes(void* data, size_t size)
{
    if (size == 0)
        return true;
    m_in->Read(data, size);
    return m_in->LastRead() == size;
}

bool wxSerialize::readBE(wxUint64& value, int size)
{
    wxUint8 bytes[8];
    // On a short read the target keeps its old value.
    if (!readBytes(bytes, static_cast<size_t>(size)))
        return false;
    value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return true;
}

bool wxSerialize::readText(wxString& text)
{
    wxUint64 count = 0;
    if (!readBE(count, 4))
        return false;
    std::vector<wxUint16> units;
    std::vector<wxUint8> bytes;
    while (count > 0)
    {
        // A piece is 65536 units, that is 128 KB of bytes.
        const size_t n = static_cast<size_t>(std::min<wxUint64>(count, kChunk));
        bytes.resize(n * 2);
        if (!readBytes(bytes.data(), bytes.size()))
            return false;
        for (size_t i = 0; i < n; ++i)
            units.push_back(static_cast<wxUint16>((bytes[2 * i] << 8) | bytes[2 * i + 1]));
        count -= n;
    }
    // Converted only once all pieces are in, so a surrogate pair split between two pieces is still
    // joined.
    text = fromUtf16(units);
    return true;
}

// Reads the size byte of an int or int pair and then count values of that size.
bool wxSerialize::readSized(int count, int* values)
{
    wxUint8 size = 0;
    if (!readBytes(&size, 1))
    {
        endOfInput();
        return false;
    }
    // Must come before readBE, whose buffer holds eight bytes.
    if (size != 1 && size != 2 && size != 4 && size != 8)
    {
        setError(ERR_OTHER, "Cannot read back 'int' value because it's of unknown size (need 1, 2, 4 or 8)");
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        // A single byte FF reads as 255, while four bytes FF read as -1.
        wxUint64 raw = 0;
        if (!readBE(raw, size))
        {
            endOfInput();
            return false;
        }
        // Sizes 1 and 2 are unsigned; 4 and 8 keep their low 32 bits, two's complement.
        values[i] = size <= 2 ? static_cast<int>(raw) : static_cast<int>(static_cast<wxInt32>(static_cast<wxUint32>(raw)));
    }
    return true;
}

// Reads and discards instead of seeking, which also works on streams that cannot seek and notices
// input that ends too soon.
bool wxSerialize::skipBytes(wxUint64 size)
{
    wxUint8 scratch[4096];
    while (size > 0)
    {
        const size_t n = static_cast<size_t>(std::min<wxUint64>(size, sizeof scratch));
        if (!readBytes(scratch, n))
            return false;
        size -= n;
    }
    return true;
}

// Steps over one item whose tag has already been read. The lengths here must match what the write
// methods put out, or everything behind the item is misread.
bool wxSerialize::skipPayload(wxUint8 tag)
{
    bool ok = true;
    switch (tag)
    {
    case TAG_BOOL:
    case TAG_UINT8:
        ok = skipBytes(1);
        break;
    case TAG_UINT16:
        ok = skipBytes(2);
        break;
    case TAG_UINT32:
        ok = skipBytes(4);
        break;
    case TAG_UINT64:
        ok = skipBytes(8);
        break;
    case TAG_INT:
    case TAG_INTINT:
    {
        int values[2];
        // Returns directly, as readSized has already recorded its own error.
        return readSized(tag == TAG_INT ? 1 : 2, values);
    }
    case TAG_DOUBLE:
        ok = skipBytes(kDoubleSize);
        break;
    case TAG_STRING:
    {
        wxString ignored;
        ok = readText(ignored);
        break;
    }
    case TAG_ARRSTRING:
    {
        wxUint64 count = 0;
        ok = readBE(count, 4);
        for (wxUint64 i = 0; ok && i < count; ++i)
        {
            wxString text;
            ok = readText(text);
        }
        break;
    }
    case TAG_DATETIME:
        ok = skipBytes(kDateTimeSize);
        break;
    case TAG_RECORD:
    {
        wxUint64 length = 0;
        // The stored length is enough to pass a record of any size without holding it in memory.
        ok = readBE(length, 4) && skipBytes(length);
        break;
    }
    // Markers have no payload; EnterObject and LeaveObject deal with them themselves.
    case TAG_ENTER:
    case TAG_LEAVE:
        break;
    default:
        // Without a known length there is no way to find the next item, so reading ends here.
        setError(ERR_OTHER, "Unknown '" + TagName(tag) + "' header in stream");
        return false;
    }
    if (!ok)
        endOfInput();
    return ok;
}

// Writing.

wxSerialize& wxSerialize::operator<<(wxUint8 value)
{
    // The operators drop the result to allow chaining; a failure shows in IsOk after the chain.
    WriteUint8(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(wxUint16 value)
{
    WriteUint16(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(wxUint32 value)
{
    WriteUint32(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(wxUint64 value)
{
    WriteUint64(value);
    return *this;
}

// Uses the tag for int, not the one for 32-bit unsigned values, so it has to be read back into an
// int.
wxSerialize& wxSerialize::operator<<(int value)
{
    WriteInt(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxString& value)
{
    WriteString(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxArrayString& value)
{
    WriteArrayString(value);
    return *this;
}

// Without this overload a literal would choose the bool one, since a pointer converts to bool
// ahead of any conversion to wxString. Null is written as an empty text.
wxSerialize& wxSerialize::operator<<(const char* value)
{
    WriteString(wxString(value ? value : ""));
    return *this;
}

wxSerialize& wxSerialize::operator<<(bool value)
{
    WriteBool(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(double value)
{
    WriteDouble(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxDateTime& value)
{
    WriteDateTime(value);
    return *this;
}

bool wxSerialize::WriteUint8(wxUint8 value)
{
    // When the tag is refused or fails, no payload follows; the result then comes from IsOk, which
    // also reports earlier errors.
    if (beginWrite(TAG_UINT8))
        writeBE(value, 1);
    return IsOk();
}

bool wxSerialize::WriteUint16(wxUint16 value)
{
    if (beginWrite(TAG_UINT16))
        writeBE(value, 2);
    return IsOk();
}

bool wxSerialize::WriteUint32(wxUint32 value)
{
    if (beginWrite(TAG_UINT32))
        writeBE(value, 4);
    return IsOk();
}

bool wxSerialize::WriteUint64(wxUint64 value)
{
    if (beginWrite(TAG_UINT64))
        writeBE(value, 8);
    return IsOk();
}

bool wxSerialize::WriteInt(int value)
{
    // The size byte is 4 whatever the value: -1 goes out as the tag, 04 and four bytes FF. The
    // reader also takes the other sizes.
    if (beginWrite(TAG_INT) && writeBE(4, 1))
        writeBE(static_cast<wxUint32>(value), 4);
    return IsOk();
}

bool wxSerialize::WriteIntInt(int first, int second)
{
    // One size byte serves both values: the pair 1, 2 is the tag, 04, 00 00 00 01, 00 00 00 02.
    if (beginWrite(TAG_INTINT) && writeBE(4, 1) && writeBE(static_cast<wxUint32>(first), 4))
        writeBE(static_cast<wxUint32>(second), 4);
    return IsOk();
}

bool wxSerialize::WriteString(const wxString& value)
{
    if (beginWrite(TAG_STRING))
        writeText(value);
    return IsOk();
}

bool wxSerialize::WriteArrayString(const wxArrayString& value)
{
    // The texts follow the count without tags of their own, which is why they are written by
    // writeText and not WriteString.
    if (beginWrite(TAG_ARRSTRING) && writeBE(value.GetCount(), 4))
    {
        for (size_t i = 0; i < value.GetCount() && IsOk(); ++i)
            writeText(value[i]);
    }
    return IsOk();
}

bool wxSerialize::WriteBool(bool value)
{
    if (beginWrite(TAG_BOOL))
        writeBE(value ? 1 : 0, 1);
    return IsOk();
}

bool wxSerialize::WriteDouble(double value)
{
    if (beginWrite(TAG_DOUBLE))
    {
        wxUint8 bytes[kDoubleSize];
        encodeExtended(value, bytes);
        writeBytes(bytes, sizeof bytes);
    }
    return IsOk();
}

bool wxSerialize::WriteDateTime(const wxDateTime& value)
{
    if (beginWrite(TAG_DATETIME))
    {
        // An unset time goes out as zeros, which read back as unset.
        wxUint8 bytes[kDateTimeSize] = {};
        if (value.IsValid())
        {
            // These are local clock fields and no time zone is stored, so a reader in another zone
            // gets the same clock reading, not the same instant.
            const wxDateTime::Tm tm = value.GetTm();
            bytes[0] = static_cast<wxUint8>(tm.mday);
            // Counted from 0, as wxDateTime does: January is 0.
            bytes[1] = static_cast<wxUint8>(tm.mon);
            // The high byte goes first: 2024 is stored as 07 E8, read back as 7 * 256 + 232.
            bytes[2] = static_cast<wxUint8>(tm.year >> 8);
            bytes[3] = static_cast<wxUint8>(tm.year);
            bytes[4] = static_cast<wxUint8>(tm.hour);
            bytes[5] = static_cast<wxUint8>(tm.min);
            bytes[6] = static_cast<wxUint8>(tm.sec);
            bytes[7] = static_cast<wxUint8>(tm.msec >> 8);
            bytes[8] = static_cast<wxUint8>(tm.msec);
        }
        writeBytes(bytes, sizeof bytes);
    }
    return IsOk();
}

// Gives no result, so the caller has to ask IsOk. A zero length writes the tag and the count
// alone, and the data pointer is not used.
void wxSerialize::WriteRecord(const void* data, wxUint32 length)
{
    if (beginWrite(TAG_RECORD) && writeBE(length, 4))
        writeBytes(data, length);
}

// Reading.

wxSerialize& wxSerialize::operator>>(wxUint8& value)
{
    // When the item is missing or wrong the variable keeps its value; the chained form does not
    // tell which reads succeeded.
    ReadUint8(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxUint16& value)
{
    ReadUint16(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxUint32& value)
{
    ReadUint32(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxUint64& value)
{
    ReadUint64(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(int& value)
{
    ReadInt(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxString& value)
{
    ReadString(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxArrayString& value)
{
    ReadArrayString(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(bool& value)
{
    ReadBool(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(double& value)
{
    ReadDouble(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxDateTime& value)
{
    ReadDateTime(value);
    return *this;
}

// Shared by the fixed-width reads; the size has to agree with the matching write method.
bool wxSerialize::readNumber(wxUint8 tag, int size, wxUint64& raw)
{
    if (!beginRead(tag))
        return false;
    if (!readBE(raw, size))
    {
        endOfInput();
        return false;
    }
    return IsOk();
}

bool wxSerialize::ReadUint8(wxUint8& value)
{
    wxUint64 raw = 0;
    if (!readNumber(TAG_UINT8, 1, raw))
        return false;
    value = static_cast<wxUint8>(raw);
    return true;
}

bool wxSerialize::ReadUint16(wxUint16& value)
{
    wxUint64 raw = 0;
    if (!readNumber(TAG_UINT16, 2, raw))
        return false;
    value = static_cast<wxUint16>(raw);
    return true;
}

bool wxSerialize::ReadUint32(wxUint32& value)
{
    wxUint64 raw = 0;
    if (!readNumber(TAG_UINT32, 4, raw))
        return false;
    value = static_cast<wxUint32>(raw);
    return true;
}

bool wxSerialize::ReadUint64(wxUint64& value)
{
    wxUint64 raw = 0;
    if (!readNumber(TAG_UINT64, 8, raw))
        return false;
    value = raw;
    return true;
}

bool wxSerialize::ReadBool(bool& value)
{
    wxUint64 raw = 0;
    if (!readNumber(TAG_BOOL, 1, raw))
        return false;
    // Any byte other than 0 counts as true.
    value = raw != 0;
    return true;
}

bool wxSerialize::ReadInt(int& value)
{
    // Read into a local first, so the caller's value changes only after a complete read.
    int values[1];
    if (!beginRead(TAG_INT) || !readSized(1, values) || !IsOk())
        return false;
    value = values[0];
    return true;
}

bool wxSerialize::ReadIntInt(int& first, int& second)
{
    int values[2];
    if (!beginRead(TAG_INTINT) || !readSized(2, values) || !IsOk())
        return false;
    first = values[0];
    second = values[1];
    return true;
}

bool wxSerialize::ReadString(wxString& value)
{
    // A false result here may just mean the object has no more items; IsOk then still holds.
    if (!beginRead(TAG_STRING))
        return false;
    wxString text;
    if (!readText(text))
    {
        endOfInput();
        return false;
    }
    value = text;
    return IsOk();
}

bool wxSerialize::ReadArrayString(wxArrayString& value)
{
    if (!beginRead(TAG_ARRSTRING))
        return false;
    wxUint64 count = 0;
    // No space is reserved from the count, since a corrupt one could ask for billions of entries;
    // the loop ends at the first short read instead.
    wxArrayString texts;
    bool ok = readBE(count, 4);
    for (wxUint64 i = 0; ok && i < count; ++i)
    {
        wxString text;
        ok = readText(text);
        if (ok)
            texts.Add(text);
    }
    if (!ok)
    {
        endOfInput();
        return false;
    }
    // A list that breaks off half-way is dropped whole and the caller's array stays as it was.
    value = texts;
    return IsOk();
}

bool wxSerialize::ReadDouble(double& value)
{
    wxUint8 bytes[kDoubleSize];
    if (!beginRead(TAG_DOUBLE))
        return false;
    if (!readBytes(bytes, sizeof bytes))
    {
        endOfInput();
        return false;
    }
    value = decodeExtended(bytes);
    return IsOk();
}

bool wxSerialize::ReadDateTime(wxDateTime& value)
{
    wxUint8 b[kDateTimeSize];
    // A missing item leaves the caller's time alone, whereas a stored unset time replaces it with
    // an invalid one.
    if (!beginRead(TAG_DATETIME))
        return false;
    if (!readBytes(b, sizeof b))
    {
        endOfInput();
        return false;
    }
    // Fields out of range (zeros for an unset time) give an unset time.
    if (!validDate(b))
        value = wxInvalidDateTime;
    else
        value = wxDateTime(b[0], static_cast<wxDateTime::Month>(b[1]), (b[2] << 8) | b[3], b[4], b[5], b[6],
                           static_cast<wxDateTime::wxDateTime_t>((b[7] << 8) | b[8]));
    return IsOk();
}

bool wxSerialize::ReadRecord(wxMemoryBuffer& value)
{
    if (!beginRead(TAG_RECORD))
        return false;
    wxUint64 length = 0;
    if (!readBE(length, 4))
    {
        endOfInput();
        return false;
    }
    std::vector<wxUint8> data;
    while (data.size() < length)
    {
        // A record of 150000 bytes is read as 65536, 65536 and 18928.
        const size_t n = static_cast<size_t>(std::min<wxUint64>(length - data.size(), kChunk));
        const size_t at = data.size();
        try
        {
            data.resize(at + n);
        }
        catch (const std::bad_alloc&)
        {
            // Reported like any other error, so the exception does not reach the caller.
            setError(ERR_OTHER, wxString::Format("Memory allocation error. Cannot allocate %llu bytes",
                                                 static_cast<unsigned long long>(length)));
            return false;
        }
        if (!readBytes(data.data() + at, n))
        {
            endOfInput();
            return false;
        }
    }
    // Drops the buffer's old content, as AppendData would add to it; a record of length 0 leaves
    // it empty.
    value.SetDataLen(0);
    // An empty vector has no data pointer to copy from.
    if (!data.empty())
        value.AppendData(data.data(), data.size());
    return IsOk();
}

// Objects.

bool wxSerialize::EnterObject()
{
    if (m_writing)
    {
        if (IsOk() && canWrite())
        {
            // Counts open objects so that LeaveObject can detect a call too many.
            ++m_level;
            const wxUint8 marker = TAG_ENTER;
            writeBytes(&marker, 1);
        }
        return IsOk();
    }
    if (!IsOk() || !canRead())
        return IsOk();
    ++m_level;
    // An earlier read may have run into this object's start marker and consumed it; the stream
    // then already stands at the first item inside.
    if (m_havePending && m_pending == TAG_ENTER)
    {
        m_havePending = false;
        return IsOk();
    }
    // Passes over items the caller did not read until the start marker appears.
    while (IsOk())
    {
        wxUint8 byte = 0;
        if (!readBytes(&byte, 1))
        {
            endOfInput();
            break;
        }
        if (byte == TAG_ENTER)
            break;
        // Tells the caller that the stream held something that was not read, as a newer writer may
        // leave behind.
        m_record.skipped = true;
        if (byte == TAG_LEAVE)
        {
            // The enclosing object ended before another began, so writer and reader disagree about
            // the structure.
            setError(ERR_OTHER, "Sync Error: Illegal LeaveObject() header encountered, expected EnterObject()");
            break;
        }
        skipPayload(byte);
    }
    return IsOk();
}

bool wxSerialize::LeaveObject()
{
    if (m_writing)
    {
        if (IsOk() && canWrite())
        {
            // The marker goes out only if an object was open, which keeps the markers in the
            // stream paired.
            if (--m_level >= 0)
            {
                const wxUint8 marker = TAG_LEAVE;
                writeBytes(&marker, 1);
            }
            else
            {
                setError(ERR_OTHER, "Sync Error: Level dropped below 0, too much LeaveObject() calls ?");
            }
        }
        return IsOk();
    }
    if (!IsOk() || !canRead())
        return IsOk();
    if (--m_level < 0)
    {
        setError(ERR_OTHER, "Sync Error: Level dropped below 0, too much LeaveObject() calls ?");
        return false;
    }
    // Number of end markers still needed to get out of the current object, nested ones included.
    int depth = 1;
    if (m_havePending)
    {
        m_havePending = false;
        // A read that went past the last item has already taken this object's end marker.
        if (m_pending == TAG_LEAVE)
            return IsOk();
        // The pending marker opened a nested object that was not entered, so its end and this
        // object's end are both still to come.
        depth = 2;
    }
    bool first = true;
    while (IsOk() && depth > 0)
    {
        wxUint8 byte = 0;
        if (!readBytes(&byte, 1))
        {
            endOfInput();
            break;
        }
        // The first byte may be the end marker itself, with nothing skipped, so the flag waits for
        // a second one. If an int is left over, the first turn passes it and the second sets the
        // flag and reads the end marker.
        if (!first)
            m_record.skipped = true;
        first = false;
        // Also accepts the markers, which only change the depth below; an unknown tag or the end
        // of input stops the loop with the error set.
        if (!skipPayload(byte))
            break;
        if (byte == TAG_ENTER)
            ++depth;
        else if (byte == TAG_LEAVE)
            --depth;
    }
    return IsOk();
}
