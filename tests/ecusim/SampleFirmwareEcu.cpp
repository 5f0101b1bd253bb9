#include "ecusim/SampleFirmwareEcu.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "foundation/config/SymbolTable.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/lineparsers/ParseHeader.h"

#include "support/HexFilePages.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace
{
std::string text(const wxString& s)
{
    return std::string(s.ToUTF8().data());
}

// Puts a value's bytes at the symbol's place, high byte first as the ECU stores them.
bool place(SampleFirmwareEcu::Pages& pages, const Symbol& symbol, int index, uint32_t value)
{
    auto page = pages.find(symbol.m_pageNo);
    const int at = symbol.getOffset() + index * symbol.m_sizeOf;
    if (page == pages.end() || at < 0 || static_cast<size_t>(at + symbol.m_sizeOf) > page->second.size())
        return false;
    for (int i = 0; i < symbol.m_sizeOf; ++i)
        page->second[static_cast<size_t>(at + i)] = static_cast<uint8_t>(value >> (8 * (symbol.m_sizeOf - 1 - i)));
    return true;
}

double wave(double t, double period)
{
    return std::sin(2.0 * M_PI * t / period);
}

const double kO2Wander[4] = {0.0, 0.1, 0.0, -0.1};
}

SampleFirmwareEcu::SampleFirmwareEcu() : m_start(std::chrono::steady_clock::now()) {}

bool SampleFirmwareEcu::fail(const std::string& reason)
{
    m_error = reason;
    return false;
}

bool SampleFirmwareEcu::load(const std::string& resourceTree)
{
    // The readers talk about every line; the simulator's console is for its own lines.
    wxLogNull quiet;
    const wxString tree = wxString::FromUTF8(resourceTree) + "/";
    const wxString iniPath = tree + "config/quorTune-k5-" + kVersion + ".ini";
    MTConfigData data;
    K5iniParser ini(&data, nullptr);
    if (ini.parseFile(iniPath, true) != 0)
        return fail("cannot read the description " + text(iniPath));
    if (!ini.getMessages().empty())
        return fail("the description " + text(iniPath) + " has faults: " + text(ini.getMessages()[0]));
    m_signature = text(data.m_signature);

    const VORUDescriptor& voru = data.m_voruDescriptor;
    m_description = MegatunePersona::Description();
    m_description.burnCommand = text(voru.getBurnCommand());
    m_pages.clear();
    for (int pageNo : voru.getPageList())
    {
        const size_t size = static_cast<size_t>(voru.getPageSize(pageNo));
        m_description.pages.push_back({pageNo, text(voru.getPageReadCommand(pageNo)),
                                       text(voru.getPageWriteCommand(pageNo)), voru.getEcuPageId(pageNo), size});
        m_pages[pageNo] = Bytes(size, 0);
    }
    if (m_pages.empty())
        return fail("the description " + text(iniPath) + " has no pages");

    SymbolTable header;
    // The table owns what the reader puts in it.
    const std::unique_ptr<SymbolTable, void (*)(SymbolTable*)> headerOwner(&header, [](SymbolTable* table) {
        for (auto& entry : *table)
            delete entry.second;
    });
    ParseHeader headerReader(header);
    const wxString headerPath = tree + "config/fw_desc/firmware_" + kVersion + "/global.h";
    if (headerReader.parseFile(headerPath, true) != 0)
        return fail("cannot read the header " + text(headerPath));

    FirmwareConfigData config;
    FirmwareConfigParser configReader(config);
    const wxString configPath = tree + "defaultfirmwareconfigs/config_" + kVersion + ".quorcfg";
    if (configReader.parseFile(configPath, true) != 0)
        return fail("cannot read the default configuration " + text(configPath));
    // The header lines and the blank line after them are the program's, not the ECU's.
    std::vector<std::string> configLines;
    {
        std::ifstream lines(configPath.ToStdString());
        std::string line;
        while (std::getline(lines, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] != '#')
                configLines.push_back(line);
        }
    }
    for (const auto& [name, value] : config.scalarValueH)
    {
        const Symbol* symbol = data.getSymbol(name);
        if (!symbol)
        {
            const auto member = header.find(name);
            symbol = member == header.end() ? nullptr : member->second;
        }
        if (!symbol || !place(m_pages, *symbol, 0, static_cast<uint32_t>(value)))
            return fail("the default configuration's " + text(name) + " has no place on a page");
    }
    for (const auto& [name, table] : config.tableValueH)
    {
        const Symbol* symbol = data.getSymbol(name);
        if (!symbol || !table)
            return fail("the default configuration's table " + text(name) + " is not in the description");
        const unsigned columns = static_cast<unsigned>(std::max(symbol->m_shape[0], 1));
        for (unsigned row = 0; row < table->getRows(); ++row)
        {
            for (unsigned column = 0; column < table->getColumns() && column < columns; ++column)
            {
                if (!place(m_pages, *symbol, static_cast<int>(row * columns + column), table->getValue(row, column)))
                    return fail("the default configuration's table " + text(name) + " does not fit its page");
            }
        }
    }

    // The ECU's text names its settings as its configuration structure has them, one byte a
    // line in the header's order (a member of two bytes as name[0] and name[1]); its table rows
    // are those of the default configuration. Each line carries what its place holds when asked.
    m_settingsLines.clear();
    m_tableLines.clear();
    for (const Symbol* member : headerReader.getSymbols())
        m_settingsLines.push_back({text(member->m_name) + "=", member->m_pageNo, member->getOffset(), 1});
    for (const std::string& line : configLines)
    {
        const size_t equals = line.find('=');
        const std::string name = line.substr(0, equals == std::string::npos ? 0 : equals);
        if (name.size() < 4 || name[1] != '[' || name.back() != ']')
            continue;
        // A table row "t[3]=", or the axis "t[r]=" and "t[k]=" that are the tables t_r and t_k;
        // the rows of h are the family h0, h1, ... as the reader takes them.
        const std::string index = name.substr(2, name.size() - 3);
        const bool axis = index == "r" || index == "k";
        int row = axis ? 0 : static_cast<int>(std::strtol(index.c_str(), nullptr, 16));
        std::string table = name.substr(0, 1);
        if (axis)
            table += "_" + index;
        else if (table == "h")
        {
            table += std::to_string(row);
            row = 0;
        }
        const Symbol* symbol = data.getSymbol(wxString::FromUTF8(table));
        if (!symbol)
            return fail("the default configuration's table row " + name + " is not in the description");
        const int columns = std::max(symbol->m_shape[0], 1);
        const size_t values = static_cast<size_t>(std::count(line.begin() + long(equals), line.end(), ' ')) + 1;
        m_tableLines.push_back(
            {name + "=", symbol->m_pageNo, symbol->getOffset() + row * columns, static_cast<int>(values)});
    }

    m_channels.clear();
    for (const auto& [name, symbol] : data.getSymbolMgr().getSymbols())
    {
        if (symbol->m_recordId == 1 && symbol->m_expr.empty())
            m_channels[text(name)] = Channel{symbol->getOffset(), symbol->m_sizeOf, symbol->m_scale, symbol->m_trans};
    }
    const Symbol* trim = data.getSymbol("wbo2_calibration");
    m_wbo2TrimPage = trim != nullptr && trim->m_sizeOf == 1 ? trim->m_pageNo : -1;
    m_wbo2TrimOffset = trim != nullptr ? trim->getOffset() : -1;
    m_firmwarePages.clear();
    for (const auto& page : hexFilePages(resourceTree + "/quorprojects/firmware_" + kVersion + "/quor.uhex"))
        m_firmwarePages.insert(page.first);
    return true;
}

std::string SampleFirmwareEcu::textOf(const std::vector<TextLine>& lines, const Pages& pages)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const TextLine& line : lines)
    {
        const auto page = pages.find(line.pageNo);
        text += line.prefix;
        for (int i = 0; i < line.count; ++i)
        {
            const size_t at = static_cast<size_t>(line.offset + i);
            const uint8_t byte = page != pages.end() && at < page->second.size() ? page->second[at] : 0;
            if (i > 0)
                text += ' ';
            text += digits[byte >> 4];
            text += digits[byte & 0x0F];
        }
        text += "\r\n";
    }
    return text;
}

std::string SampleFirmwareEcu::settingsText(const Pages& pages) const
{
    return textOf(m_settingsLines, pages);
}

std::string SampleFirmwareEcu::tablesText(const Pages& pages) const
{
    return textOf(m_tableLines, pages);
}

std::map<int, size_t> SampleFirmwareEcu::pageSizes() const
{
    std::map<int, size_t> sizes;
    for (const MegatunePersona::Page& page : m_description.pages)
        sizes[page.pageNo] = page.size;
    return sizes;
}

void SampleFirmwareEcu::applyTo(ConnectionPersona& persona, const Pages& pages) const
{
    FirmwareIdentityPersona& identity = persona.identity();
    identity.setReply("mdv", FirmwareIdentityPersona::bytes(kCompilationTime));
    identity.setReply("mdV", FirmwareIdentityPersona::bytes(std::string("V") + kReportedVersion + "\r\n"));
    identity.setReply("mci", FirmwareIdentityPersona::bytes(kSerial));
    std::string signature = m_signature;
    signature.resize(26, ' ');
    identity.setReply("Q", FirmwareIdentityPersona::bytes(signature));

    MegatunePersona& megatune = persona.megatune();
    // Firmware of this age checks both answers with a CRC.
    megatune.setRealtimeCheck(MegatunePersona::CRC);
    megatune.setPageCheck(MegatunePersona::CRC);
    megatune.setRealtimeLength(kRealtimeLength);
    for (const auto& [pageNo, image] : pages)
        megatune.setPageImage(pageNo, image);
    megatune.setRealtimeSource(MegatunePersona::PagedRealtimeSource(
        [this](uint32_t number, const Pages& images) { return realtimeData(number, &images); }));
}

int SampleFirmwareEcu::channelOffset(const std::string& name) const
{
    const auto found = m_channels.find(name);
    return found == m_channels.end() ? -1 : found->second.offset;
}

double SampleFirmwareEcu::freeAirO2(int wbo2Calibration)
{
    return 20.9 * (1.0 + 0.005 * (wbo2Calibration - kWbo2FreeAirTrim));
}

SampleFirmwareEcu::Bytes SampleFirmwareEcu::realtimeData(uint32_t number, const Pages* pages) const
{
    int wbo2Trim = kWbo2FreeAirTrim;
    const Pages& trimPages = pages != nullptr ? *pages : m_pages;
    const auto trimPage = trimPages.find(m_wbo2TrimPage);
    if (trimPage != trimPages.end() && m_wbo2TrimOffset >= 0 &&
        static_cast<size_t>(m_wbo2TrimOffset) < trimPage->second.size())
        wbo2Trim = trimPage->second[static_cast<size_t>(m_wbo2TrimOffset)];
    const double held = m_heldAt;
    const double running = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    const double t = held >= 0.0 ? held : running;
    // Idle while it warms up, a blip of the throttle every 20 s and a pull every minute; the
    // poll number adds a little unrest, so no two answers are alike.
    const double blip = std::max(0.0, wave(t, 20.0));
    const double pull = std::max(0.0, wave(t, 60.0) - 0.3) / 0.7;
    const double tps = std::min(100.0, 1.0 + 35.0 * blip * blip + 60.0 * pull);
    const double rpm = 850.0 + 2400.0 * blip * blip + 4800.0 * pull + static_cast<double>(number % 7) * 4.0;
    const double clt = std::min(88.0, 20.0 + t * 0.6);
    const double kpa = 32.0 + 0.65 * tps + rpm / 1000.0;
    const double warm = std::max(100.0, 180.0 - clt);
    const double ve = 40.0 + 0.55 * tps;
    const std::map<std::string, double> values = {
        // The ECU's clock runs on while the engine is held: the program tells repeated answers by it.
        {"secl", std::fmod(running, 256.0)},
        {"status", 1.0},
        {"rpm", rpm},
        {"map", kpa},
        {"clt", clt},
        {"mat", 18.0 + std::min(12.0, t * 0.1)},
        {"tps", tps},
        {"afr", 14.7 - 0.022 * tps + 0.15 * wave(t, 1.3)},
        {"batt", 13.8 + 0.1 * wave(t, 7.0)},
        {"advance", 12.0 + 20.0 * std::min(1.0, rpm / 4000.0) - 0.08 * tps},
        {"veCurr", ve},
        {"pw", 1.0 + 9.2 * ve / 100.0 * kpa / 100.0 * warm / 100.0},
        {"egoCorr", 100.0 + 3.0 * wave(t, 2.9)},
        {"warmCorr", warm},
        // The calibration windows' raw readings, for a description that names them: the
        // throttle's converter counts and the wide-band sensor's oxygen share in free air.
        {"tpsADC", 20.0 + 2.1 * tps},
        // The oxygen reading follows the ECU's trim of it and wanders one converter step up
        // and down over four answers: a reading lost moves an average of twenty by 0.005 at most.
        {"stallO2", freeAirO2(wbo2Trim) + kO2Wander[number % 4]},
        // The idle valve opens wider while the engine is cold; the idle tools read the
        // throttle under its own name.
        {"iacPos", std::min(60.0, std::max(35.0, 35.0 + (85.0 - clt) * 0.4))},
        {"throttle", tps},
    };

    Bytes data(kRealtimeLength - 2, 0);
    for (const auto& [name, value] : values)
        putChannel(data, name, value);
    return data;
}

bool SampleFirmwareEcu::putChannel(Bytes& data, const std::string& name, double value) const
{
    const auto found = m_channels.find(name);
    if (found == m_channels.end())
        return false;
    const Channel& channel = found->second;
    if (channel.offset < 0 || static_cast<size_t>(channel.offset + channel.size) > data.size())
        return false;
    const double scale = channel.scale == 0.0 ? 1.0 : channel.scale;
    const double raw = std::round(value / scale - channel.translate);
    const double top = std::ldexp(1.0, 8 * channel.size) - 1.0;
    const uint32_t stored = static_cast<uint32_t>(std::min(top, std::max(0.0, raw)));
    for (int i = 0; i < channel.size; ++i)
    {
        const int shift = 8 * (channel.size - 1 - i);
        data[static_cast<size_t>(channel.offset + i)] = static_cast<uint8_t>(stored >> shift);
    }
    return true;
}
