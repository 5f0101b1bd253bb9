#pragma once

#include "ecu/eculink/VORUPacket.h"

#include <cstdint>

// The AiM dash frame of a channel-value packet (type 0x91): channel, 0xA3, value high byte,
// value low byte, checksum. Writes the five bytes and returns true for such a packet with
// its three payload bytes; any other packet leaves the destination untouched.
bool voruPacketToAIMFrame(const VORUPacket& packet, uint8_t* frame);
