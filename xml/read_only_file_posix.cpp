#include "xml/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "xml/load_error.h"
#include "base/error.h"

namespace xml {
namespace {

[[noreturn]] void Fail(std::string_view reason) {
  throw base::Error(LoadErrorMessage(reason));
}

std::string OpenFailureReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "O arquivo não existe.";
    case EACCES:
    case EPERM:
      return "Sem permissão para ler o arquivo.";
    case ELOOP:
      return "O caminho é um link simbólico que não leva a um arquivo (os links formam um laço).";
    default:
      return "Não foi possível abrir o arquivo (erro " + std::to_string(error) + ").";
  }
}

std::string ReadFailureReason(int error) {
  return "Não foi possível ler o arquivo (erro " + std::to_string(error) + ").";
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
  const int descriptor = static_cast<int>(handle_);
  if (descriptor < 0) {
    Fail(OpenFailureReason(errno));
  }
  struct stat status {};
  const int statResult = ::fstat(descriptor, &status);
  const int statError = errno;
  if (statResult != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    if (statResult != 0) {
      Fail(OpenFailureReason(statError));
    }
    Fail(S_ISDIR(status.st_mode) ? "O caminho indicado é uma pasta, não um arquivo."
                                 : "O caminho indicado não é um arquivo comum.");
  }
  size_ = status.st_size;
}

ReadOnlyFile::~ReadOnlyFile() {
  ::close(static_cast<int>(handle_));
}

void ReadOnlyFile::ReadAll(ByteBuffer& buffer) const {
  // A real invoice is far smaller; reading a stray multi-gigabyte file could exhaust memory and
  // lose the whole run.
  constexpr std::int64_t kLargestInvoice = std::int64_t{64} * 1024 * 1024;
  if (size_ > kLargestInvoice) {
    Fail("O arquivo é grande demais para uma nota fiscal (mais de 64 MB).");
  }
  char* const data = buffer.Resize(static_cast<std::size_t>(size_));
  std::size_t done = 0;
  // A file that shrinks meanwhile ends early; one that grows is read up to its size at opening.
  while (done < buffer.Size()) {
    const ssize_t got = ::pread(static_cast<int>(handle_), data + done, buffer.Size() - done,
                                static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      Fail(ReadFailureReason(errno));
    }
    if (got == 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  buffer.Resize(done);
}

}  // namespace xml
