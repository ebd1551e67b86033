#include "zip_fixture.h"

#include <zlib.h>

#include <stdexcept>

namespace testsupport {
namespace {

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Raw deflate, as a ZIP member holds it: no zlib header or trailer.
std::string Deflated(const std::string& content) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    throw std::runtime_error("deflate");
  }
  return out;
}

// The fields that the local header and the central directory share, from "version needed".
std::string SharedFields(const ZipFixtureMember& member, const std::string& data,
                         std::uint32_t crc) {
  std::string out;
  Put16(out, 20);
  Put16(out, (member.encrypted ? 1u : 0u) | (member.utf8Name ? 0x800u : 0u));
  Put16(out, member.method.value_or(member.deflate ? 8 : 0));
  Put16(out, 0);       // time
  Put16(out, 0x5821);  // date: 2024-01-01
  Put32(out, crc);
  Put32(out, static_cast<std::uint32_t>(data.size()));
  Put32(out, member.declaredSize.value_or(static_cast<std::uint32_t>(member.content.size())));
  Put16(out, static_cast<std::uint32_t>(member.name.size()));
  Put16(out, 0);  // extra field length
  return out;
}

}  // namespace

std::string ZipBytes(const std::vector<ZipFixtureMember>& members) {
  std::string archive;
  std::string directory;
  for (const ZipFixtureMember& member : members) {
    const std::string data = member.deflate ? Deflated(member.content) : member.content;
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.content.data()),
                                         static_cast<uInt>(member.content.size())));
    const std::string shared = SharedFields(member, data, crc);
    const auto offset = static_cast<std::uint32_t>(archive.size());
    Put32(archive, 0x04034b50);
    archive += shared + member.name + data;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);  // made by
    directory += shared;
    Put16(directory, 0);  // comment length
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += member.name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  Put32(archive, 0x06054b50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, static_cast<std::uint32_t>(members.size()));
  Put16(archive, static_cast<std::uint32_t>(members.size()));
  Put32(archive, static_cast<std::uint32_t>(directory.size()));
  Put32(archive, directoryOffset);
  Put16(archive, 0);
  return archive;
}

}  // namespace testsupport
