/*
 * Decodes receiver text as a state machine: parseChar looks up the kind of the current field,
 * m_table[m_field], and hands the character to the helper for that kind, which stores into gpsdata
 * and moves m_field on at the field's end. The sentence id picks the table for the fields after
 * it. Values reach gpsdata as they arrive, before the checksum is known, so a reader must wait for
 * COMPLETE and then look at errorbyte. m_fraction is shared as id progress, decimal count and
 * checksum digit position, so it has to be 0 again when one use hands over to the next.
 */
#include "ecu/gps/NMEAParse.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kTableSize = 19;
// Index 0 of each table holds this, so characters between sentences are ignored. Index 1 must be
// kind 0 in each, as a "$" goes there while the previous sentence's table is still set.
constexpr uint8_t kNone = 255;

// Field index -> kind of field.
constexpr uint8_t kRmcTable[kTableSize] = {kNone, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                           kNone, kNone, kNone};
constexpr uint8_t kGgaTable[kTableSize] = {kNone, 0, 1, 3, 4, 5, 6, 15, 16, 17, 18, 22, 19, 22, 20, 21, 13, 14, kNone};
// Kind 23 takes everything up to the "*". The entry after the checksum is kNone, so these
// sentences never answer COMPLETE.
constexpr uint8_t kOtherTable[kTableSize] = {kNone, 0, 23, 13, kNone, kNone, kNone, kNone, kNone, kNone,
                                             kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};

// Through the GGA table 160339.000 is stored as 16033900, 4728.5725 as 47285725 and 164.1 as 1641.
constexpr const char* kTestVector =
    "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*52";

// Decimals kept per numeric kind, -1 for the others. The date keeps ddmmyy times 10 and the
// satellite count stays a plain count, as the GPS clients read them.
int decimalsOf(int kind)
{
    // A new numeric kind needs an entry here, in endNumber and in parseChar's switch; with -1 its
    // fraction digits would be dropped.
    switch (kind)
    {
    case 1:
        return 2;
    case 3:
    case 5:
        return 4;
    case 7:
    case 8:
    case 9:
    case 10:
    case 17:
    case 18:
    case 19:
        return 1;
    case 16:
    case 21:
        return 0;
    default:
        return -1;
    }
}

bool isTerminator(uint8_t c)
{
    return c == ',' || c == '*';
}

uint8_t hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 255;
}

// Holds at INT32_MAX instead of overflowing. The value is never negative here, as endNumber
// applies the sign after scaling.
int32_t times10(int32_t value)
{
    if (value > INT32_MAX / 10)
        return INT32_MAX;
    return value * 10;
}

void putBig(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
    {
        out[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

uint32_t getBig(const uint8_t* in, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | in[i];
    return value;
}
}

// The table is set before any sentence so that parseChar can index it at once; with m_field 0 it
// answers NO_SENTENCE until the first "$".
NMEAParse::NMEAParse() : m_testvektor(kTestVector), m_table(kRmcTable)
{
    reset();
}

void NMEAParse::reset()
{
    std::memset(&gpsdata, 0, sizeof(gpsdata));
    gpsdata.sentencetype = -1;
}

// m_accumulator is left to endNumber, since letter fields never fill it.
void NMEAParse::endField()
{
    m_fraction = 0;
    m_negative = false;
    ++m_field;
}

// Tests before multiplying, so nothing overflows: 214748364 followed by 7 gives 2147483647,
// followed by 8 it is held at INT32_MAX, and further digits keep it there.
void NMEAParse::appendDigit(int digit)
{
    if (m_accumulator > (INT32_MAX - digit) / 10)
        m_accumulator = INT32_MAX;
    else
        m_accumulator = m_accumulator * 10 + digit;
}

// Pads the digits to m_decimals places and stores them: a date of 230394, without a point, becomes
// 2303940, while 22.4 with one decimal is already 224. An empty field arrives with accumulator 0
// and so stores 0 over the former value.
void NMEAParse::endNumber(int kind)
{
    // Without a decimal point the number has no fraction digits: it is scaled like one.
    const int seen = m_fraction > 0 ? m_fraction - 1 : 0;
    for (int i = seen; i < m_decimals; ++i)
        m_accumulator = times10(m_accumulator);
    const int32_t value = m_negative ? -m_accumulator : m_accumulator;
    switch (kind)
    {
    case 1:
        gpsdata.UTC = value;
        break;
    case 3:
        gpsdata.latitude = value;
        break;
    case 5:
        gpsdata.longnitude = value;
        break;
    case 7:
        gpsdata.speed = static_cast<uint16_t>(value);
        break;
    case 8:
        gpsdata.course = value;
        break;
    case 9:
        gpsdata.dateofposition = value;
        break;
    case 10:
        gpsdata.m_magneticvariation = value;
        break;
    case 16:
        gpsdata.noofsatellite = value;
        break;
    case 17:
        gpsdata.horizontalprecision = static_cast<uint16_t>(value);
        break;
    case 18:
        gpsdata.antennaheight = value;
        break;
    case 19:
        gpsdata.geodialheight = value;
        break;
    case 21:
        gpsdata.station = value;
        break;
    default:
        break;
    }
    m_accumulator = 0;
    endField();
}

// Matches the id with m_fraction as the state: G 1, P 2, then R 3, M 4 and C for RMC, or G 5, G 6
// and A for GGA. A letter that does not fit leaves the state where it is.
int NMEAParse::parseSentenceId(uint8_t c, bool terminator)
{
    calculatedchecksum ^= c;
    if (!terminator)
    {
        uint8_t recognised = kNone;
        switch (m_fraction)
        {
        case 0:
            if (c == 'G')
                m_fraction = 1;
            break;
        case 1:
            if (c == 'P')
                m_fraction = 2;
            break;
        case 2:
            if (c == 'R')
                m_fraction = 3;
            else if (c == 'G')
                m_fraction = 5;
            break;
        case 3:
            if (c == 'M')
                m_fraction = 4;
            break;
        case 4:
            if (c == 'C')
                recognised = kRMC;
            break;
        case 5:
            if (c == 'G')
                m_fraction = 6;
            break;
        case 6:
            if (c == 'A')
                recognised = kGGA;
            break;
        default:
            break;
        }
        // Overwritten by each letter, so the id counts only if its last letter completed it:
        // GPRMCX ends as kNone.
        m_recognised = recognised;
        return TAKEN;
    }
    endField();
    if (m_recognised == kRMC || m_recognised == kGGA)
    {
        m_table = m_recognised == kRMC ? kRmcTable : kGgaTable;
        gpsdata.sentencetype = m_recognised;
        return m_recognised;
    }
    m_table = kOtherTable;
    return OTHER_SENTENCE;
}

int NMEAParse::parseNumberChar(int kind, uint8_t c, bool terminator)
{
    // The separator after a field counts in the checksum, but kind 21 is the last GGA field and
    // ends at the "*", where the sum stops. Kind 12 has the same place in RMC.
    if (kind != 21 || !terminator)
        calculatedchecksum ^= c;
    m_decimals = static_cast<int8_t>(decimalsOf(kind));
    if (terminator)
    {
        endNumber(kind);
        return TAKEN;
    }
    if (c == '-' && (kind == 18 || kind == 19))
    {
        m_negative = true;
        return TAKEN;
    }
    if (c != '.' && (c < '0' || c > '9'))
        return TAKEN;
    // m_fraction is 1 after the point and grows with each later digit. In 160339.000, with two
    // decimals kept, the third brings it to 4, above 3, and is cut off without rounding.
    if (m_fraction > 0)
    {
        ++m_fraction;
        if (m_fraction > m_decimals + 1)
            return TAKEN;
    }
    if (c == '.')
        m_fraction = 1;
    else
        appendDigit(c - '0');
    return TAKEN;
}

// An empty field, or a character outside the set its kind accepts, leaves the old value in place;
// the status (kind 2) takes any character. Kinds 20 and 22 store nothing and only count in the
// checksum.
int NMEAParse::parseLetterChar(int kind, uint8_t c, bool terminator)
{
    if (kind != 12 || !terminator)
        calculatedchecksum ^= c;
    if (terminator)
    {
        endField();
        return TAKEN;
    }
    if (kind == 2)
        gpsdata.status = static_cast<char>(c);
    else if (kind == 4 && (c == 'N' || c == 'S'))
        gpsdata.latitudeindicator = static_cast<char>(c);
    else if (kind == 6 && (c == 'E' || c == 'W'))
        gpsdata.longnitudeindicator = static_cast<char>(c);
    else if (kind == 11 && (c == 'E' || c == 'W'))
        gpsdata.magneticvariationdirection = static_cast<char>(c);
    else if (kind == 12 && (c == 'N' || c == 'A' || c == 'D' || c == 'E'))
        gpsdata.modeindicator = static_cast<char>(c);
    else if (kind == 15 && c >= '0' && c <= '2')
        gpsdata.positionindic = c - '0';
    return TAKEN;
}

// Takes the high digit first: for "52" the record holds 0x50, then 0x52. m_field then stands on
// kind 14, where the next character, normally the carriage return, makes parseChar answer
// COMPLETE.
int NMEAParse::parseChecksumChar(uint8_t c)
{
    if (m_fraction == 0)
    {
        gpsdata.checksum = static_cast<uint8_t>(hexValue(c) << 4);
        m_fraction = 1;
        return TAKEN;
    }
    gpsdata.checksum = static_cast<uint8_t>(gpsdata.checksum + hexValue(c));
    m_fraction = 0;
    ++m_field;
    gpsdata.errorbyte = gpsdata.checksum == calculatedchecksum ? 0 : 1;
    return TAKEN;
}

// Closes the open field through its own helper, so a trailing number is still scaled and stored,
// then jumps to the table's checksum entry, for example index 14 in RMC. Fields jumped over keep
// their old values.
int NMEAParse::endFieldsEarly(int kind)
{
    // Receivers of the older form end RMC before its mode field: the checksum follows
    // whatever field the "*" closes, and the "*" is no part of the sum.
    const uint8_t sum = calculatedchecksum;
    // These must stay the same kinds that parseChar sends to parseLetterChar.
    if (kind == 2 || kind == 4 || kind == 6 || kind == 11 || kind == 12 || kind == 15 || kind == 20 || kind == 22)
        parseLetterChar(kind, '*', true);
    else
        parseNumberChar(kind, '*', true);
    calculatedchecksum = sum;
    for (int field = 0; field < kTableSize; ++field)
        if (m_table[field] == 13)
        {
            m_field = static_cast<int8_t>(field);
            break;
        }
    m_fraction = 0;
    return TAKEN;
}

int NMEAParse::skipOtherChar(uint8_t c)
{
    if (c == '*')
    {
        // Index 3 is the checksum entry of kOtherTable.
        m_field = 3;
        m_fraction = 0;
    }
    else
        calculatedchecksum ^= c;
    return OTHER_SENTENCE;
}

int NMEAParse::parseChar(uint8_t c)
{
    // A "$" wins over any state, so a sentence cut short ends without COMPLETE, though the fields
    // it already stored remain.
    if (c == '$')
    {
        m_field = 1;
        calculatedchecksum = 0;
        m_fraction = 0;
        m_recognised = kNone;
        // Until COMPLETE, a 0 here does not mean that the checksum matched.
        gpsdata.errorbyte = 0;
        // Digits of an abandoned sentence never prefix the next one.
        m_accumulator = 0;
        m_negative = false;
        return TAKEN;
    }
    const int kind = m_field >= 0 && m_field < kTableSize ? m_table[m_field] : kNone;
    const bool terminator = isTerminator(c);
    // The id, the checksum and unrecognised sentences deal with a "*" themselves; in any other
    // field, the last one included, it closes the list.
    if (c == '*' && m_table != kOtherTable && kind != kNone && kind != 0 && kind != 13 && kind != 14)
        return endFieldsEarly(kind);
    switch (kind)
    {
    case 0:
        return parseSentenceId(c, terminator);
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
        return parseNumberChar(kind, c, terminator);

    case 2:
    case 4:
    case 6:
    case 11:
    case 12:
    case 15:
    case 20:
    case 22:
        return parseLetterChar(kind, c, terminator);

    case 13:
        return parseChecksumChar(c);

    case 14:
        m_field = 0;
        return COMPLETE;

    case 23:
        return skipOtherChar(c);

    default:
        return NO_SENTENCE;
    }
}

bool NMEAParse::parseWholeGga(uint8_t c)
{
    // parseChar stands first because it must consume every character. COMPLETE alone is not
    // enough, as it also follows a checksum mismatch.
    return parseChar(c) == COMPLETE && gpsdata.sentencetype == kGGA && gpsdata.errorbyte == 0;
}

void NMEAParse::packFix(uint8_t* out) const
{
    putBig(out, static_cast<uint32_t>(gpsdata.latitude), 4);
    putBig(out + 4, static_cast<uint32_t>(gpsdata.longnitude), 4);
    putBig(out + 8, static_cast<uint32_t>(gpsdata.geodialheight) & 0xFFFFFF, 3);
    putBig(out + 11, gpsdata.speed, 2);
    if (gpsdata.latitudeindicator == 'S')
        out[0] |= 0x80;
    if (gpsdata.longnitudeindicator == 'W')
        out[4] |= 0x80;
    // Set for any status but V, even the 0 left by a reset. GpsCommClient::pack uses the top bit
    // of its height the other way round, set without a fix.
    if (gpsdata.status == 'V')
        out[8] &= 0x7F;
    else
        out[8] |= 0x80;
}

// Needs binaryBuffer() filled first, in a layout that is not packFix's: UTC at 0, latitude at 4,
// longitude at 8, speed at 12, antennaheight at 15, horizontalprecision at 19. The reset clears
// all other fields, the hemisphere letters included.
void NMEAParse::unpackFix()
{
    reset();
    gpsdata.UTC = static_cast<int32_t>(getBig(m_bin, 4));
    gpsdata.latitude = static_cast<int32_t>(getBig(m_bin + 4, 4));
    gpsdata.longnitude = static_cast<int32_t>(getBig(m_bin + 8, 4));
    // Speed takes three bytes in the buffer, of which the low 16 bits are kept.
    gpsdata.speed = static_cast<uint16_t>(getBig(m_bin + 12, 3));
    gpsdata.antennaheight = static_cast<int32_t>(getBig(m_bin + 15, 4));
    gpsdata.horizontalprecision = static_cast<uint16_t>(getBig(m_bin + 19, 2));
}

void NMEAParse::print_struct(int /*n*/) const
{
    // After a reset the indicators are 0 and print as NUL characters.
    const GpsData& d = gpsdata;
    std::printf("print_struct(int n)\n");
    std::printf("sentencetype = %d\n", d.sentencetype);
    std::printf("UTC = %d\n", d.UTC);
    std::printf("status = %c\n", d.status);
    std::printf("latitude = %d\n", d.latitude);
    std::printf("latitudeindicator = %c\n", d.latitudeindicator);
    std::printf("longnitude = %d\n", d.longnitude);
    std::printf("longnitudeindicator = %c\n", d.longnitudeindicator);
    std::printf("speed = %d\n", d.speed);
    std::printf("course = %d\n", d.course);
    std::printf("dateofposition = %d\n", d.dateofposition);
    std::printf("m_magneticvariation = %d\n", d.m_magneticvariation);
    std::printf("magneticvariationdirection = %c\n", d.magneticvariationdirection);
    std::printf("modeindicator = %c\n", d.modeindicator);
    std::printf("positionindic = %d\n", d.positionindic);
    std::printf("noofsatellite = %d\n", d.noofsatellite);
    std::printf("horizontalprecision = %d\n", d.horizontalprecision);
    std::printf("antennaheight = %d\n", d.antennaheight);
    std::printf("geodialheight = %d\n", d.geodialheight);
    std::printf("dgps = %d\n", d.dgps);
    std::printf("station = %d\n", d.station);
    std::printf("errorbyte = %d\n", d.errorbyte);
    std::printf("calculatedchecksum = %d\n", calculatedchecksum);
    std::printf("recived checksum = %d\n", d.checksum);
}

void NMEAParse::print_testvektor() const
{
    std::printf("print_testvektor()\n");
    for (int n = 0; m_testvektor[n] != '\0'; ++n)
        std::printf("n=%d m_testvektor=%c\n ", n, m_testvektor[n]);
    std::printf("END print_testvektor()\n");
}

void NMEAParse::print_bin() const
{
    for (int n = 0; n < kBinarySize; ++n)
        std::printf("%d.bin value =%d\n", n, m_bin[n]);
}
