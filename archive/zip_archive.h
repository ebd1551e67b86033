#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xml/byte_buffer.h"

struct zip;
struct zip_error;
struct zip_source;
struct libdeflate_decompressor;

namespace archive {

// A member of a ZIP archive as its central directory lists it.
struct ZipMember {
  // Its place in the central directory.
  std::uint64_t index = 0;
  // Its name in UTF-8, "/" between its folders: converted from CP437 unless the archive flags
  // it (general purpose bit 11) as UTF-8.
  std::string name;
};

// A ZIP archive open for reading, from a file or from bytes in memory. Only its central
// directory is read on opening; members are decompressed in memory when asked for, and nothing
// is ever written or unpacked to disk.
class ZipArchive {
 public:
  // Opens the archive file at path read-only and reads its central directory. Raises base::Error
  // whose message is the Portuguese reason alone when it cannot be read or is no ZIP archive
  // (one truncated or damaged included).
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path);

  // OpenFile over bytes in memory, which the archive keeps for as long as it lives.
  static std::unique_ptr<ZipArchive> OpenBytes(xml::ByteBuffer bytes);

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Every member that is not a folder, in the central directory's order; empty for an archive
  // of none.
  const std::vector<ZipMember>& Members() const { return members_; }

  // Reads member whole into buffer, decompressed in memory. Raises base::Error whose message is
  // the Portuguese reason alone when the member is encrypted, compressed by a method this reader
  // lacks, declares or holds more than xml::kLargestDocument bytes, is compressed at a ratio only
  // a compression bomb reaches, or is damaged (its checksum included).
  void ReadMember(const ZipMember& member, xml::ByteBuffer& buffer) const;

 private:
  ZipArchive() = default;
  static std::unique_ptr<ZipArchive> Open(zip_source* source, zip_error* error);

  // The system's part, one file per platform (zip_archive_<platform>.cpp): a source reading the
  // file at path, never writing it; nullptr with error set when it cannot be made.
  static zip_source* FileSource(const std::string& path, zip_error* error);

  // The member's bytes as the archive stores them, into raw (size bytes long); raises as
  // ReadMember does.
  void ReadStored(const ZipMember& member, std::size_t size, xml::ByteBuffer& raw) const;
  // Inflates raw into buffer, which must come out size bytes long; raises as ReadMember does.
  void Inflate(xml::ByteBuffer& raw, std::size_t size, xml::ByteBuffer& buffer) const;

  struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const;
  };

  zip* archive_ = nullptr;
  // Kept from member to member, so that reading one allocates nothing once the largest is read.
  mutable xml::ByteBuffer stored_;
  mutable std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater_;
  // The bytes of an archive opened from memory.
  xml::ByteBuffer bytes_;
  std::vector<ZipMember> members_;
};

}  // namespace archive
