#include <windows.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "base/wide_path_windows.h"
#include "sheet/save_errors.h"
#include "sheet/save_target.h"
#include "sheet/server/replacement_file.h"

namespace sheet {
namespace {

// A name of its own in the target's folder keeps the final move on one volume, hence atomic.
std::string TempName() {
  static std::atomic<unsigned> counter{0};
  std::string name = ".~planilha-";
  name += std::to_string(GetCurrentProcessId());
  name += '-';
  name += std::to_string(++counter);
  name += ".tmp";
  return name;
}

// The path made absolute, with a drive and "\\" throughout. Other calls take other forms too, but
// ReplaceFileW under wine refuses a host path ("/home/x.xlsx") as an invalid name.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = base::WidePath(path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) {
    return wide;
  }
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) {
    return wide;
  }
  full.resize(length);
  return full;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    throw SaveFailure(path_, "o caminho está vazio");
  }
  // Every later step, the library's own opening included, gets the same absolute path.
  const std::filesystem::path destination(FullPath(FindSaveTarget(path_)));
  destination_ = base::Utf8FromWide(destination.wstring());
  entry_ = base::Utf8FromWide(destination.filename().wstring());
  if (entry_.empty()) {
    throw SaveFailure(path_, SystemReason(EISDIR));
  }
  const std::filesystem::path parent = destination.parent_path();
  folder_ = parent.empty() ? std::string(".") : base::Utf8FromWide(parent.wstring());
  // Windows cannot link a file without a name into a folder, so the new file always has one.
  CreateNamed();
}

ReplacementFile::~ReplacementFile() {
  if (!committed_ && !tempName_.empty()) {
    DeleteFileW(base::WidePath(writePath_).c_str());
  }
  pending_.Clear();
}

void ReplacementFile::CreateNamed() {
  const char separator = folder_.back() == '\\' || folder_.back() == '/' ? '\0' : '\\';
  for (;;) {
    const std::string name = TempName();
    std::string candidate = folder_;
    if (separator != '\0') {
      candidate += separator;
    }
    candidate += name;
    const HANDLE file = CreateFileW(base::WidePath(candidate).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      tempName_ = name;
      writePath_ = std::move(candidate);
      pending_.Watch(-1, writePath_);
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      Fail(static_cast<int>(error));
    }
  }
}

void ReplacementFile::Commit() {
  const std::wstring written = base::WidePath(writePath_);
  const HANDLE file = CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fail(static_cast<int>(GetLastError()));
  }
  const bool flushed = FlushFileBuffers(file) != 0;
  const DWORD flushError = GetLastError();
  CloseHandle(file);
  if (!flushed) {
    Fail(static_cast<int>(flushError));
  }
  const std::wstring destination = base::WidePath(destination_);
  // Replacing keeps the replaced file's attributes and permissions, as a save over it should; a
  // new report is moved into place.
  const bool moved = Exists(destination)
                         ? ReplaceFileW(destination.c_str(), written.c_str(), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                         : MoveFileExW(written.c_str(), destination.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!moved) {
    Fail(static_cast<int>(GetLastError()));
  }
  committed_ = true;
  pending_.Clear();
}

void ReplacementFile::Fail(int errorNumber) const {
  throw SaveFailure(path_, base::WindowsErrorReason(static_cast<unsigned long>(errorNumber)));
}

}  // namespace sheet
