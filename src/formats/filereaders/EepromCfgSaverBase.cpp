/*
 * Turns a loaded EEPROM image into a text configuration file with a name=value line for each
 * symbol that fits the loaded bytes. parseHeader and parseMap supply the struct layouts and their
 * addresses, so they have to run before the file is saved. start calls download, which the derived
 * class supplies, and the end of loading is posted as an event. onGeneralEvent then saves the file
 * or reports the failure, so saving happens when that event is handled.
 */
#include "formats/filereaders/EepromCfgSaverBase.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "foundation/events/EepromRawDataEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "formats/filereaders/EepromCfgSaverListener.h"
#include "formats/lineparsers/HeaderParser.h"
#include "formats/lineparsers/StructSymbolBuilder.h"

#include <algorithm>
#include <map>

EepromCfgSaverBase::EepromCfgSaverBase(SymbolMgr* symbolMgr)
    : m_image(kEepromSize, 0), m_loadedCount(0), m_symbolMgr(symbolMgr), m_listener(nullptr),
      m_showProgress(false)
{
    Bind(wxEVT_GENERAL, &EepromCfgSaverBase::onGeneralEvent, this);
}

EepromCfgSaverBase::~EepromCfgSaverBase() = default;

void EepromCfgSaverBase::parseHeader(const wxString& headerPath, const wxString& makefilePath)
{
    m_headerParser = std::make_unique<HeaderParser>(makefilePath);
    m_headerParser->parseFile(headerPath, true);
    m_structs = m_headerParser->getInstances();
}

void EepromCfgSaverBase::parseMap(const wxString& mapPath)
{
    SimpleMapParser parser(&m_addresses);
    parser.parseFile(mapPath, true);
}

void EepromCfgSaverBase::start(bool showProgress, EepromCfgSaverListener* listener)
{
    // Both are set before download because the event handler reads them. The listener has to stay
    // valid until the completion event has been handled.
    m_showProgress = showProgress;
    m_listener = listener;
    if (m_showProgress && m_listener != nullptr)
        m_listener->showProgress();
    download();
}

void EepromCfgSaverBase::postDone()
{
    GeneralEvent* event = new GeneralEvent(0);
    // 0 stands for a complete image and 1 for any other count; onGeneralEvent chooses between
    // saving and the error by it.
    event->setIntValue(m_loadedCount == kEepromSize ? 0 : 1);
    // QueueEvent takes ownership of the event, so it is not deleted here.
    QueueEvent(event);
}

void EepromCfgSaverBase::loadImage(const unsigned char* data, size_t size)
{
    m_loadedCount = static_cast<int>(size);
    // Copied only when the size matches exactly, so the copy cannot run past the image. With
    // another size the image keeps its old bytes and the count makes postDone report a failure.
    if (size == m_image.size())
        std::copy(data, data + size, m_image.begin());
    postDone();
}

void EepromCfgSaverBase::onGeneralEvent(GeneralEvent& event)
{
    // Progress events are sorted out by their text before the int value is looked at, so one of
    // them cannot start a save.
    if (event.getText() == EepromRawDataEvent::kProgressText)
    {
        if (m_showProgress && m_listener != nullptr)
            m_listener->updateProgress(static_cast<int>(event.getDoubleValue()));
        return;
    }
    if (event.getIntValue() == 0)
    {
        saveConfig();
    }
    else if (event.getIntValue() == 1)
    {
        UserLog::log(UserLog::KIND_ERROR, "Could not save config");
        if (m_listener != nullptr)
            m_listener->showMessage("Config has NOT been saved.", "Error", true);
    }
    if (m_showProgress && m_listener != nullptr)
        m_listener->endProgress();
}

wxString EepromCfgSaverBase::saveConfig()
{
    // Used when no symbol manager was given. It is declared at function level so that it outlives
    // writeConfig, which reads the table's symbols through pointers.
    std::unique_ptr<SymbolMgr> temporary;
    SymbolMgr* table = m_symbolMgr;
    if (table == nullptr)
    {
        temporary = std::make_unique<SymbolMgr>();
        table = temporary.get();
    }
    StructSymbolBuilder builder(table);
    for (const auto& entry : m_addresses)
        builder.addInstance(m_structs, entry.first, static_cast<int>(entry.second));
    return writeConfig(table->getSymbols());
}

wxString EepromCfgSaverBase::makeFileName(const wxDateTime& time)
{
    return DirHelper::getEcuSaveDir(true) + "eepromcfg_" + time.Format("%Y.%m.%d_%H.%M.%S") +
           ".quorcfg2";
}

wxString EepromCfgSaverBase::writeHeader() const
{
    wxString header = "# CurrentTime: " + m_saveTime.Format("%Y-%m-%d %H:%M:%S") + "\n";
    header += "# ConfigVersion: 2.0\n";
    // The identity lines describe the firmware behind an ECU image; a source such as the dump
    // loader's "LOG" gets only the time and the format version.
    if (getSourceName() == "ECU")
    {
        // Without a known firmware the identity lines are left out rather than guessed.
        if (auto* info = dynamic_cast<FirmwareInfo*>(QuorContextHelper::getObject("FirmwareInfo")))
        {
            header += "# Version: " + info->getVersionString() + "\n";
            header += "# SerialNumber: " + info->getSerialNumber() + "\n";
            header += "# CompilationTime: " + info->getCompilationTime() + "\n";
            header += "# Signature: " + info->getSignature() + "\n";
            header += "# CompileOptions: " + info->getCompileOptionsText() + "\n";
        }
    }
    return header;
}

// Puts the bytes together with the highest first: 0x01 and 0x2C give 0x012C, which is 300. A size
// of 0 gives 0. The range is not checked here, so the caller has to make sure that offset + size
// stays within the image.
uint32_t EepromCfgSaverBase::readValue(int offset, int size) const
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | m_image[static_cast<size_t>(offset + i)];
    return value;
}

wxString EepromCfgSaverBase::writeConfig(const SymbolTable& symbols)
{
    // Taken once, before writeHeader reads it, so that the file name and the header show the same
    // moment.
    m_saveTime = wxDateTime::Now();
    const wxString path = makeFileName(m_saveTime);
    wxString text = writeHeader() + "\r\n";

    // Name order keeps the file the same for the same EEPROM.
    const std::map<wxString, Symbol*> sorted(symbols.begin(), symbols.end());
    for (const auto& entry : sorted)
    {
        const Symbol& symbol = *entry.second;
        const int offset = symbol.m_offset;
        // Held to 0..4 because readValue builds a 32-bit value.
        const int size = std::max(0, std::min(symbol.m_sizeOf, 4));
        if (offset < 0)
            continue;
        // A symbol fits when its last byte lies within the loaded bytes.
        if (symbol.m_order == 0)
        {
            // With 1024 bytes loaded, a two-byte symbol at offset 1022 is written and one at 1023
            // is left out.
            if (offset + size > m_loadedCount)
                continue;
            text += entry.first + "=" + wxString::Format("%02x", readValue(offset, size)) + "\r\n";
            continue;
        }
        // The whole array has to fit: shape 2 by 3 with two-byte elements at offset 10 makes 6
        // elements in bytes 10 to 21, so at least 22 bytes must be loaded.
        const long count = static_cast<long>(symbol.m_shape[0]) * symbol.m_shape[1];
        if (count < 0 || offset + count * size > m_loadedCount)
            continue;
        wxString line = entry.first + "=";
        for (long i = 0; i < count; ++i)
            line += wxString::Format("%02x,", readValue(static_cast<int>(offset + i * size), size));
        // Drops the comma after the last element: the bytes 1, 10 and 255 end up as 01,0a,ff.
        line.RemoveLast();
        text += line + "\r\n";
    }

    DirHelper::makePath(DirHelper::getEcuSaveDir());
    // Kept in a variable so that the buffer is alive while its data is written. Its length counts
    // UTF-8 bytes, not characters.
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxString reason;
    // On failure the log gets the path and the reason, the user log and the listener get a plain
    // message, and the empty return value tells the caller that there is no file.
    if (!FileHelper::writeAtomically(path, bytes.data(), bytes.length(), &reason))
    {
        Logger::log(Logger::LEVEL_ERROR, "EepromCfgSaverBase::writeConfig() cannot write " + path + ": " + reason);
        UserLog::log(UserLog::KIND_ERROR, "Could not save config");
        if (m_listener != nullptr)
            m_listener->showMessage("Config has NOT been saved.", "Error", true);
        return wxString();
    }
    UserLog::log(UserLog::KIND_SUCCESS, "Config has been saved to: " + path);
    if (m_listener != nullptr)
        m_listener->showMessage("Config has been saved. See log for details\n" + path, "Information",
                                false);
    return path;
}
