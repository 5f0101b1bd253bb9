#pragma once

#include <wx/string.h>

#include <vector>

// What the trigger settings imply for the wheel: tooth positions per drawn revolution, the
// distance between two cylinders' trigger events, where those events lie, and the reference
// tooth table recommended for the ECU. Pure arithmetic, shared by the settings panel and the
// wheel picture. Nothing here divides by zero or loops without end, whatever it is given.
class TriggerWheelMath
{
public:
    // The recommended reference tooth table: its text ("0, 30, 0, 30"), the entries it is
    // meant for ("(h10 -> h13)") and how many values it holds.
    struct ReferenceTable
    {
        wxString text;
        wxString range;
        int count = 0;
    };

    // The 32-tooth single-gap wheel that is really 36 positions with four missing.
    static bool isEliseWheel(int teeth, bool missingToothWheel, bool singleGap);
    // Positions of one drawn revolution. Other trigger types count the teeth of the whole
    // engine cycle, so half of them make one revolution.
    static int positionCount(int teeth, bool missingToothWheel, bool singleGap);
    // Positions between the trigger events of two cylinders firing one after the other;
    // 0 when there are no cylinders.
    static int firingStep(int positions, int cylinders);
    // Degrees of one position; 0 when there are no positions.
    static double toothAngle(int positions);
    // The cylinders' trigger positions from start; start stays as it is, the later ones
    // are wrapped into one revolution (mirrored: counted backwards from the end). Empty
    // without cylinders; a step of 0 stops after start.
    static std::vector<int> toothSequence(int cylinders, int positions, int start, bool mirrored);
    // The trigger teeth as a rising sequence, "5, 29, 53"; empty without cylinders.
    static wxString teethSequenceText(int cylinders, int positions, int firstTooth);
    static ReferenceTable referenceTable(int cylinders, int positions, int firstTooth, bool camDisplay);
    // The largest distance between the zero tooth and the trigger that the slider offers.
    static int firstToothRange(int firingStep, bool missingToothWheel, bool singleGap);

private:
    // toothSequence not mirrored, each element below its predecessor lifted by a revolution.
    static std::vector<int> unwrappedSequence(int cylinders, int positions, int firstTooth);
};
