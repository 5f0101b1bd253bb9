#pragma once

#include <wx/dynarray.h>

// The escaped CRC frame of the ECU link: payload (its last byte the frame type), CRC-16/MODBUS
// of the payload low byte first, then the end byte. Payload and CRC bytes equal to the escape
// or the end byte go out as the escape followed by the byte XOR 0x20.
namespace EscapedCrcFrame
{
const int kEnd = 0x7E;
const int kEscape = 0x7D;
const int kEscapeXor = 0x20;
}

// Appends one byte (its low 8 bits), escaped when it must be.
void appendEscaped(int byte, wxArrayInt& output);
// Appends the whole frame of the payload (byte values, low 8 bits taken).
void encodeFrame(const wxArrayInt& payload, wxArrayInt& output);
