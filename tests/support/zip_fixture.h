#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One member of a ZIP archive made by ZipBytes.
struct ZipFixtureMember {
  // The name's bytes as the archive stores them.
  std::string name;
  std::string content;
  // Deflated when true, stored when false.
  bool deflate = true;
  // General purpose bit 11: the name is UTF-8 (CP437 when clear).
  bool utf8Name = false;
  // General purpose bit 0: the member is encrypted (its bytes are left as they are).
  bool encrypted = false;
  // The compression method written instead of the real one (19, IBM's LZ77, for one no reader here
  // has).
  std::optional<std::uint16_t> method = std::nullopt;
  // The uncompressed size written instead of the real one, in both headers.
  std::optional<std::uint32_t> declaredSize = std::nullopt;
};

// The bytes of a ZIP archive of members, written by hand from the published ZIP file format
// (local file headers, central directory, end of central directory record; no ZIP64).
std::string ZipBytes(const std::vector<ZipFixtureMember>& members);

}  // namespace testsupport
