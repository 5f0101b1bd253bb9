#include "ecusim/SessionPersona.h"

#include <algorithm>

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
    return install(ecu, answers, {});
}

std::shared_ptr<SessionPersona::Counters> SessionPersona::install(EcuSimulator& ecu, const Answers& answers,
                                                                  const std::vector<std::string>& laterSessions)
{
    auto counters = std::make_shared<Counters>();
    ecu.onText("mx2", [counters](EcuSimulator& device) {
        ++counters->mx2;
        device.setMode(EcuSimulator::MODE_BOOT);
    });
    ecu.onText("sK", [counters, answers, laterSessions](EcuSimulator& device) {
        const int request = counters->sessionRequests++;
        std::string session = answers.session;
        if (request > 0 && !laterSessions.empty())
            session = laterSessions[std::min<size_t>(request - 1, laterSessions.size() - 1)];
        if (!session.empty())
            device.sendBytes(Bytes(session.begin(), session.end()));
    });
    ecu.onText("DzP", [counters, answers](EcuSimulator& device) {
        ++counters->zeroPageRequests;
        if (!answers.zeroPage.empty())
            device.sendBytes(Bytes(answers.zeroPage.begin(), answers.zeroPage.end()));
    });
    return counters;
}
