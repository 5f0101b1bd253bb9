// The output labels and the reserved-output rules over any database rows and any setting
// values: a byte stream gives the listed codes (also impossible ones), the record texts of
// each type, the rows' codes, which settings exist with which value, and the ignition map.
// Whatever they are, "Disabled" stays on offer, a row offers only labels of the list, and what
// a row shows is "Disabled", one of its labels or a single marker.
#include "tuning/ecusetup/OutputAssignment.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace
{
// Turns the fuzz input into numbers and short texts, consumed front to back through one cursor.
// Past the end it yields 0 instead of failing, so the counts drawn from it become 0 and even an
// empty input runs through the whole test.
class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int next()
    {
        return m_at < m_size ? m_data[m_at++] : 0;
    }
    bool more() const { return m_at < m_size; }
    wxString text()
    {
        // One byte gives a length of 0 to 7, then one byte a character maps into printable ASCII,
        // 32 to 126. An exhausted input gives an empty text.
        const int length = next() % 8;
        wxString out;
        for (int i = 0; i < length; ++i)
            out += wxUniChar(32 + next() % 95);
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The loop over these names spends at least one byte on each, so adding, removing or reordering
// entries changes what a stored input means.
const char* const kSettings[] = {"iac_type",
                                 "iac_step_seq_1",
                                 "iac_step_seq_2",
                                 "iac_step_seq_3",
                                 "iac_step_seq_4",
                                 "camshaft_out_type",
                                 "vvti_channel_names",
                                 "vvti_channel_bits",
                                 "camshaft_ex_channel_names",
                                 "camshaft_ex_channel_bits",
                                 "iac_dualsol",
                                 "iac_sol_channel_names",
                                 "iac_sol_channel_bits_dual",
                                 "alternateCyl",
                                 "ignchmax",
                                 "ign_out_dual",
                                 "h20",
                                 "h21",
                                 "h2d0",
                                 "h2d1"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        initQuietFuzzEnvironment();
        ready = true;
    }
    Bytes bytes(data, size);
    std::map<int, OutputType> records;
    // Up to 15 records under keys 0 to 15. A repeated key overwrites the earlier record, so fewer
    // may remain and some keys stay without one.
    for (int type = bytes.next() % 16; type > 0; --type)
    {
        OutputType record;
        record.title = bytes.text();
        record.current = bytes.text();
        record.type = bytes.text();
        record.pin = bytes.text();
        record.connector_type = bytes.next();
        records[bytes.next() % 16] = record;
    }
    std::vector<int> codes;
    // Up to 23 codes, from -765 (255 times -3) to 511 (255 plus 256), so negative codes and codes
    // above one byte both reach the label builder.
    for (int count = bytes.next() % 24; count > 0; --count)
        codes.push_back(bytes.next() * (bytes.next() % 4 == 0 ? -3 : 1) + (bytes.next() % 8 == 0 ? 256 : 0));
    const OutputAssignment::Labels labels = OutputAssignment::buildLabels(codes, [&](int code) -> const OutputType* {
        // Only the low four bits select the record: code -30 looks up key 2. The pointer returned
        // stays valid because the map isn't changed after this point.
        const auto found = records.find(code & 0x0F);
        return found == records.end() ? nullptr : &found->second;
    });
    // The count is tested first, since the index of the next-to-last label would wrap on a shorter
    // list.
    fuzzCheck(labels.list.GetCount() >= 3 && labels.list[0] == "Disabled" &&
              labels.list[labels.list.GetCount() - 2] == "INVALID" && labels.list.Last() == "CONFLICT");

    std::map<wxString, int> values;
    // A first byte divisible by 3 leaves the setting absent, otherwise a second byte is its value.
    // Once the input has run out, all remaining settings are absent.
    for (const char* name : kSettings)
        if (bytes.next() % 3 != 0)
            values[name] = bytes.next();
    std::vector<OutputAssignment::Row> rows(size_t(bytes.next() % 8));
    for (OutputAssignment::Row& row : rows)
        row.code = bytes.next();
    OutputAssignment::SpecialRows special;
    // Each position runs from -1 to 7 while there are at most 7 rows, so it can lie outside the
    // list on either side.
    special.iacSol = bytes.next() % 9 - 1;
    special.vvti = bytes.next() % 9 - 1;
    special.camshaftEx = bytes.next() % 9 - 1;
    const int ignitionSeed = bytes.next();

    const auto states = OutputAssignment::validate(
        rows, labels, special,
        [&](const wxString& name, int& value) {
            // An absent setting returns false and leaves the caller's value untouched.
            const auto found = values.find(name);
            if (found == values.end())
                return false;
            value = found->second;
            return true;
        },
        [&](bool dual, unsigned char h2x, int& type, int& channel) {
            // The answer is computed from the arguments and one seed byte, not read from the
            // stream, so the same question gets the same answer however often it is asked. With
            // seed 3, h2x 0x20 gives type 3 and channel 3 when not dual, and is refused when dual
            // (36 divides by 3).
            if ((h2x + ignitionSeed + (dual ? 1 : 0)) % 3 == 0)
                return false;
            type = (h2x * 7 + ignitionSeed) % 16;
            channel = (h2x + ignitionSeed) % 16;
            return true;
        },
        [](const wxString&) {});
    // The loop below indexes the states by row number, so the sizes must match first.
    fuzzCheck(states.size() == rows.size());
    for (size_t j = 0; j < rows.size(); ++j)
    {
        const OutputAssignment::RowState& state = states[j];
        fuzzCheck(state.choices.Index("Disabled") != wxNOT_FOUND);
        for (const wxString& choice : state.choices)
            fuzzCheck(labels.list.Index(choice) != wxNOT_FOUND);
        OutputAssignment::Mark mark = OutputAssignment::MARK_NONE;
        const wxString shown = OutputAssignment::shown(rows[j].code, labels, state, mark);
        // Unmarked text must be one of this row's own choices, not merely a label of the full
        // list. A conflict marker also needs the row's conflict flag, whereas an invalid marker is
        // accepted whatever that flag says.
        if (mark == OutputAssignment::MARK_NONE)
            fuzzCheck(state.choices.Index(shown) != wxNOT_FOUND);
        else
            fuzzCheck(shown == (mark == OutputAssignment::MARK_CONFLICT ? "CONFLICT" : "INVALID") &&
                      (mark != OutputAssignment::MARK_CONFLICT || state.conflict));
        // A disabled row is never marked.
        if ((rows[j].code & 0x0F) == 15)
            fuzzCheck(mark == OutputAssignment::MARK_NONE && shown == "Disabled");
    }
    return 0;
}
