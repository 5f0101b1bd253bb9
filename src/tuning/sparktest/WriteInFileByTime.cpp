#include "tuning/sparktest/WriteInFileByTime.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <wx/filename.h>
#include <wx/thread.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace
{
// Event name and value-set name of each value a line needs, in the order OnUpdateViewer
// reads them.
struct Carried
{
    const char* event;
    const char* table;
};
const Carried kCarried[] = {{"missing", "missing"},   {"phase", "phase"},     {"rpm", "rpm"},
                            {"dwell", "dwell"},       {"missing2", "missing2"}, {"phase2", "phase2"},
                            {"dwell2", "dwell2"},     {"pw", "pulse_width"},  {"pw2", "pulse_width2"},
                            {"Dphase", "Dphase"},     {"Dphase2", "Dphase2"}};
enum CarriedIndex
{
    MISSING,
    PHASE,
    RPM,
    DWELL,
    MISSING2,
    PHASE2,
    DWELL2,
    PW,
    PW2,
    DPHASE,
    DPHASE2,
    CARRIED_COUNT
};

const char* const kColumnLine = "time\tSpark\tSparkW\tSpark_ch2\tSparkW_ch2\trpm\tdwell\tdwell_ch2\tmissing\t"
                                "missingRatio\tmissing_ch2\tmissingRatio_ch2\tpw_ch1\tpw_ch2\tdwell_pos_ch1\t"
                                "dwell_pos_ch2";

// Toward zero; values beyond the integer range (or not numbers) would be undefined to convert.
long truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<long>::min()))
        return std::numeric_limits<long>::min();
    if (value >= static_cast<double>(std::numeric_limits<long>::max()))
        return std::numeric_limits<long>::max();
    return static_cast<long>(value);
}

// The low 8 bits of the value as a 16-bit integer.
uint8_t ringByte(double value)
{
    return static_cast<uint8_t>(static_cast<unsigned long>(truncated(value)) & 0xFF);
}

// The ring's sum as a percentage of its length, in the 16 bits its sum is kept in; for rings
// of 0s and 1s the share of missing sparks.
uint8_t ratioOf(const uint8_t (&ring)[WriteInFileByTime::kRingSize])
{
    uint16_t sum = 0;
    for (uint8_t value : ring)
        sum = static_cast<uint16_t>(sum + value);
    const auto scaled = static_cast<uint16_t>(sum * 100u);
    return static_cast<uint8_t>(scaled / WriteInFileByTime::kRingSize);
}

long carriedValue(const wxVariantHash& values, CarriedIndex index)
{
    const auto found = values.find(kCarried[index].event);
    return found == values.end() ? 0 : truncated(found->second.GetDouble());
}
}

WriteInFileByTime::WriteInFileByTime()
    : WriteInFileByTime(wxDateTime::Now())
{
}

WriteInFileByTime::WriteInFileByTime(const wxDateTime& created)
{
    Bind(wxEVT_UPDATE_VIEWER, &WriteInFileByTime::OnUpdateViewer, this);
    openFile(created);
    writeText(wxString("#k5GUI\n") + kColumnLine + "\n");
}

WriteInFileByTime::~WriteInFileByTime()
{
    // Waits for a push under way: the consumer thread never calls a viewer being destroyed.
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
    m_file.Close();
}

wxString WriteInFileByTime::baseNameFor(const wxDateTime& created)
{
    // The month/day/year and hours:minutes:seconds of the "C" locale, whatever locale is set.
    return "test" + created.Format("%m_%d_%y") + "_" + created.Format("%H_%M_%S");
}

long WriteInFileByTime::foldPhase(long phase)
{
    long w = phase % 360;
    if (w > 230)
        w = 230 + (230 - w) / 10;
    if (w <= 129)
        w = 130 - (130 - w) / 10;
    return w;
}

void WriteInFileByTime::openFile(const wxDateTime& created)
{
    // The program's own logs folder, never a shared temporary one: nobody else can have
    // placed a file or a link under the name.
    const wxString folder = DirHelper::getDir(DirHelper::DIR_LOGS, true);
    const wxString base = baseNameFor(created);
    if (folder.empty())
    {
        Logger::log(Logger::LEVEL_ERROR, "WriteInFileByTime: no logs folder for the samples file " + base + ".txt");
        UserLog::log(UserLog::KIND_ERROR, "The spark samples cannot be recorded: the program has no logs folder.");
        return;
    }
    // Recorders started within one second take the next free number.
    constexpr int kTries = 1000;
    int error = 0;
    for (int attempt = 1; attempt <= kTries; ++attempt)
    {
        const wxString name = folder + base + (attempt == 1 ? wxString() : wxString::Format("-%d", attempt)) + ".txt";
        const int fd = ::open(name.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            m_file.Attach(fd);
            m_path = name;
            Logger::logMessage(0, L"WriteInFileByTime::WriteInFileByTime() file name %s", name);
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    const wxString reason = error == EEXIST ? wxString("every name is taken") : wxString(std::strerror(error));
    Logger::log(Logger::LEVEL_ERROR,
                "WriteInFileByTime: cannot create the samples file " + folder + base + ".txt: " + reason);
    UserLog::log(UserLog::KIND_ERROR, "The spark samples cannot be recorded: no file can be created in " + folder + " (" + reason + ").");
}

void WriteInFileByTime::writeText(const wxString& text)
{
    if (!m_file.IsOpened())
        return;
    const wxScopedCharBuffer bytes = text.utf8_str();
    m_file.Write(bytes.data(), bytes.length());
}

void WriteInFileByTime::refresh(DoubleHash* table)
{
    if (m_refreshCount < kWarmUp)
    {
        ++m_refreshCount;
        return;
    }
    UpdateViewerEvent event(0);
    wxVariantHash& values = event.getValues();
    for (const Carried& carried : kCarried)
    {
        const double value = LiveReading::valueOrAdded(table, carried.table);
        // A set of a lost input is no sample: no line, and the missing-spark share keeps to
        // real sparks.
        if (!LiveValue::isLive(value))
            return;
        values[carried.event] = value;
    }

    m_missingRing[m_ringPos] = ringByte(values[kCarried[MISSING].event].GetDouble());
    m_missingRing2[m_ringPos] = ringByte(values[kCarried[MISSING2].event].GetDouble());
    m_ringPos = static_cast<uint16_t>(m_ringPos + 1 == kRingSize ? 0 : m_ringPos + 1);
    m_missingRatio = ratioOf(m_missingRing);
    m_missingRatio2 = ratioOf(m_missingRing2);
    AddPendingEvent(event);
}

void WriteInFileByTime::OnUpdateViewer(UpdateViewerEvent& event)
{
    wxASSERT_MSG(wxThread::IsMain(), "the recorder writes only on the GUI thread");
    const wxVariantHash& values = event.getValues();
    long value[CARRIED_COUNT];
    for (int index = 0; index < CARRIED_COUNT; ++index)
        value[index] = carriedValue(values, static_cast<CarriedIndex>(index));
    if (value[MISSING] != 0)
        ++m_missingCount;
    if (value[MISSING2] != 0)
        ++m_missingCount2;

    wxString line = wxDateTime::UNow().Format("%S.%l");
    const long fields[] = {value[PHASE],
                           foldPhase(value[PHASE]),
                           value[PHASE2],
                           foldPhase(value[PHASE2]),
                           value[RPM],
                           value[DWELL],
                           value[DWELL2],
                           m_missingCount,
                           m_missingRatio.load(),
                           m_missingCount2,
                           m_missingRatio2.load(),
                           value[PW],
                           value[PW2],
                           value[DPHASE],
                           value[DPHASE2]};
    for (long field : fields)
        line << '\t' << wxString::Format("%ld", field);
    line << '\n';
    writeText(line);
}
