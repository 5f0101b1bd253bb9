/*
 * Derives wheel positions, trigger events and the reference tooth table from tooth and cylinder
 * counts. positionCount() and firingStep() supply the basic distances; toothSequence() walks a
 * revolution with them, unwrappedSequence() makes the result rise, and the text and table
 * functions format it. The functions keep no state.
 */
#include "tuning/ecusetup/TriggerWheelMath.h"

bool TriggerWheelMath::isEliseWheel(int teeth, bool missingToothWheel, bool singleGap)
{
    return missingToothWheel && singleGap && teeth == 32;
}

int TriggerWheelMath::positionCount(int teeth, bool missingToothWheel, bool singleGap)
{
    // Without missing teeth, 24 teeth give 12 positions. A single gap turns 35 teeth into 36
    // positions and a double gap turns 58 into 60; the special 32-tooth wheel must be tested
    // before the general rule, which would give 33.
    if (!missingToothWheel)
        return teeth / 2;
    if (isEliseWheel(teeth, missingToothWheel, singleGap))
        return 36;
    return singleGap ? teeth + 1 : teeth + 2;
}

int TriggerWheelMath::firingStep(int positions, int cylinders)
{
    if (cylinders < 1)
        return 0;
    // Two revolutions are shared among the cylinders, rounded down: 60 positions and 4 cylinders
    // give 30. The product is formed in 64 bits so that it cannot overflow.
    return int(2LL * positions / cylinders);
}

double TriggerWheelMath::toothAngle(int positions)
{
    return positions == 0 ? 0.0 : 360.0 / positions;
}

std::vector<int> TriggerWheelMath::toothSequence(int cylinders, int positions, int start, bool mirrored)
{
    std::vector<int> sequence;
    if (cylinders < 1)
        return sequence;
    sequence.push_back(start);
    const long long step = firingStep(positions, cylinders);
    // An odd count needs two revolutions to close its pattern.
    const long long end = start + (long long)positions * (cylinders % 2 != 0 ? 2 : 1);
    if (step <= 0)
        return sequence;
    // With 60 positions, 3 cylinders and start 5 the step is 40 and the end 125, so pos takes 45
    // and 85, and 85 wraps to 25. Mirrored, 45 becomes 15, and 85 becomes -25 and then 35.
    for (long long pos = start + step; pos < end; pos += step)
    {
        long long value;
        if (mirrored)
        {
            value = positions - pos;
            if (value < 0)
                value += positions;
        }
        else
            value = pos < positions ? pos : pos - positions;
        sequence.push_back(int(value));
    }
    return sequence;
}

std::vector<int> TriggerWheelMath::unwrappedSequence(int cylinders, int positions, int firstTooth)
{
    std::vector<int> sequence = toothSequence(cylinders, positions, firstTooth, false);
    long long previous = -1;
    for (int& value : sequence)
    {
        // Compares with the predecessor as already lifted: 5, 45, 25 becomes 5, 45, 85.
        if (value < previous)
            value = int(value + (long long)positions);
        previous = value;
    }
    return sequence;
}

wxString TriggerWheelMath::teethSequenceText(int cylinders, int positions, int firstTooth)
{
    wxString text;
    for (int value : unwrappedSequence(cylinders, positions, firstTooth))
        text += wxString::Format("%d, ", value);
    return text.RemoveLast(text.length() < 2 ? text.length() : 2);
}

TriggerWheelMath::ReferenceTable TriggerWheelMath::referenceTable(int cylinders, int positions, int firstTooth,
                                                                  bool camDisplay)
{
    ReferenceTable table;
    std::vector<long long> entries;
    const std::vector<int> sequence = unwrappedSequence(cylinders, positions, firstTooth);
    // Entries are distances from the first tooth, so the table starts with 0.
    for (int value : sequence)
        entries.push_back((long long)value - sequence.front());
    if (entries.empty())
        return table;
    // Too few events for one revolution: the table then covers two.
    if (entries.size() < size_t(cylinders))
    {
        // The count is fixed beforehand because the loop appends to the vector it reads. Four
        // cylinders on 60 positions turn 0, 30 into 0, 30, 60, 90.
        const size_t held = entries.size();
        for (size_t i = 0; i < held; ++i)
            entries.push_back(entries[i] + positions);
    }
    table.count = int(entries.size());
    table.text = wxString::Format("%lld", entries[0]);
    // After the leading 0 the entries run backwards. Without the cam display 90, 60, 30 are folded
    // into one revolution, giving "0, 30, 0, 30".
    for (size_t i = entries.size() - 1; i >= 1; --i)
    {
        long long value = entries[i];
        if (!camDisplay && value >= positions)
            value -= positions;
        table.text += wxString::Format(", %lld", value);
    }
    table.range = wxString::Format("(h10 -> h1%d)", table.count - 1);
    return table;
}

int TriggerWheelMath::firstToothRange(int firingStep, bool missingToothWheel, bool singleGap)
{
    if (!missingToothWheel)
        return firingStep - 1;
    return singleGap ? firingStep - 2 : firingStep - 3;
}
