// The byte layout of a ZIP archive's records (local header, data descriptor,
// central directory header, end records), ZIP64 where a value passes the
// classic limits. Little-endian throughout, whatever the host.
#pragma once

#include <cstdint>
#include <string>

// Local date and time of a file as MS-DOS keeps them (2-second steps, years
// from 1980).
struct DosDateTime {
  std::uint16_t date = (1 << 5) | 1;  // 1980-01-01
  std::uint16_t time = 0;
};

// DOS form of a local time; years before 1980 become 1980-01-01 00:00.
DosDateTime ToDosDateTime(int year, int month, int day, int hour, int minute, int second);

// What the central directory keeps of one entry.
struct ZipEntryRecord {
  std::string name;
  DosDateTime modified;
  std::uint32_t crc = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint64_t headerOffset = 0;
  // The local header announced 8-byte sizes (ZIP64 extra field and data
  // descriptor): chosen before the data is known, from its largest possible
  // size. The central header then carries both sizes in its ZIP64 field too,
  // so that readers comparing the two headers find them alike.
  bool zip64Sizes = false;
  // The name is UTF-8 with characters outside ASCII: flag bit 11 says so.
  bool utf8Name = false;
};

// A 16- or 32-bit field holds values below its all-ones marker; the marker
// itself and larger values move to the ZIP64 records.
inline constexpr std::uint64_t kZip32Limit = 0xFFFFFFFFu;
inline constexpr std::uint64_t kZip16Limit = 0xFFFFu;

// True when data of up to `size` bytes, deflated, could reach kZip32Limit:
// deflate adds at most a few bytes per 16 KiB stored and per flushed block.
bool NeedsZip64Sizes(std::uint64_t size);

// Local header with "sizes in the data descriptor" (flag bit 3): CRC and sizes
// are zero, or all-ones with a ZIP64 extra field of zero sizes.
std::string LocalHeader(const ZipEntryRecord& entry);
std::string DataDescriptor(const ZipEntryRecord& entry);
std::string CentralHeader(const ZipEntryRecord& entry);
// ZIP64 end record and locator when the count, size or offset need them, then
// the classic end record.
std::string EndRecords(std::uint64_t entryCount, std::uint64_t directoryOffset,
                       std::uint64_t directorySize);
