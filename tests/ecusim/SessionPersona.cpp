#include "ecusim/SessionPersona.h"

std::string SessionPersona::sessionOf(const std::string& serial, char lockFlag)
{
    std::string text = "v1.2ab" + serial.substr(0, 6);
    text.resize(12, '0');
    text += lockFlag;
    text += "Q9z-7Kp1x#0!";
    return text;
}

std::shared_ptr<SessionPersona::Counters> SessionPersona::install(EcuSimulator& ecu, const Answers& answers)
{
    auto counters = std::make_shared<Counters>();
    ecu.onText("mx2", [counters](EcuSimulator& device) {
        ++counters->mx2;
        device.setMode(EcuSimulator::MODE_BOOT);
    });
    ecu.onText("sK", [counters, answers](EcuSimulator& device) {
        ++counters->sessionRequests;
        if (!answers.session.empty())
            device.sendBytes(Bytes(answers.session.begin(), answers.session.end()));
    });
    ecu.onText("DzP", [counters, answers](EcuSimulator& device) {
        ++counters->zeroPageRequests;
        if (!answers.zeroPage.empty())
            device.sendBytes(Bytes(answers.zeroPage.begin(), answers.zeroPage.end()));
    });
    return counters;
}
