// The trigger wheel on any settings: its arithmetic, its check and its drawing, and the
// cleaning of a validation message. The first nine bytes give the wheel kind, special code,
// teeth, cylinders (signed), first tooth, TDC, the drawing's size and a number scale; the rest
// is the message. Every sequence ends, begins with its start, holds at most 2 × cylinders + 1
// values and is empty exactly without cylinders; a table holds as many values as its range
// names; a wheel is valid only for settings within their ranges; drawing ends for every size;
// a cleaned message never grows and ends in no white space. The windows are real, on an X
// server of the run's own when there is no display; every message box is answered at once.
#include "foundation/common/DirHelper.h"
#include "tuning/ecusetup/TriggerGearPanel.h"
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "tuning/ecusetup/TriggerWheelMath.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"

#include <wx/frame.h>
#include <wx/modalhook.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
class AnswerTriggerBoxes : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

struct TriggerWorld
{
    TriggerWorld()
    {
        startFuzzToolkit("tb_fuzz_trigger_wheel");
        DirHelper::init(fuzzTempPath("program"));
        boxes.Register();
        frame = new wxFrame(nullptr, wxID_ANY, "fuzz");
        gear = new TriggerGearPanel(frame, wxDefaultPosition, wxSize(260, 260));
    }

    AnswerTriggerBoxes boxes;
    wxFrame* frame = nullptr;
    TriggerGearPanel* gear = nullptr;
};

TriggerWorld& triggerWorld()
{
    static TriggerWorld made;
    return made;
}

void checkArithmetic(int teeth, bool missing, bool single, int cylinders, int first, bool cam)
{
    const int positions = TriggerWheelMath::positionCount(teeth, missing, single);
    for (bool mirrored : {false, true})
    {
        const std::vector<int> sequence = TriggerWheelMath::toothSequence(cylinders, positions, first, mirrored);
        fuzzCheck(sequence.empty() == (cylinders < 1));
        if (!sequence.empty())
        {
            fuzzCheck(sequence.front() == first);
            fuzzCheck(sequence.size() <= size_t(2LL * cylinders + 1));
        }
    }
    const TriggerWheelMath::ReferenceTable table = TriggerWheelMath::referenceTable(cylinders, positions, first, cam);
    fuzzCheck((table.count == 0) == (cylinders < 1));
    if (table.count > 0)
        fuzzCheck(table.range == wxString::Format("(h10 -> h1%d)", table.count - 1) &&
                  size_t(table.text.Freq(',')) == size_t(table.count - 1));
    fuzzCheck(TriggerWheelMath::teethSequenceText(cylinders, positions, first).empty() == (cylinders < 1));
    (void)TriggerWheelMath::toothAngle(positions);
    (void)TriggerWheelMath::firstToothRange(TriggerWheelMath::firingStep(positions, cylinders), missing, single);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    triggerWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    TriggerWorld& w = triggerWorld();
    const bool missing = (data[0] & 1) != 0;
    const bool single = (data[0] & 2) != 0;
    const int special = (data[0] & 0x1C) == 0x1C ? 1 : 0;
    const bool cam = (data[0] & 0x20) != 0;
    // Now and then far beyond any setting, to hold the arithmetic to its promises there too.
    const int scale = data[8] == 0xFF ? 1000 : 1;
    const int teeth = (data[1] - (data[0] & 0x40 ? 128 : 0)) * scale;
    const int cylinders = int(int8_t(data[2])) * scale;
    const int first = (data[3] - (data[0] & 0x80 ? 128 : 0)) * scale;
    const double tdc = data[4] * 0.5 + (data[5] & 1 ? -1.0 : 0.0);
    const int width = 1 + data[6] * 4;
    const int height = 1 + data[7] * 4;

    checkArithmetic(teeth, missing, single, cylinders, first, cam);

    TriggerGearPanel& gear = *w.gear;
    gear.setTriggerType(missing, single);
    gear.setSpecialTrigger(special);
    gear.setTeeth(teeth);
    gear.setCylinders(cylinders);
    gear.setFirstTriggerTooth(first);
    gear.setTdcAfterTrigger(tdc);
    const bool valid = gear.validate(true);
    fuzzCheck(!valid || (special == 0 && tdc >= 0 && tdc <= 127.5 && teeth >= 0 && teeth <= 255 && first >= 0 &&
                         first < teeth));
    const int m = (width < height ? width : height) / 2;
    const TriggerGearPanel::Shape shape = gear.shape(width, height, 0.75 * m, 0.09 * 0.75 * m);
    fuzzCheck(shape.drawable == (valid && shape.positions >= 1));
    if (shape.drawable)
    {
        fuzzCheck(shape.teeth.size() == size_t(shape.positions) + 1);
        fuzzCheck(shape.labels.size() <= size_t(shape.positions));
        fuzzCheck(shape.arcs.size() <= size_t(2LL * (cylinders > 0 ? cylinders : 0) + 2));
        for (const TriggerGearPanel::Tooth& tooth : shape.teeth)
            for (const wxRealPoint& point : tooth.outline)
                fuzzCheck(std::isfinite(point.x) && std::isfinite(point.y));
        for (const TriggerGearPanel::Arc& arc : shape.arcs)
            fuzzCheck(arc.radius > 0 && std::isfinite(arc.start) && std::isfinite(arc.sweep));
    }

    const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    const wxString message = wxString::FromUTF8(text.c_str(), text.size());
    const wxString cleaned = TriggerSettingsPanel::cleanMessage(message);
    fuzzCheck(cleaned.length() <= message.length());
    fuzzCheck(cleaned.empty() || !wxIsspace(cleaned.Last()));
    return 0;
}
