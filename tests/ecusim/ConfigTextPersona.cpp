/*
 * Answers "mcd" and "mct" from two text sources. The overload with fixed texts wraps them in
 * sources and hands over to the other one, whose handlers share a single answer routine and a
 * Counters object that the caller also holds.
 */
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
    return install(
        ecu, [text = options.mcdAnswer] { return text; }, [text = options.mctAnswer] { return text; });
}

std::shared_ptr<ConfigTextPersona::Counters> ConfigTextPersona::install(EcuSimulator& ecu, Source mcd, Source mct)
{
    auto counters = std::make_shared<Counters>();
    const auto answer = [counters](EcuSimulator& device, const Source& source) {
        if (device.mode() != EcuSimulator::MODE_MAN)
            return;
        // Counted before the text is made, so an empty source or an empty text still counts as
        // answered although nothing is sent.
        ++counters->answered;
        const std::string text = source ? source() : std::string();
        if (!text.empty())
            device.sendBytes(EcuSimulator::Bytes(text.begin(), text.end()));
    };
    ecu.onText("mcd", [counters, answer, mcd = std::move(mcd)](EcuSimulator& device) {
        // Counted in every mode, because the mode is checked only inside answer.
        ++counters->mcd;
        answer(device, mcd);
    });
    ecu.onText("mct", [counters, answer, mct = std::move(mct)](EcuSimulator& device) {
        ++counters->mct;
        answer(device, mct);
    });
    return counters;
}
