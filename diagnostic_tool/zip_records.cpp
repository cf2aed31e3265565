// ZIP record layout (PKWARE's APPNOTE: local header 4.3.7, data descriptor
// 4.3.9, central header 4.3.12, ZIP64 extra 4.5.3, end records 4.3.14-4.3.16).
#include "zip_records.h"

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kDataDescriptorSignature = 0x08074b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

constexpr std::uint16_t kVersionDeflate = 20;
constexpr std::uint16_t kVersionZip64 = 45;
constexpr std::uint16_t kFlagDataDescriptor = 1 << 3;
constexpr std::uint16_t kFlagUtf8Name = 1 << 11;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint32_t kArchiveAttribute = 0x20;

void Put16(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 2; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void Put32(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void Put64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 32-bit field: the value, or the marker that sends readers to the ZIP64 field.
std::uint64_t Field32(std::uint64_t value) { return value < kZip32Limit ? value : kZip32Limit; }

// Both sizes go to the ZIP64 field when the local header announced them there.
bool CentralSizesInZip64(const ZipEntryRecord& entry) {
  return entry.zip64Sizes || entry.uncompressedSize >= kZip32Limit ||
         entry.compressedSize >= kZip32Limit;
}

std::uint16_t Flags(const ZipEntryRecord& entry) {
  return entry.utf8Name ? kFlagDataDescriptor | kFlagUtf8Name : kFlagDataDescriptor;
}

}  // namespace

DosDateTime ToDosDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) return {};
  DosDateTime dos;
  dos.date = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
  dos.time = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
  return dos;
}

bool NeedsZip64Sizes(std::uint64_t size) {
  return size >= kZip32Limit || size + (size >> 10) + 65536 >= kZip32Limit;
}

std::string LocalHeader(const ZipEntryRecord& entry) {
  std::string out;
  Put32(out, kLocalHeaderSignature);
  Put16(out, entry.zip64Sizes ? kVersionZip64 : kVersionDeflate);
  Put16(out, Flags(entry));
  Put16(out, kMethodDeflate);
  Put16(out, entry.modified.time);
  Put16(out, entry.modified.date);
  Put32(out, 0);  // CRC, in the data descriptor
  Put32(out, entry.zip64Sizes ? kZip32Limit : 0);
  Put32(out, entry.zip64Sizes ? kZip32Limit : 0);
  Put16(out, entry.name.size());
  Put16(out, entry.zip64Sizes ? 4 + 16 : 0);
  out += entry.name;
  if (entry.zip64Sizes) {
    // A local ZIP64 field holds both sizes, here zero until the descriptor.
    Put16(out, kZip64ExtraId);
    Put16(out, 16);
    Put64(out, 0);
    Put64(out, 0);
  }
  return out;
}

std::string DataDescriptor(const ZipEntryRecord& entry) {
  std::string out;
  Put32(out, kDataDescriptorSignature);
  Put32(out, entry.crc);
  if (entry.zip64Sizes) {
    Put64(out, entry.compressedSize);
    Put64(out, entry.uncompressedSize);
  } else {
    Put32(out, entry.compressedSize);
    Put32(out, entry.uncompressedSize);
  }
  return out;
}

std::string CentralHeader(const ZipEntryRecord& entry) {
  // The central ZIP64 field holds the values whose own field holds the
  // marker, in this order: both sizes or none, then the offset.
  const bool sizesInZip64 = CentralSizesInZip64(entry);
  const bool offsetInZip64 = entry.headerOffset >= kZip32Limit;
  std::string extra;
  if (sizesInZip64) {
    Put64(extra, entry.uncompressedSize);
    Put64(extra, entry.compressedSize);
  }
  if (offsetInZip64) Put64(extra, entry.headerOffset);
  const bool zip64 = !extra.empty();

  std::string out;
  Put32(out, kCentralHeaderSignature);
  Put16(out, zip64 ? kVersionZip64 : kVersionDeflate);  // made by (MS-DOS attributes)
  Put16(out, zip64 ? kVersionZip64 : kVersionDeflate);  // needed
  Put16(out, Flags(entry));
  Put16(out, kMethodDeflate);
  Put16(out, entry.modified.time);
  Put16(out, entry.modified.date);
  Put32(out, entry.crc);
  Put32(out, sizesInZip64 ? kZip32Limit : entry.compressedSize);
  Put32(out, sizesInZip64 ? kZip32Limit : entry.uncompressedSize);
  Put16(out, entry.name.size());
  Put16(out, extra.empty() ? 0 : 4 + extra.size());
  Put16(out, 0);  // comment length
  Put16(out, 0);  // disk number
  Put16(out, 0);  // internal attributes
  Put32(out, kArchiveAttribute);
  Put32(out, offsetInZip64 ? kZip32Limit : entry.headerOffset);
  out += entry.name;
  if (!extra.empty()) {
    Put16(out, kZip64ExtraId);
    Put16(out, extra.size());
    out += extra;
  }
  return out;
}

std::string EndRecords(std::uint64_t entryCount, std::uint64_t directoryOffset,
                       std::uint64_t directorySize) {
  const bool zip64 = entryCount >= kZip16Limit || directoryOffset >= kZip32Limit ||
                     directorySize >= kZip32Limit;
  std::string out;
  if (zip64) {
    const std::uint64_t zip64EndOffset = directoryOffset + directorySize;
    Put32(out, kZip64EndSignature);
    Put64(out, 44);  // size of the rest of this record
    Put16(out, kVersionZip64);
    Put16(out, kVersionZip64);
    Put32(out, 0);  // this disk
    Put32(out, 0);  // disk of the central directory
    Put64(out, entryCount);
    Put64(out, entryCount);
    Put64(out, directorySize);
    Put64(out, directoryOffset);
    Put32(out, kZip64LocatorSignature);
    Put32(out, 0);  // disk of the ZIP64 end record
    Put64(out, zip64EndOffset);
    Put32(out, 1);  // disks in all
  }
  const std::uint64_t count16 = entryCount < kZip16Limit ? entryCount : kZip16Limit;
  Put32(out, kEndSignature);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, count16);
  Put16(out, count16);
  Put32(out, Field32(directorySize));
  Put32(out, Field32(directoryOffset));
  Put16(out, 0);  // comment length
  return out;
}
