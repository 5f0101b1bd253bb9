/*
 * Ties one symbol in the data manager to a check-box matrix and labels eight matrix rows with
 * their injector or staging role and with other functions that use the same output. Row bits
 * travel from the manager to the matrix in update and back in storeValues. After loading the bits,
 * update passes the alternateCyl value to updateUsage, which gets the paired channel codes from
 * sharedChannels and has usersOf count the claims on each row. Row r stands for output code 16 *
 * r, and -1 marks a channel that is not in use.
 */
#include "tuning/ecusetup/STViewerCBMatrix.h"

#include "foundation/common/Logger.h"
#include "tuning/ecusetup/CheckBoxMatrix.h"
#include "tuning/ecusetup/CheckBoxMatrixViewer.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <cmath>

namespace
{
// Codes compare without their top bit.
int withoutTopBit(int code)
{
    // 176 becomes 48, while -1 passes through unchanged and so keeps its meaning of no channel.
    return code > 127 ? code - 128 : code;
}

// True for 0, 16, 32 and so on, the only codes a row can stand for; the sign test keeps -1 out.
bool lowNibbleZero(int code)
{
    return code >= 0 && (code & 0x0F) == 0;
}
}

// The output symbols are fetched once here, and usersOf walks that same list for every row.
STViewerCBMatrix::STViewerCBMatrix(const Symbol& symbol, CheckBoxMatrixViewer* owner, const SymbolTable& symbolIndex)
    : m_owner(owner), m_symbol(symbol), m_symbolIndex(symbolIndex), m_outputSymbols(OutputChannelSQL::getSymbols(true))
{
}

STViewerCBMatrix::~STViewerCBMatrix()
{
    detachFromDataMgr();
}

int STViewerCBMatrix::elementCount() const
{
    // The two extents are multiplied, so cells are addressed by one flat index: a 1 x 8 and an 8 x
    // 1 symbol both give 0 to 7.
    return m_symbol.m_shape[0] * m_symbol.m_shape[1];
}

wxString STViewerCBMatrix::getName()
{
    return "STViewerCBMatrix - " + m_symbol.m_name;
}

void STViewerCBMatrix::storeValues()
{
    if (!m_dataMgr)
        return;
    for (int i = 0; i < elementCount(); ++i)
        m_dataMgr->setValue(m_symbol, 0, i, m_owner->getRowBits(i));
}

void STViewerCBMatrix::commitValues()
{
    if (!m_dataMgr)
        return;
    // Only cell positions are passed here, not bits, so check-box changes reach the manager
    // through storeValues alone.
    for (int i = 0; i < elementCount(); ++i)
        m_dataMgr->commitCell(m_symbol, 0, i);
}

// Reads the first cell of a named symbol. On false, value is left untouched, which lets callers
// keep their defaults; an index entry holding a null pointer counts as not found.
bool STViewerCBMatrix::valueOf(const wxString& name, double& value) const
{
    const auto it = m_symbolIndex.find(name);
    if (it == m_symbolIndex.end() || !it->second || !m_dataMgr)
        return false;
    value = double(m_dataMgr->getValue(*it->second, 0, 0));
    return true;
}

bool STViewerCBMatrix::intOf(const wxString& name, int& value) const
{
    double v = 0;
    if (!valueOf(name, v))
        return false;
    value = int(std::trunc(v));
    return true;
}

bool STViewerCBMatrix::byteOf(const wxString& name, int& value) const
{
    if (!intOf(name, value))
        return false;
    // Keeps the low byte only, so -1 reads as 255 and 300 as 44.
    value &= 0xFF;
    return true;
}

void STViewerCBMatrix::update()
{
    if (!m_dataMgr)
        return;
    for (int i = 0; i < elementCount(); ++i)
        m_owner->setRowBits(i, int(std::trunc(double(m_dataMgr->getValue(m_symbol, 0, i)))));
    int count = 0;
    // Without this symbol the row bits are still refreshed, but the arrow length and the row
    // labels stay as they were.
    if (!intOf("alternateCyl", count))
        return;
    m_owner->getMatrix()->setArrowLength(count);
    updateUsage(count);
}

STViewerCBMatrix::ChannelCodes STViewerCBMatrix::sharedChannels() const
{
    ChannelCodes codes;
    int outType = 0;
    if (byteOf("camshaft_out_type", outType) && outType == 1)
    {
        const auto camshaft = [this](const wxString& names, const wxString& bits, int& main, int& dual) {
            int n = 0;
            int b = 0;
            // A names value of 15 means no channel, so both codes keep their initial values, just
            // as when a symbol is missing.
            if (!byteOf(names, n) || n == 15 || !byteOf(bits, b))
                return;
            if (b > 7)
                b -= 8;
            main = n + 16 * b;
            // Names 0 with bits 3 gives main 48 and dual 64. Bits 7 gives main 112 and no dual,
            // since the next code would pass 127.
            if (b < 7)
                dual = main + 16;
        };
        camshaft("vvti_channel_names", "vvti_channel_bits", codes.intakeMain, codes.intakeDual);
        camshaft("camshaft_ex_channel_names", "camshaft_ex_channel_bits", codes.exhaustMain, codes.exhaustDual);
        for (int* code : {&codes.intakeMain, &codes.intakeDual, &codes.exhaustMain, &codes.exhaustDual})
            *code = withoutTopBit(*code);
    }

    int dualSol = 0;
    if (byteOf("iac_dualsol", dualSol) && dualSol == 1)
    {
        if (!byteOf("iac_sol_channel_names", codes.idleNames))
        {
            codes.idleNames = -1;
            Logger::logMessage(0, "Error: iac_sol_channel_names symbol not found!");
        }
        else if (codes.idleNames != 15)
        {
            int b = 0;
            if (!byteOf("iac_sol_channel_bits_dual", b))
            {
                Logger::logMessage(0, "Error: iac_sol_channel_bits_dual symbol not found!");
            }
            else if (b < 7)
            {
                codes.idleMain = codes.idleNames + 16 * b;
                // The 144 is the next row's 16 plus the top bit, which is dropped below: names 0
                // with bits 2 gives main 32 and dual 176, which ends as 48.
                codes.idleDual = codes.idleNames + 16 * b + 144;
            }
            else
            {
                codes.idleMain = codes.idleNames + 16 * b + 16;
                codes.idleDual = codes.idleNames + 16 * b - 96;
            }
            codes.idleMain = withoutTopBit(codes.idleMain);
            codes.idleDual = withoutTopBit(codes.idleDual);
        }
    }
    return codes;
}

// Appends the name of each function found on the code to usage and returns a weight, not an exact
// count of those names. The caller only tests it against 0 and 1.
int STViewerCBMatrix::usersOf(int code, const ChannelCodes& codes, wxString& usage) const
{
    const int idleMain = codes.idleMain;
    const int idleDual = codes.idleDual;
    const int intakeMain = codes.intakeMain;
    const int intakeDual = codes.intakeDual;
    const int exhaustMain = codes.exhaustMain;
    const int exhaustDual = codes.exhaustDual;
    int users = 0;
    bool idleMainHere = false;
    bool intakeMainHere = false;
    bool exhaustMainHere = false;
    if (idleMain != -1 || idleDual != -1)
    {
        if (code == idleMain)
        {
            users = 1;
            usage += "Idle solenoid, ";
            idleMainHere = true;
        }
        else if (code == idleDual)
        {
            users = 1;
            usage += "Idle solenoid (dual), ";
        }
    }
    if (intakeMain != -1)
    {
        if (code == intakeMain)
        {
            ++users;
            usage += "Camshaft intake channel, ";
            intakeMainHere = true;
        }
        if (code == intakeDual)
        {
            ++users;
            usage += "Camshaft intake channel (dual), ";
        }
    }
    if (exhaustMain != -1)
    {
        if (code == exhaustMain)
        {
            ++users;
            usage += "Camshaft exhaust channel, ";
            exhaustMainHere = true;
        }
        if (code == exhaustDual)
        {
            ++users;
            usage += "Camshaft exhaust channel (dual), ";
        }
    }
    for (const auto& record : m_outputSymbols)
    {
        int v = 0;
        if (!intOf(record->name, v))
            continue;
        v = withoutTopBit(v);
        if (v != code)
            continue;
        // This function was already listed above as the main channel, so counting its own record
        // again would make it clash with itself.
        if ((record->name == "iac_sol_channel" && idleMainHere) ||
            (record->name == "camshaft_ex_channel" && exhaustMainHere) ||
            (record->name == "vvti_channel" && intakeMainHere))
            continue;
        ++users;
        usage += record->fullname + ", ";
        // A record sharing a paired channel's code adds extra weight: idle main on 32 plus another
        // output on 32 gives 3, though usage names two functions.
        if ((idleMain != -1 && v == idleMain) || (idleDual != -1 && v == idleDual))
            users += lowNibbleZero(codes.idleNames) ? 1 : 0;
        if ((intakeMain != -1 && v == intakeMain) || (intakeDual != -1 && v == intakeDual))
            users += int(lowNibbleZero(intakeMain)) + int(lowNibbleZero(intakeDual));
        if ((exhaustMain != -1 && v == exhaustMain) || (exhaustDual != -1 && v == exhaustDual))
            users += int(lowNibbleZero(exhaustMain)) + int(lowNibbleZero(exhaustDual));
    }
    // Drops the trailing comma and space left by the last name.
    if (!usage.empty())
        usage.RemoveLast(2);
    return users;
}

void STViewerCBMatrix::updateUsage(int count)
{
    double stageStart = 0;
    // A missing symbol or a threshold of 99.5 or more means no staging rows.
    const bool staging = valueOf("inj_stage2_start_tps", stageStart) && stageStart < 99.5;
    const ChannelCodes codes = sharedChannels();

    for (int r = 0; r < 8; ++r)
    {
        wxString usage;
        const int users = usersOf(16 * r, codes, usage);

        const bool pastInjectors = r > count;
        // Rows 0 to count are injectors, and the next count + 1 rows are staging. With count 3,
        // rows 4 to 7 become Staging 0 to 3.
        const bool outsideStaging = !staging || r >= 2 * count + 2;
        const wxString injector = wxString::Format("Injector %d", r);
        const wxString stage = wxString::Format("Staging %d", r - count - 1);
        const bool lastRowOfFour = r == 7 && count == 4;
        // An injector row is flagged as soon as one other function uses its output. A row with no
        // injector or staging role is simply labelled with its user, and flagged only when the
        // weight exceeds 1.
        if (!pastInjectors)
            m_owner->setRowUsage(r, injector, users > 0, users > 0 ? usage : wxString());
        else if (users == 0 && (outsideStaging || (r == 7 && (count == 4 || count == 6))))
            m_owner->setRowUsage(r, "(none)", false, wxString());
        else if (users == 0)
            m_owner->setRowUsage(r, stage, false, wxString());
        else if (outsideStaging || lastRowOfFour)
            m_owner->setRowUsage(r, usage, users > 1, users > 1 ? usage : wxString());
        else
            m_owner->setRowUsage(r, stage, true, usage);
    }
}
