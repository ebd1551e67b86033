#include "archive/zip_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <string_view>
#include <utility>

#include "base/error.h"
#include "xml/byte_source.h"

namespace archive {
namespace {

// Deflate cannot pass about 1032 to 1; an invoice's text compresses tens of times at most.
constexpr std::uint64_t kBombRatio = 1000;

// The Portuguese reason for a code of the ZIP library.
std::string Reason(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "não é um arquivo ZIP, ou está truncado (falta o seu índice final).";
    case ZIP_ER_INCONS:
    case ZIP_ER_MULTIDISK:
      return "o arquivo ZIP está danificado (o seu índice não confere com o conteúdo).";
    case ZIP_ER_CRC:
      return "os dados estão danificados (a soma de verificação não confere).";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return "os dados compactados estão danificados.";
    case ZIP_ER_EOF:
      return "o arquivo ZIP termina antes do fim dos dados (está truncado).";
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
      return "não foi possível abrir o arquivo.";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
      return "não foi possível ler o arquivo.";
    case ZIP_ER_MEMORY:
      return "memória insuficiente para lê-lo.";
    case ZIP_ER_COMPNOTSUPP:
      return "o método de compactação não é suportado (só \"stored\" e \"deflate\" são lidos).";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "está protegido por senha (criptografado).";
    default:
      return "o arquivo ZIP não pôde ser lido (erro " + std::to_string(code) +
             " da biblioteca ZIP).";
  }
}

[[noreturn]] void Fail(int code) {
  throw base::Error(Reason(code));
}

[[noreturn]] void Fail(zip_error_t& error) {
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  Fail(code);
}

// Closes a member on every path out of the read.
struct OpenMember {
  zip_file_t* file;
  ~OpenMember() { zip_fclose(file); }
};

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* const source = FileSource(path, &error);
  if (source == nullptr) {
    Fail(error);
  }
  return Open(source, &error);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenBytes(xml::ByteBuffer bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // Moving the buffer keeps its storage where it is, so the source may point at it now.
  zip_source_t* const source = zip_source_buffer_create(bytes.Data(), bytes.Size(), 0, &error);
  if (source == nullptr) {
    Fail(error);
  }
  std::unique_ptr<ZipArchive> opened = Open(source, &error);
  opened->bytes_ = std::move(bytes);
  return opened;
}

std::unique_ptr<ZipArchive> ZipArchive::Open(zip_source* source, zip_error* error) {
  // ZIP_RDONLY: the archive is never changed. Without ZIP_CHECKCONS one damaged member does not
  // take the others with it; each member's own read finds its damage.
  zip_t* const handle = zip_open_from_source(source, ZIP_RDONLY, error);
  if (handle == nullptr) {
    zip_source_free(source);
    Fail(*error);
  }
  zip_error_fini(error);
  std::unique_ptr<ZipArchive> opened(new ZipArchive());
  opened->archive_ = handle;
  const zip_int64_t count = zip_get_num_entries(handle, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* const name = zip_get_name(handle, index, ZIP_FL_ENC_STRICT);
    if (name == nullptr) {
      Fail(zip_error_code_zip(zip_get_error(handle)));
    }
    const std::string_view text(name);
    if (!text.empty() && text.back() != '/') {
      opened->members_.push_back({index, std::string(text)});
    }
  }
  return opened;
}

void ZipArchive::DecompressorDeleter::operator()(libdeflate_decompressor* decompressor) const {
  libdeflate_free_decompressor(decompressor);
}

ZipArchive::~ZipArchive() {
  if (archive_ != nullptr) {
    zip_discard(archive_);
  }
}

void ZipArchive::ReadMember(const ZipMember& member, xml::ByteBuffer& buffer) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, member.index, 0, &stat) != 0) {
    Fail(zip_error_code_zip(zip_get_error(archive_)));
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    Fail(ZIP_ER_ENCRNOTSUPP);
  }
  if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
      !zip_compression_method_supported(stat.comp_method, 0)) {
    Fail(ZIP_ER_COMPNOTSUPP);
  }
  const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
  if (size > static_cast<std::uint64_t>(xml::kLargestDocument)) {
    throw base::Error("é grande demais para uma nota fiscal (declara mais de 64 MB).");
  }
  if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0 && size / kBombRatio > stat.comp_size) {
    throw base::Error(
        "a taxa de compactação é maior do que a de qualquer nota fiscal (mais de 1000 para 1); "
        "por segurança ele não é lido.");
  }
  const bool deflated = stat.comp_method == ZIP_CM_DEFLATE;
  if ((stat.valid & ZIP_STAT_CRC) == 0 || (stat.comp_method != ZIP_CM_STORE && !deflated)) {
    Fail(ZIP_ER_COMPNOTSUPP);
  }
  // The member's bytes as stored, inflated here in one call by one decompressor kept for the
  // whole archive, rather than by a new stream of the library's for each member, fed in pieces.
  const std::uint64_t stored = stat.comp_size;
  if (stored > static_cast<std::uint64_t>(xml::kLargestDocument)) {
    throw base::Error("é grande demais para uma nota fiscal (declara mais de 64 MB).");
  }
  xml::ByteBuffer& raw = deflated ? stored_ : buffer;
  ReadStored(member, static_cast<std::size_t>(stored), raw);
  if (deflated) {
    Inflate(raw, static_cast<std::size_t>(size), buffer);
  } else if (stored != size) {
    throw base::Error("os dados não conferem com o tamanho declarado no arquivo ZIP.");
  }
  if (libdeflate_crc32(0, buffer.Data(), buffer.Size()) != stat.crc) {
    Fail(ZIP_ER_CRC);
  }
}

void ZipArchive::ReadStored(const ZipMember& member, std::size_t size, xml::ByteBuffer& raw) const {
  zip_file_t* const file = zip_fopen_index(archive_, member.index, ZIP_FL_COMPRESSED);
  if (file == nullptr) {
    Fail(zip_error_code_zip(zip_get_error(archive_)));
  }
  const OpenMember open{file};
  char* const data = raw.Resize(size);
  std::size_t done = 0;
  while (done < size) {
    const zip_int64_t got = zip_fread(file, data + done, size - done);
    if (got < 0) {
      Fail(zip_error_code_zip(zip_file_get_error(file)));
    }
    if (got == 0) {
      Fail(ZIP_ER_EOF);
    }
    done += static_cast<std::size_t>(got);
  }
}

void ZipArchive::Inflate(xml::ByteBuffer& raw, std::size_t size, xml::ByteBuffer& buffer) const {
  if (!inflater_) {
    inflater_.reset(libdeflate_alloc_decompressor());
    if (!inflater_) {
      Fail(ZIP_ER_MEMORY);
    }
  }
  // One byte more than declared, so that a member holding more is told from one that ends.
  char* const data = buffer.Resize(size + 1);
  std::size_t inflated = 0;
  // Raw deflate, as a ZIP member holds it: no zlib header or trailer.
  const libdeflate_result result = libdeflate_deflate_decompress(
      inflater_.get(), raw.Data(), raw.Size(), data, size + 1, &inflated);
  if (result == LIBDEFLATE_SUCCESS && inflated == size) {
    buffer.Resize(size);
    return;
  }
  if (result == LIBDEFLATE_SUCCESS || result == LIBDEFLATE_INSUFFICIENT_SPACE) {
    throw base::Error("os dados não conferem com o tamanho declarado no arquivo ZIP.");
  }
  Fail(ZIP_ER_COMPRESSED_DATA);
}

}  // namespace archive
