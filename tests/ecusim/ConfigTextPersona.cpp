#include "ecusim/ConfigTextPersona.h"

std::string ConfigTextPersona::linesOf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::shared_ptr<ConfigTextPersona::Counters> ConfigTextPersona::install(EcuSimulator& ecu, const Options& options)
{
    auto counters = std::make_shared<Counters>();
    const auto answer = [counters](EcuSimulator& device, const std::string& text) {
        if (device.mode() != EcuSimulator::MODE_MAN)
            return;
        ++counters->answered;
        if (!text.empty())
            device.sendBytes(EcuSimulator::Bytes(text.begin(), text.end()));
    };
    ecu.onText("mcd", [counters, answer, text = options.mcdAnswer](EcuSimulator& device) {
        ++counters->mcd;
        answer(device, text);
    });
    ecu.onText("mct", [counters, answer, text = options.mctAnswer](EcuSimulator& device) {
        ++counters->mct;
        answer(device, text);
    });
    return counters;
}
