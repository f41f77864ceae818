#pragma once
// Record signatures and fixed sizes of the zip format, shared by the map
// zip's reader and writer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik::zipformat {

constexpr std::uint32_t localSignature = 0x04034B50;
constexpr std::uint32_t centralSignature = 0x02014B50;
constexpr std::uint32_t endSignature = 0x06054B50;
constexpr std::uint32_t descriptorSignature = 0x08074B50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t zip64Marker = 0xFFFFFFFF;
constexpr std::size_t endBytes = 22;
constexpr std::size_t centralBytes = 46;
constexpr std::size_t localBytes = 30;
constexpr std::uint16_t zip64ExtraID = 0x0001;

// The name rules of an entry's stored name bytes (the entry counted from 1):
// gives the name, or throws MapZip::ZipError. The writer applies the same
// rules, so that nothing it writes is refused when read back.
std::string entryName(ByteView bytes, std::size_t number);

}  // namespace tavik::zipformat
