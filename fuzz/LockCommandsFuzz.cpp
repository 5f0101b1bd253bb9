// The lock windows' number reading and command building on any text. The input's first byte
// picks the panel (idle-air lock, its target speed, ignition lock, idle-air control with its
// gains) and the rest is the text typed before Enter; a second pass sends the text's bytes
// as a tachometer frequency and as the idle-speed controller's live values. Whatever goes
// out is a well-formed lock command of its range, and it goes out exactly when the text reads
// as a number inside that range. The windows are real, on an X server of the run's own when
// there is no display.
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/locks/IACControl.h"
#include "tuning/locks/IACControlPanel.h"
#include "tuning/locks/IACLockPanel.h"
#include "tuning/locks/IgnitionLockPanel.h"
#include "tuning/locks/LockCommandBuilder.h"
#include "tuning/locks/TachometerLockPanel.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Every command as text; raw frames as their bytes.
class Commands : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override { tryRequest(command); }
    bool tryRequest(QuorCommand* command) override
    {
        std::unique_ptr<QuorCommand> owned(command);
        if (const auto* text = dynamic_cast<const StringCommand*>(command))
        {
            fuzzCheck(text->sleepAfterWrite == 0 && !text->sendAck);
            sent.push_back(text->stringCmd.ToStdString());
        }
        else if (const auto* raw = dynamic_cast<const RawCommand*>(command))
            sent.emplace_back(reinterpret_cast<const char*>(raw->data.data), size_t(raw->data.len));
        else
            fuzzCheck(false);
        return true;
    }
    std::vector<std::string> sent;
};

// The value of a lock text of the kind, or -1 when it is none.
int lockValue(const std::string& text, char kind)
{
    if (text.size() != 12 || text.compare(0, 5, "Manmd") != 0 || text[5] != kind || text.compare(8, 4, "mbye") != 0)
        return -1;
    int value = 0;
    for (size_t i = 6; i < 8; ++i)
    {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

class AnswerEveryBox : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

struct LockWorld
{
    LockWorld()
    {
        startFuzzToolkit("tb_fuzz_lock_commands");
        boxes.Register();
        frame = new wxFrame(nullptr, wxID_ANY, "fuzz");
        iacLock = new IACLockPanel(frame, &commands);
        iacLock->setIACControl(new IACControl(&manager, &commands, false));
        ignition = new IgnitionLockPanel(frame, &commands);
        control = new IACControlPanel(frame, &commands, new IACControl(&manager, &commands, false));
        tachometer = new TachometerLockPanel(frame, &commands);
        loop = std::make_unique<IACControl>(&manager, &commands, false);
    }

    AnswerEveryBox boxes;
    Commands commands;
    RTDataMgrFacade manager;
    wxFrame* frame = nullptr;
    IACLockPanel* iacLock = nullptr;
    IgnitionLockPanel* ignition = nullptr;
    IACControlPanel* control = nullptr;
    TachometerLockPanel* tachometer = nullptr;
    std::unique_ptr<IACControl> loop;
};

LockWorld& world()
{
    static LockWorld made;
    return made;
}

void enter(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
    event.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(event);
}

// One command at most, of the kind and value expected from the field's text.
void checkLock(LockWorld& w, wxTextCtrl* field, char kind, double factor, int maximum)
{
    double number = 0;
    int value = -1;
    const bool reads = LockCommandBuilder::readNumber(field->GetValue(), number) &&
                       LockCommandBuilder::truncate(number * factor, value) && value >= 0 && value <= maximum;
    fuzzCheck(w.commands.sent.size() == (reads ? 1u : 0u));
    if (reads)
        fuzzCheck(lockValue(w.commands.sent[0], kind) == value);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LockWorld& w = world();
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const wxString text = typedText(bytes.c_str(), bytes.size());
    w.commands.sent.clear();
    switch (data[0] % 6)
    {
    case 0:
        enter(w.iacLock->getValueText(), text);
        checkLock(w, w.iacLock->getValueText(), 'i', 1.0, 255);
        break;
    case 1:
    {
        const int before = w.iacLock->getIACControl()->getTargetRpm();
        enter(w.iacLock->getTargetRpmText(), text);
        int value = 0;
        const bool reads = LockCommandBuilder::readInteger(w.iacLock->getTargetRpmText()->GetValue(), value);
        fuzzCheck(w.iacLock->getIACControl()->getTargetRpm() == (reads ? value : before));
        fuzzCheck(w.commands.sent.empty());
        break;
    }
    case 2:
        enter(w.ignition->getValueText(), text);
        checkLock(w, w.ignition->getValueText(), 'a', 4.0, 255);
        break;
    case 3:
        enter(w.control->getValueText(), text);
        checkLock(w, w.control->getValueText(), 'i', 1.0, 255);
        break;
    case 4:
    {
        enter(w.control->getIntegralText(), text);
        double number = 0;
        if (LockCommandBuilder::readNumber(w.control->getIntegralText()->GetValue(), number))
            fuzzCheck(w.control->getIACControl()->getIntegral() == number);
        fuzzCheck(std::isfinite(w.control->getIACControl()->getIntegral()));
        fuzzCheck(w.commands.sent.empty());
        break;
    }
    default:
    {
        // The bytes as a frequency, and as four live values for one control step.
        int32_t frequency = 0;
        std::memcpy(&frequency, bytes.data(), std::min(bytes.size(), sizeof frequency));
        const bool inRange = frequency >= -1 && frequency <= 3900;
        fuzzCheck(w.tachometer->commandRequest(frequency) == inRange);
        fuzzCheck(w.commands.sent.size() == (inRange ? 1u : 0u));
        if (inRange)
        {
            const std::string& frame = w.commands.sent[0];
            fuzzCheck(frame.size() == 3 && uint8_t(frame[0]) == 0x58 && uint8_t(frame[1]) == (frequency == -1 ? 0 : 1));
        }
        w.commands.sent.clear();
        double values[4] = {0, 0, 0, 0};
        std::memcpy(values, bytes.data(), std::min(bytes.size(), sizeof values));
        DoubleHash live;
        live["rpm"] = values[0];
        live["throttle"] = values[1];
        live["iacPos"] = values[2];
        live["map"] = values[3];
        w.loop->refresh(&live);
        fuzzCheck(w.commands.sent.size() <= 1);
        for (const std::string& sent : w.commands.sent)
        {
            const int position = lockValue(sent, 'i');
            fuzzCheck(position >= 1 && position <= 255);
        }
        fuzzCheck(std::fabs(w.loop->getRemainder()) < 1.0);
        break;
    }
    }
    return 0;
}
