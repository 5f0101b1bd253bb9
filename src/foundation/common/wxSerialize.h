#pragma once

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/datetime.h>
#include <wx/defs.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <type_traits>
#include <utility>
#include <vector>

// Values with integer members x and y, such as wxPoint and wxSize.
template <class Pair, class = void>
struct wxSerializeIntPair : std::false_type
{
};
template <class Pair>
struct wxSerializeIntPair<Pair, std::void_t<decltype(std::declval<Pair&>().x), decltype(std::declval<Pair&>().y)>>
    : std::bool_constant<std::is_integral_v<std::remove_reference_t<decltype(std::declval<Pair&>().x)>> &&
                         std::is_integral_v<std::remove_reference_t<decltype(std::declval<Pair&>().y)>>>
{
};

// A typed, versioned stream over a wx byte stream. Every value goes out behind a one-byte tag
// so a reader can check what it reads; objects are bracketed by markers so that older and
// newer readers can step over what they do not know or stop at an object's end. The first
// error latches: it is logged once and turns every later operation into a failing no-op.
// The byte stream is not owned. One thread at a time.
class wxSerialize
{
public:
    enum ErrorCode
    {
        ERR_NONE = 0,
        ERR_END_OF_INPUT = -1,
        ERR_OTHER = -2
    };

    // What the owner learns about the stream it read or wrote.
    struct StreamRecord
    {
        wxUint32 version = 0;
        wxString header;
        // Set when EnterObject or LeaveObject had to step over unread items.
        bool skipped = false;
    };

    // Writes the header and the version at once.
    wxSerialize(wxOutputStream& stream, wxUint32 version, const wxString& header);
    // Reads and checks them at once. Version 0 accepts any stream version, another one that
    // version and older; an empty header accepts any header.
    wxSerialize(wxInputStream& stream, wxUint32 version, const wxString& header);
    wxSerialize(const wxSerialize&) = delete;
    wxSerialize& operator=(const wxSerialize&) = delete;
    // Writes nothing: the closing markers are the caller's.
    virtual ~wxSerialize() = default;

    virtual wxSerialize& operator<<(wxUint8 value);
    virtual wxSerialize& operator<<(wxUint16 value);
    virtual wxSerialize& operator<<(wxUint32 value);
    virtual wxSerialize& operator<<(wxUint64 value);
    virtual wxSerialize& operator<<(int value);
    virtual wxSerialize& operator<<(const wxString& value);
    virtual wxSerialize& operator<<(const wxArrayString& value);
    virtual wxSerialize& operator<<(const char* value);
    virtual wxSerialize& operator<<(bool value);
    virtual wxSerialize& operator<<(double value);
    virtual wxSerialize& operator<<(const wxDateTime& value);
    // Any value with integer members x and y (wxPoint, wxSize) goes out as an integer pair.
    template <class Pair, class = std::enable_if_t<wxSerializeIntPair<Pair>::value>>
    wxSerialize& operator<<(const Pair& value)
    {
        WriteIntInt(static_cast<int>(value.x), static_cast<int>(value.y));
        return *this;
    }

    virtual wxSerialize& operator>>(wxUint8& value);
    virtual wxSerialize& operator>>(wxUint16& value);
    virtual wxSerialize& operator>>(wxUint32& value);
    virtual wxSerialize& operator>>(wxUint64& value);
    virtual wxSerialize& operator>>(int& value);
    virtual wxSerialize& operator>>(wxString& value);
    virtual wxSerialize& operator>>(wxArrayString& value);
    virtual wxSerialize& operator>>(bool& value);
    virtual wxSerialize& operator>>(double& value);
    virtual wxSerialize& operator>>(wxDateTime& value);
    template <class Pair, class = std::enable_if_t<wxSerializeIntPair<Pair>::value>>
    wxSerialize& operator>>(Pair& value)
    {
        int first = 0;
        int second = 0;
        if (ReadIntInt(first, second))
        {
            value.x = static_cast<decltype(value.x)>(first);
            value.y = static_cast<decltype(value.y)>(second);
        }
        return *this;
    }

    // The writes return whether the stream is still usable; the reads store the value only
    // when they succeed.
    bool WriteUint8(wxUint8 value);
    bool WriteUint16(wxUint16 value);
    bool WriteUint32(wxUint32 value);
    bool WriteUint64(wxUint64 value);
    bool WriteInt(int value);
    bool WriteIntInt(int first, int second);
    bool WriteString(const wxString& value);
    bool WriteArrayString(const wxArrayString& value);
    bool WriteBool(bool value);
    bool WriteDouble(double value);
    bool WriteDateTime(const wxDateTime& value);
    void WriteRecord(const void* data, wxUint32 length);

    bool ReadUint8(wxUint8& value);
    bool ReadUint16(wxUint16& value);
    bool ReadUint32(wxUint32& value);
    bool ReadUint64(wxUint64& value);
    bool ReadInt(int& value);
    bool ReadIntInt(int& first, int& second);
    bool ReadString(wxString& value);
    bool ReadArrayString(wxArrayString& value);
    bool ReadBool(bool& value);
    bool ReadDouble(double& value);
    bool ReadDateTime(wxDateTime& value);
    bool ReadRecord(wxMemoryBuffer& value);

    bool EnterObject();
    bool LeaveObject();

    bool IsOk() const;
    bool IsWriting() const { return m_writing; }
    int GetErrorCode() const { return m_errorCode; }
    const wxString& GetErrorText() const { return m_errorText; }
    wxUint32 GetVersion() const { return m_version; }
    const wxString& GetHeader() const { return m_header; }
    const StreamRecord& GetStreamRecord() const { return m_record; }

    // The name of a tag byte as error texts show it.
    static wxString TagName(wxUint8 tag);

private:
    void setError(int code, const wxString& text);
    bool canWrite();
    bool canRead();
    bool beginWrite(wxUint8 tag);
    bool beginRead(wxUint8 tag);
    void endOfInput();

    bool writeBytes(const void* data, size_t size);
    bool writeBE(wxUint64 value, int size);
    bool writeText(const wxString& text);
    bool readBytes(void* data, size_t size);
    bool readBE(wxUint64& value, int size);
    bool readText(wxString& text);
    bool readSized(int count, int* values);
    bool readNumber(wxUint8 tag, int size, wxUint64& raw);
    bool skipBytes(wxUint64 size);
    bool skipPayload(wxUint8 tag);

    bool m_writing;
    wxOutputStream* m_out = nullptr;
    wxInputStream* m_in = nullptr;
    wxString m_header;
    wxUint32 m_version = 0;
    bool m_opened = false;
    int m_errorCode = ERR_NONE;
    wxString m_errorText;
    int m_level = 0;
    bool m_havePending = false;
    wxUint8 m_pending = 0;
    StreamRecord m_record;
};
