#pragma once

#include <cstdint>

// One fix as the GPS clients copy it out of the parser: numbers scaled to integers, the
// indicators as single characters. Fields a sentence does not carry keep their last value.
struct GpsData
{
    char reserved[5];
    // 30 RMC, 31 GGA, -1 after a reset.
    int32_t sentencetype;
    // hhmmss times 100 plus hundredths.
    int32_t UTC;
    char status;
    // ddmm.mmmm and dddmm.mmmm times 10000.
    int32_t latitude;
    char latitudeindicator;
    int32_t longnitude;
    char longnitudeindicator;
    // Tenths of a knot.
    uint16_t speed;
    int32_t course;
    // ddmmyy times 10.
    int32_t dateofposition;
    int32_t m_magneticvariation;
    char magneticvariationdirection;
    char modeindicator;
    int32_t positionindic;
    // Satellites in use, a plain count.
    int32_t noofsatellite;
    uint16_t horizontalprecision;
    // Tenths of a metre, with their sign.
    int32_t antennaheight;
    int32_t geodialheight;
    int32_t dgps;
    int32_t station;
    // The two hexadecimal digits after "*".
    uint8_t checksum;
    // 0 for a sentence whose checksum matched; consumers drop the fix otherwise.
    int32_t errorbyte;
};

// Turns the characters of a GPS receiver, one at a time, into the fix record: RMC and GGA
// sentences of the GPS talker are decoded, every other sentence is walked over. A field table
// chosen by the sentence id says what each field is. No allocation, no I/O (the dumps aside).
class NMEAParse
{
public:
    // parseChar answers besides the sentence kinds.
    enum Answer
    {
        TAKEN = -2,
        NO_SENTENCE = -1,
        OTHER_SENTENCE = 23,
        COMPLETE = 14
    };
    static constexpr int kRMC = 30;
    static constexpr int kGGA = 31;
    static constexpr int kPackedSize = 13;
    static constexpr int kBinarySize = 21;

    NMEAParse();
    virtual ~NMEAParse() = default;

    int parseChar(uint8_t c);
    // parseChar; true when the character ended a whole GGA sentence whose checksum matched,
    // the one sentence that tells a fix with its satellites.
    bool parseWholeGga(uint8_t c);
    // Clears the record; the parser's state stays.
    void reset();
    void packFix(uint8_t* out) const;
    // Fills the record from the binary buffer.
    void unpackFix();
    uint8_t* binaryBuffer() { return m_bin; }

    void print_struct(int n) const;
    void print_testvektor() const;
    void print_bin() const;

    GpsData gpsdata;
    const char* m_testvektor;
    uint8_t calculatedchecksum = 0;

private:
    void endField();
    void endNumber(int kind);
    void appendDigit(int digit);
    // One character of a field, by what the field is; each answers as parseChar does.
    int parseSentenceId(uint8_t c, bool terminator);
    int parseNumberChar(int kind, uint8_t c, bool terminator);
    int parseLetterChar(int kind, uint8_t c, bool terminator);
    int parseChecksumChar(uint8_t c);
    int skipOtherChar(uint8_t c);
    // A "*" before the last field of the sentence's table.
    int endFieldsEarly(int kind);

    uint8_t m_bin[kBinarySize] = {};
    const uint8_t* m_table;
    int32_t m_accumulator = 0;
    int8_t m_fraction = 0;
    int8_t m_decimals = -1;
    uint8_t m_recognised = 255;
    int8_t m_field = 0;
    bool m_negative = false;
};
