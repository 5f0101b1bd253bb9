#include "tools/configtransfer/ConfigSaver2.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/progdlg.h>

#include <chrono>

namespace
{
const uint8_t kLinePacketType = 140;
const uint8_t kConfigEndPacketType = 143;
const int kProgressStyle =
    wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME | wxPD_SMOOTH;

// The C-locale bytes of the header, one per character.
std::string toBytes(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text)
        bytes.push_back(c.GetValue() <= 0xFF ? static_cast<char>(c.GetValue()) : '?');
    return bytes;
}

bool canWrite(const wxString& path)
{
    const wxFileName name(path);
    if (name.GetFullName().empty() || wxDirExists(path))
        return false;
    const wxString dir = name.GetPath().empty() ? wxString(".") : name.GetPath();
    if (!wxFileName::IsDirWritable(dir))
        return false;
    return !wxFileExists(path) || wxFileName::IsFileWritable(path);
}
}

ConfigSaver2::ConfigSaver2() : m_lineCount(0), m_open(false)
{
}

ConfigSaver2::~ConfigSaver2()
{
    close();
}

bool ConfigSaver2::open(const wxString& path, const wxString& header)
{
    close();
    m_writtenPath.clear();
    m_failure.clear();
    m_path = path;
    m_header = header;
    if (!canWrite(path))
    {
        Logger::logMessage(0, "bool ConfigSaver2::open() in line:%d cannot write the config file %s", __LINE__, path);
        return false;
    }
    m_open = true;
    m_content = toBytes(header);
    m_progressDialog = new bcProgressDialog("Download config in progress!", "Line:", 100, nullptr, kProgressStyle);
    return true;
}

void ConfigSaver2::onInputEvent(InputEvent& event)
{
    const VORUPacket packet = event.getPacket();
    if (packet.getType() == kLinePacketType)
    {
        if (m_open)
        {
            size_t length = packet.getLength();
            const uint8_t* payload = packet.getPayload();
            if (length > 0 && payload[length - 1] == 0)
                --length;
            if (m_content.size() + length + 1 > kMaxBytes)
            {
                fail(wxString::Format("The ECU sent more than %d MiB of configuration without its end; nothing "
                                      "was saved.",
                                      static_cast<int>(kMaxBytes >> 20)));
                event.Skip();
                return;
            }
            if (length > 0)
                m_content.append(reinterpret_cast<const char*>(payload), length);
            m_content.push_back('\n');
        }
        if (m_progressDialog)
        {
            ++m_lineCount;
            // The window shows every line's number, but lets the program run (and paints)
            // only every 50 ms: a yield for each of thousands of lines took minutes.
            const auto now = std::chrono::steady_clock::now();
            if (now - m_lastPulse >= std::chrono::milliseconds(50))
            {
                m_lastPulse = now;
                m_progressDialog->Pulse(wxString::Format("Line: %d", m_lineCount));
            }
            else
                m_progressDialog->setMessage(wxString::Format("Line: %d", m_lineCount));
        }
    }
    else if (packet.getType() == kConfigEndPacketType)
    {
        m_lineCount = 0;
        save();
        destroyDialog();
    }
    event.Skip();
}

void ConfigSaver2::save()
{
    if (!m_open)
    {
        Logger::logMessage(0, "void ConfigSaver2::save() in line:%d no config file open, nothing saved", __LINE__);
        return;
    }
    m_open = false;
    wxString reason;
    const bool saved = FileHelper::writeAtomically(m_path, m_content.data(), m_content.size(), &reason);
    std::string().swap(m_content);
    if (!saved)
    {
        Logger::log(Logger::LEVEL_ERROR, wxString::Format("void ConfigSaver2::save() in line:%d Firmware config "
                                                          "could not be saved to: %s: %s",
                                                          __LINE__, m_path, reason));
        return;
    }
    m_writtenPath = m_path;
    Logger::logMessage(0, "Firmware config has been saved to: " + m_path);
}

void ConfigSaver2::fail(const wxString& reason)
{
    Logger::log(Logger::LEVEL_ERROR,
                wxString::Format("void ConfigSaver2::fail() in line:%d Firmware config not saved to %s: %s", __LINE__,
                                 m_path, reason));
    close();
    m_failure = reason;
}

void ConfigSaver2::close()
{
    m_lineCount = 0;
    m_open = false;
    // Released, not only emptied: a failed download may have held megabytes.
    std::string().swap(m_content);
    destroyDialog();
}

bool ConfigSaver2::removeFile()
{
    if (m_path.empty() || m_writtenPath != m_path || !wxFileExists(m_path))
        return false;
    m_writtenPath.clear();
    return wxRemoveFile(m_path);
}

void ConfigSaver2::destroyDialog()
{
    if (!m_progressDialog)
        return;
    m_progressDialog->Destroy();
    m_progressDialog = nullptr;
}
