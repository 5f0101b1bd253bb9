/*
 * Turns output codes into the texts the panel shows and judges a table of rows against the
 * settings and against one another. buildLabels makes the map between codes and texts, and that
 * Labels object then goes into validate and shown. validate first collects the outputs the
 * settings keep, then marks conflicts and takes used texts off the rows' lists; shown looks at the
 * list before the conflict flag. Outputs are taken away by their text, so a code without a label
 * can be marked but leaves the lists as they are.
 */
#include "tuning/ecusetup/OutputAssignment.h"

#include <set>

namespace
{
void removeChoice(wxArrayString& choices, const wxString& text)
{
    // "Disabled" stays on offer whatever a rule names.
    if (text.empty() || text == OutputType::kDisabledText)
        return;
    const int at = choices.Index(text);
    if (at != wxNOT_FOUND)
        choices.RemoveAt(size_t(at));
}

// A pair of outputs that a setting keeps for itself; -1 where none.
struct Pair
{
    int first = -1;
    int second = -1;
};

// The valve's output and its partner on the next channel, both without the inverted bit. Type 2 on
// channel 3 gives 50 and 66; on channel 9 the sums 146 and 162 fold to 18 and 34. If either symbol
// is missing, the pair stays empty and reserves nothing.
Pair camshaftPair(const OutputAssignment::ValueLookup& value, const wxString& namesSymbol,
                  const wxString& bitsSymbol)
{
    Pair pair;
    int type = 0;
    int channel = 0;
    if (!value(namesSymbol, type) || !value(bitsSymbol, channel))
        return pair;
    pair.first = type + 16 * channel;
    // Channel 7 is the last one, and 15 is the same with bit 7 set. Adding 16 to type 2 on channel
    // 7 would give 130, which folds to 2, the output of channel 0.
    if (channel != 7 && channel != 15)
        pair.second = pair.first + 16;
    for (int* code : {&pair.first, &pair.second})
        if (*code > 127)
            *code -= 128;
    return pair;
}

Pair dualSolenoidPair(const OutputAssignment::ValueLookup& value, const OutputAssignment::LogLine& log)
{
    Pair solenoid;
    int dualSolenoid = 0;
    if (value("iac_dualsol", dualSolenoid) && dualSolenoid == 1)
    {
        int type = 0;
        int channel = 0;
        // Names 15: the solenoid has no output of its own to keep.
        if (!value("iac_sol_channel_names", type))
            log("Warning: iac_sol_channel_names symbol not found!");
        else if (type != 15 && !value("iac_sol_channel_bits_dual", channel))
            log("Warning: iac_sol_channel_bits_dual symbol not found");
        else if (type == 15)
            solenoid = Pair();
        else if (channel <= 6)
        {
            // The two outputs are neighbours, the second with bit 7 set: type 1 on channel 2 gives
            // 33 and 177, and checkReserved folds 177 to 49, channel 3.
            solenoid.first = type + 16 * channel;
            solenoid.second = solenoid.first + 144;
        }
        else
        {
            solenoid.first = type + 16 * channel + 16;
            solenoid.second = type + 16 * channel - 96;
        }
    }
    return solenoid;
}

// Reads one index per coil and packs the output the ignition lookup gives for it into a code. With
// ignchmax 3 the names are h20 to h23, or h2d0 to h2d3 for dual coils. Without ignchmax or
// ign_out_dual the result is empty and dualCoils stays as the caller set it.
std::vector<int> ignitionCoils(const OutputAssignment::ValueLookup& value,
                               const OutputAssignment::IgnitionLookup& ignition, const OutputAssignment::LogLine& log,
                               bool& dualCoils)
{
    std::vector<int> coils;
    int lastCoil = 0;
    int dualFlag = 0;
    if (!value("ignchmax", lastCoil))
        log("Warning: ignchmax symbol not found, the ignition outputs are not checked");
    else if (!value("ign_out_dual", dualFlag))
        log("Warning: ign_out_dual symbol not found, the ignition outputs are not checked");
    else
    {
        dualCoils = dualFlag != 0;
        for (int k = 0; k <= lastCoil; ++k)
        {
            const wxString name = wxString::Format(dualCoils ? "h2d%d" : "h2%d", k);
            int index = 0;
            if (!value(name, index))
            {
                log("Warning: " + name + " symbol not found, its ignition output is not checked");
                continue;
            }
            int type = 0;
            int channel = 0;
            if (ignition(dualCoils, static_cast<unsigned char>(index), type, channel))
                coils.push_back(type + 16 * channel);
        }
    }
    return coils;
}

// The outputs the settings keep for themselves, read once for every row.
struct Reserved
{
    std::set<int> stepper;
    Pair intake;
    Pair exhaust;
    Pair solenoid;
    bool hasAlternate = false;
    int alternate = -1;
    bool dualCoils = false;
    std::vector<int> coils;
};

Reserved reservedBySettings(const OutputAssignment::ValueLookup& value,
                            const OutputAssignment::IgnitionLookup& ignition, const OutputAssignment::LogLine& log)
{
    Reserved reserved;
    // The idle stepper's phases.
    int iacType = 0;
    if (value("iac_type", iacType) && iacType == 3)
        for (int s = 1; s <= 4; ++s)
        {
            // The low hex digit of 54 is 6, so the type stays 6 and the step moves the channel:
            // step 2 gives 86, type 6 on channel 5.
            int step = 0;
            if (value(wxString::Format("iac_step_seq_%d", s), step))
                reserved.stepper.insert((16 * step + 54) & 255);
        }

    // The camshaft valves, when the camshaft drives its own outputs.
    int camshaftType = 0;
    if (value("camshaft_out_type", camshaftType) && camshaftType == 1)
    {
        reserved.intake = camshaftPair(value, "vvti_channel_names", "vvti_channel_bits");
        reserved.exhaust = camshaftPair(value, "camshaft_ex_channel_names", "camshaft_ex_channel_bits");
    }

    // The second output of a dual idle solenoid.
    reserved.solenoid = dualSolenoidPair(value, log);
    reserved.hasAlternate = value("alternateCyl", reserved.alternate);

    // The coil drivers of the ignition table; without the symbols that describe it the
    // check cannot be made.
    reserved.coils = ignitionCoils(value, ignition, log, reserved.dualCoils);
    return reserved;
}

// Marks a row whose code the settings keep and takes the kept outputs off its list.
void checkReserved(const Reserved& reserved, int row, int code, const OutputAssignment::Labels& labels,
                   const OutputAssignment::SpecialRows& special, OutputAssignment::RowState& state)
{
    // The flag is raised but not lowered, so one match is enough. The label leaves the list even
    // when the row does not hold the output, which keeps the user from choosing it.
    const auto take = [&](int kept, bool taken) {
        if (taken)
            state.conflict = true;
        removeChoice(state.choices, labels.labelOf(kept));
    };
    for (int kept : reserved.stepper)
        take(kept, OutputAssignment::plain(code) == kept);
    // The valve's own row is skipped, or its output would conflict with itself. An ownRow of -1
    // matches no row, so the pair then counts against the whole table.
    const auto camshaft = [&](const Pair& pair, int ownRow) {
        if ((pair.first < 0 && pair.second < 0) || row == ownRow)
            return;
        for (int kept : {pair.first, pair.second})
            if (kept >= 0)
                take(kept, code == kept);
    };
    camshaft(reserved.intake, special.vvti);
    camshaft(reserved.exhaust, special.camshaftEx);
    if (reserved.solenoid.first != -1 && reserved.solenoid.second != -1 && row != special.iacSol)
        for (int kept : {reserved.solenoid.first, reserved.solenoid.second})
        {
            const int folded = kept > 127 ? kept - 128 : kept;
            take(folded, code == folded);
        }
    if (reserved.hasAlternate)
        for (int k = 0; k <= reserved.alternate; ++k)
        {
            // The injector-group output of channel k, written as its hex digits.
            unsigned long group = 0;
            // A k of 3 makes the text "30", read as 48: type 0 on channel 3. A row with 48 or its
            // inverted form 176 is then in conflict.
            wxString::Format("%d0", k).ToULong(&group, 16);
            const int groupCode = int(group);
            take(OutputAssignment::plain(groupCode), code == groupCode || code == (groupCode ^ 0x80));
        }
    for (int coil : reserved.coils)
    {
        if (!reserved.dualCoils)
        {
            take(OutputAssignment::plain(coil), OutputAssignment::plain(code) == coil);
            continue;
        }
        // A dual coil keeps the channel below it as well. For a coil of 37 the kept outputs are 21
        // and 37, and a row conflicts with 21, 149, 37 or 165.
        const int other = code ^ 0x80;
        for (int kept : {coil - 16, coil})
            take(OutputAssignment::plain(kept), code == kept || other == kept);
    }
}
}

wxString OutputAssignment::label(int code, const OutputType& record)
{
    const int type = typeOf(code);
    const int channel = channelOf(code);
    wxString text = record.title;
    // Channels of type 6 are lettered: 62 + 3 is the character A, so channels 3 to 7 read A to E.
    if (type == 6)
        text += wxString(" ") + wxUniChar(62 + channel);
    else
        text += wxString::Format(" %d", channel);
    text += " (" + record.current + "A) " + record.type;
    if (type != 0)
        text += wxString::Format(", EC%d", record.connector_type) + " pin " + record.pin;
    else
        text += ", InjGroup";
    return text;
}

wxString OutputAssignment::Labels::labelOf(int code) const
{
    const auto found = codeToLabel.find(code);
    return found == codeToLabel.end() ? wxString() : found->second;
}

// code is left untouched when the text is unknown. The two markers are known texts with negative
// codes, so a caller that needs an output must test the sign too.
bool OutputAssignment::Labels::codeOf(const wxString& text, int& code) const
{
    const auto found = labelToCode.find(text);
    if (found == labelToCode.end())
        return false;
    code = found->second;
    return true;
}

OutputAssignment::Labels OutputAssignment::buildLabels(const std::vector<int>& codes, const TypeLookup& types)
{
    Labels labels;
    labels.list.Add(OutputType::kDisabledText);
    labels.labelToCode[OutputType::kDisabledText] = kDisabledCode;
    for (int code : codes)
    {
        if (code < 0 || code > 255)
            continue;
        const OutputType* record = types(code);
        // A listed output of a type the database does not describe has nothing to show.
        if (!record)
            continue;
        const wxString text = label(code, *record);
        labels.list.Add(text);
        labels.labelToCode[text] = code;
        labels.codeToLabel[code] = text;
        // The inverted twin shares the text: a listed 37 also labels 165, but the text leads back
        // to 37, the form without inversion.
        if (code + 128 <= 255)
            labels.codeToLabel[code + 128] = text;
    }
    labels.list.Add(OutputType::kInvalidText);
    labels.list.Add(OutputType::kConflictText);
    labels.labelToCode[OutputType::kInvalidText] = kInvalidCode;
    labels.labelToCode[OutputType::kConflictText] = kConflictCode;
    // Set after the loop: a listed 127 would have put its own text on 255 as its twin, and 255
    // must read "Disabled".
    labels.codeToLabel[kDisabledCode] = OutputType::kDisabledText;
    labels.codeToLabel[kInvalidCode] = OutputType::kInvalidText;
    labels.codeToLabel[kConflictCode] = OutputType::kConflictText;
    return labels;
}

wxString OutputAssignment::injectorPins(const wxArrayString& bitPins, int bits)
{
    wxString pins;
    for (int bit = 7; bit >= 0; --bit)
        if ((bits & (1 << bit)) != 0 && size_t(bit) < bitPins.GetCount())
            pins += bitPins[size_t(bit)] + "|";
    return pins;
}

// Each pair of rows is met twice, which does no harm since flags are only raised and texts only
// removed. The result has one state per row, in the order of rows.
std::vector<OutputAssignment::RowState> OutputAssignment::validate(const std::vector<Row>& rows,
                                                                   const Labels& labels,
                                                                   const SpecialRows& special,
                                                                   const ValueLookup& value,
                                                                   const IgnitionLookup& ignition,
                                                                   const LogLine& log)
{
    std::vector<RowState> states(rows.size());
    for (RowState& state : states)
        state.choices = labels.list;
    const Reserved reserved = reservedBySettings(value, ignition, log);
    for (size_t j = 0; j < rows.size(); ++j)
    {
        const int code = rows[j].code;
        checkReserved(reserved, int(j), code, labels, special, states[j]);
        for (size_t k = 0; k < rows.size(); ++k)
        {
            if (k == j)
                continue;
            // Two disabled rows meet here as well, 255 folding to 127 for both. Their flag has no
            // effect: shown gives them "Disabled", which removeChoice leaves in the list.
            if (plain(rows[k].code) == plain(code))
            {
                states[j].conflict = true;
                states[k].conflict = true;
            }
            const wxString taken = labels.labelOf(plain(code));
            if (taken != OutputType::kConflictText)
                removeChoice(states[k].choices, taken);
        }
    }
    return states;
}

// The list decides before the flag. Rows with 37 and 165 share a text and each takes it off the
// other's list, so both show the conflict marker; a code with neither label nor conflict shows the
// invalid one.
wxString OutputAssignment::shown(int code, const Labels& labels, const RowState& state, Mark& mark)
{
    mark = MARK_NONE;
    const wxString text = typeOf(code) == 15 ? wxString(OutputType::kDisabledText) : labels.labelOf(code);
    if (!text.empty() && state.choices.Index(text) != wxNOT_FOUND)
        return text;
    if (state.conflict)
    {
        mark = MARK_CONFLICT;
        return OutputType::kConflictText;
    }
    mark = MARK_INVALID;
    return OutputType::kInvalidText;
}
