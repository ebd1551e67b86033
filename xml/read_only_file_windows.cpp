#include <windows.h>

#include "xml/read_only_file.h"
#include "xml/load_error.h"
#include "base/error.h"
#include "base/wide_path_windows.h"

namespace xml {
namespace {

[[noreturn]] void Fail(std::string_view reason) {
  throw base::Error(LoadErrorMessage(reason));
}

std::string OpenFailureReason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
      return "O arquivo não existe.";
    case ERROR_ACCESS_DENIED:
      return "Sem permissão para ler o arquivo.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "O arquivo está em uso por outro programa, que não permite lê-lo.";
    case ERROR_CANT_RESOLVE_FILENAME:
      return "O caminho é um link simbólico que não leva a um arquivo (os links formam um laço).";
    default:
      return "Não foi possível abrir o arquivo (erro " + std::to_string(error) + ").";
  }
}

std::string ReadFailureReason(DWORD error) {
  return "Não foi possível ler o arquivo (erro " + std::to_string(error) + ").";
}

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  const std::wstring wide = base::WidePath(path);
  if (wide.empty()) {
    Fail(OpenFailureReason(ERROR_INVALID_NAME));
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Fail("O caminho indicado é uma pasta, não um arquivo.");
  }
  // Others may go on reading, writing or renaming the file meanwhile, as they may on POSIX.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fail(OpenFailureReason(GetLastError()));
  }
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    Fail("O caminho indicado não é um arquivo comum.");
  }
  if (!GetFileSizeEx(file, &size)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    Fail(OpenFailureReason(error));
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = size.QuadPart;
}

ReadOnlyFile::~ReadOnlyFile() {
  CloseHandle(AsHandle(handle_));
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
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(done & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), data + done, static_cast<DWORD>(buffer.Size() - done), &got,
                  &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) {
        break;
      }
      Fail(ReadFailureReason(error));
    }
    if (got == 0) {
      break;
    }
    done += got;
  }
  buffer.Resize(done);
}

}  // namespace xml
