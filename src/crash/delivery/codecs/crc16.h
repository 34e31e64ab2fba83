#pragma once
// CRC-16 with polynomial 0x1021, start value 0, most significant bit first and no
// final XOR (the XMODEM variant): the short identifier of a report.

#include <cstdint>
#include <string_view>

namespace tessalo {

uint16_t Crc16Text(std::string_view text);

}  // namespace tessalo
