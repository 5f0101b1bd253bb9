#pragma once

#include <wx/object.h>
#include <wx/string.h>

// One output of the ECU as the output-channel database describes it, looked up by its output
// code: bits 0-3 the type, bits 4-7 the channel.
class OutputType : public wxObject
{
public:
    // The type id of a code that drives no output.
    static const int kDisabledType = 15;
    // Status texts of the output-assignment views.
    static const char* const kInvalidText;
    static const char* const kDisabledText;
    static const char* const kConflictText;

    OutputType() = default;
    OutputType(const OutputType& other);
    OutputType& operator=(const OutputType& other) = default;
    ~OutputType() override = default;

    // What a disabled code stands for; needs no database.
    static OutputType disabled(int code);

    int code = 0;
    // Empty when the type has no such channel.
    wxString pin;
    wxString current;
    int connector_type = 0;
    wxString name;
    wxString title;
    wxString type;
};
