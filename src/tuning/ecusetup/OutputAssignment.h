#pragma once

#include "foundation/config/OutputType.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <vector>

// The rules behind the output-channel assignment panel, apart from any window: how an output
// code is labelled, which outputs the other settings of the configuration keep for
// themselves, and which rows hold an output that is taken twice. An output code is the type
// in bits 0-3 (15: no output), the channel in bits 4-6 and the inverted polarity in bit 7.
class OutputAssignment
{
public:
    static constexpr int kDisabledCode = 255;
    static constexpr int kInvalidCode = -1;
    static constexpr int kConflictCode = -2;

    // The same output with or without its inverted bit.
    static int plain(int code) { return code >= 128 ? code - 128 : code; }
    static int typeOf(int code) { return code & 0x0F; }
    static int channelOf(int code) { return (code >> 4) & 0x07; }

    // "<title> <channel> (<current>A) <type>, EC<connector> pin <pin>"; injector groups end
    // ", InjGroup" since their pins follow the configuration.
    static wxString label(int code, const OutputType& record);

    struct Labels
    {
        // "Disabled", the outputs in table order, "INVALID", "CONFLICT".
        wxArrayString list;
        std::map<wxString, int> labelToCode;
        std::map<int, wxString> codeToLabel;

        // Empty for a code that has no label.
        wxString labelOf(int code) const;
        // False for a text that is no label.
        bool codeOf(const wxString& text, int& code) const;
    };
    // Null when the database has no type for the code.
    using TypeLookup = std::function<const OutputType*(int code)>;
    static Labels buildLabels(const std::vector<int>& codes, const TypeLookup& types);

    // The pins of the set bits, bit 7 first, each followed by "|"; bitPins holds the pin of
    // each bit in bit order (a missing bit has no pin).
    static wxString injectorPins(const wxArrayString& bitPins, int bits);

    // Whether the configuration has the symbol; its value's low byte when it has.
    using ValueLookup = std::function<bool(const wxString& name, int& value)>;
    // The output of a coil driver of the ignition map; false when the map has none.
    using IgnitionLookup = std::function<bool(bool dual, unsigned char h2x, int& type, int& channel)>;
    using LogLine = std::function<void(const wxString& line)>;

    struct Row
    {
        wxString name;
        int code = kDisabledCode;
    };
    struct RowState
    {
        // The labels the row may still take, markers included.
        wxArrayString choices;
        bool conflict = false;
    };
    // Rows of the idle solenoid and the two camshaft valves, -1 for none: their own reserved
    // outputs are theirs to take.
    struct SpecialRows
    {
        int iacSol = -1;
        int vvti = -1;
        int camshaftEx = -1;
    };
    static std::vector<RowState> validate(const std::vector<Row>& rows, const Labels& labels,
                                          const SpecialRows& special, const ValueLookup& value,
                                          const IgnitionLookup& ignition, const LogLine& log);

    enum Mark
    {
        MARK_NONE,
        MARK_INVALID,
        MARK_CONFLICT
    };
    // What the row's list shows for its code: "Disabled" for any code of type 15, else the
    // code's label when the row may take it, else the marker the row's state calls for.
    static wxString shown(int code, const Labels& labels, const RowState& state, Mark& mark);
};
