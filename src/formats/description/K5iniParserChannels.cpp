// The live-data sections of the description reader: output channels with the GPS, AiM and
// VORU data sections, the VORU protocol section and the Datalog columns.
#include "formats/description/K5iniParser.h"

#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "formats/expressions/Tokenizer.h"
#include "formats/lineparsers/ParserException.h"

#include <cstdint>
#include <memory>
#include <string_view>

using namespace std::string_view_literals;

// Reads one channel line in either of two forms: a braced token 1 is a calculated channel, the
// word scalar a stored one. A line of another kind is dropped without a message. Both forms then
// meet at the section check, which sets the record id and group before the symbol is filed.
void K5iniParser::parseOutputChannels(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    if (tokens.getView(0) == L"ochGetCommand"sv)
    {
        data.m_voruDescriptor.setOchGetCommand(tokens.getText(1));
        return;
    }
    const bool calculated = tokens.getType(1) == TOKEN_BRACE;
    if (!calculated && tokens.getView(1) != L"scalar"sv)
        return;

    // Held by the pointer until it is filed, so the early return on a bad type frees it.
    std::unique_ptr<Symbol> symbol(new Symbol);
    Symbol& s = *symbol;
    if (calculated)
    {
        s.setExpression(tokens.getText(0), tokens.getText(1));
        if (m_priv->m_traceEnabled)
            m_priv->m_trace += "add expr : " + s.toString();
        tokens.copyText(2, s.m_loText);
        tokens.copyText(3, s.m_hiText);
    }
    else
    {
        // The offset is a plain number here; channels are not placed by name.
        s.setDefinition(tokens.getText(0), tokens.getText(4), false, m_priv->m_page, tokens.getInteger(3));
        // The default for a stored channel; the GPSData, AIMData and VORUData branches below
        // overwrite it.
        s.m_recordId = VORUDescriptor::VORU_OUTPUT_CHANNEL_PAGE;
        try
        {
            parseType(s, tokens.getView(2));
        }
        catch (const ParserException& e)
        {
            m_priv->m_messages.Add(e.getMessage());
            return;
        }
        s.setScaling(tokens.getNumber(5), tokens.getNumber(6), tokens.getNumber(7), tokens.getNumber(8),
                     tokens.getInteger(9));
        tokens.copyText(7, s.m_loText);
        tokens.copyText(8, s.m_hiText);
        if (m_priv->m_traceEnabled)
            m_priv->m_trace += "add " + tokens.getText(1) + " : " + s.toString();
        // Needs the size set by parseType. The mark is the index of the last byte used, not a
        // length: a U16 at offset 10 gives 10 + 2 - 1 = 11. The sum is 64 bits wide so that an
        // offset near the int limit cannot wrap.
        const int64_t lastByte = int64_t(s.getOffset()) + s.m_sizeOf - 1;
        if (lastByte > data.m_outputChannelHighWater)
            data.m_outputChannelHighWater = static_cast<int>(std::min<int64_t>(lastByte, INT32_MAX));
    }

    const std::wstring_view section(m_priv->m_section.wc_str(), m_priv->m_section.length());
    if (section == L"GPSData"sv)
    {
        s.m_recordId = VORUDescriptor::VORU_GPS_PAGE;
        s.m_group = data.getSymbolGroup("GPSData");
    }
    else if (section == L"AIMData"sv)
    {
        s.m_recordId = VORUDescriptor::VORU_AIM_CHANNEL;
        s.m_group = data.getSymbolGroup("AIMData");
        // In a stored channel this is the same token that was read above as a limit.
        s.m_groupParam = tokens.getInteger(7);
    }
    else if (section == L"VORUData"sv)
    {
        s.m_recordId = 0;
    }
    // Ownership leaves the pointer here, before the result is known; the message still reads s, so
    // a refused symbol has to outlive the call.
    if (!data.addSymbol(symbol.release()))
        addLineMessage("Duplicate symbol! : " + s.m_name);
}

// Keywords match in any case here, unlike in the channel and Datalog readers; an unknown one is
// ignored.
void K5iniParser::parseVoru(const Tokenizer& tokens)
{
    VORUDescriptor& voru = m_priv->m_configData->m_voruDescriptor;
    if (tokens.isSameNoCase(0, L"realtime_page"))
    {
        voru.addRealTimePage(tokens.getText(1), tokens.getText(2));
    }
    else if (tokens.isSameNoCase(0, L"burnCommand"))
    {
        voru.setBurnCommand(tokens.getText(1));
    }
    else if (tokens.isSameNoCase(0, L"page"))
    {
        const int page = tokens.getInteger(1);
        voru.addPage(page, tokens.getText(2), tokens.getText(3), tokens.getText(4));
        // Every token after the fourth names a table of this page: a line of seven tokens adds
        // tokens 5 and 6, one of five adds none.
        for (size_t i = 5; i < tokens.getCount(); ++i)
            voru.addVORUTableToPage(page, tokens.getText(i));
    }
    else if (tokens.isSameNoCase(0, L"voru_table"))
    {
        voru.setVORUTableInfo(tokens.getText(1), tokens.getInteger(2), tokens.getInteger(3), tokens.getText(4));
    }
    else if (tokens.isSameNoCase(0, L"voru_config"))
    {
        voru.setVORUConfigInfo(tokens.getText(1), tokens.getInteger(2), tokens.getInteger(3), tokens.getText(4));
    }
    else if (tokens.isSameNoCase(0, L"qt_2_ecu_id"))
    {
        voru.addQt2EcuId(tokens.getInteger(1), tokens.getInteger(2));
    }
}

// Only lines starting with exactly entry give a column; others are passed over silently.
void K5iniParser::parseDatalog(const Tokenizer& tokens)
{
    if (tokens.getView(0) == L"entry"sv)
        m_priv->m_configData->addDatalogEntry(tokens.getText(1), tokens.getText(2), tokens.getText(3),
                                              tokens.getText(4));
}
