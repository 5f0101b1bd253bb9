#include "ecusim/SampleEcuTools.h"

#include <chrono>

SampleEcuTools::SampleEcuTools(EcuSimulator& ecu, const SampleFirmwareEcu& firmware, const MegatunePersona* pages)
    : m_ecu(ecu)
{
    card = std::make_shared<SdCardPersona::Card>();
    card->image = SdCardPersona::sampleImage(SampleFirmwareEcu::kVersionNumber);
    SdCardPersona::install(ecu, card, ecu.byteFilter());
    TriggerLogPersona::Options options;
    options.streaming = true;
    // The link check is answered with the menu's banner.
    options.checkAnswer = EcuSimulator::bannerOf(EcuSimulator::MODE_MAN);
    options.checkAnswer.resize(25, ' ');
    triggerLog = TriggerLogPersona::install(ecu, options);
    outputTests = OutputTestPersona::install(ecu);
    // Behind the pages: a write's offset or value 0x58 is no tachometer command.
    locks = LockPersona::install(ecu, LockPersona::BEHIND_PAGES);
    const auto currentPages = [&firmware, pages] {
        if (pages == nullptr)
            return firmware.defaultPages();
        SampleFirmwareEcu::Pages now;
        for (const auto& page : firmware.defaultPages())
            now[page.first] = pages->pageImage(page.first);
        return now;
    };
    configText = ConfigTextPersona::install(
        ecu, [&firmware, currentPages] { return firmware.settingsText(currentPages()); },
        [&firmware, currentPages] { return firmware.tablesText(currentPages()); });
    // Often enough for the trigger log's pace of a frame every 95 ms.
    m_pacer = std::thread([this] {
        while (!m_stop)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            TriggerLogPersona::sendDueFrames(m_ecu, *triggerLog, std::chrono::steady_clock::now());
        }
    });
}

SampleEcuTools::~SampleEcuTools()
{
    m_stop = true;
    m_pacer.join();
}
