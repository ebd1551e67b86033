#include <windows.h>

#include "base/wide_path_windows.h"
#include "sheet/save_errors.h"
#include "sheet/save_target.h"
#include "sheet/server/pending_file_removal.h"
#include "sheet/server/replacement_file.h"

namespace sheet {
namespace {

// The path made absolute, with a drive and "\\" throughout. Other calls take other forms too, but
// ReplaceFileW under wine refuses a host path ("/home/x.xlsx") as an invalid name.
std::wstring FullPath(const std::string& path) {
  return base::FullWidePath(base::WidePath(path));
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

[[noreturn]] void Fail(const std::string& path, DWORD error) {
  throw SaveFailure(path, SystemFailureReason(error));
}

// True when the process numbered pid is known to have ended: no such process, or one that exited
// and that a handle still keeps in the system's table.
bool ProcessEnded(unsigned long pid) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) {
    return GetLastError() == ERROR_INVALID_PARAMETER;
  }
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

std::wstring InFolder(const std::string& folder, const std::wstring& name) {
  const std::wstring wide = base::WidePath(folder);
  const bool separated = !wide.empty() && (wide.back() == L'\\' || wide.back() == L'/');
  return wide + (separated ? L"" : L"\\") + name;
}

}  // namespace

struct ReplacementFile::System {
  explicit System(const std::string& folder) : pending(folder) {}
  ~System() {
    if (!committed && !written.empty()) {
      DeleteFileW(written.c_str());
    }
    pending.Clear();
  }
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  PendingFileRemoval pending;
  std::wstring written;  // the new file's path, once it exists
  bool committed = false;
};

void ReplacementFile::SystemCloser::operator()(System* system) const {
  delete system;
}

// Every later step, the library's own opening included, gets the same absolute path.
std::string ReplacementFile::Target(const std::string& path) {
  return base::Utf8FromWide(FullPath(FindSaveTarget(path)));
}

unsigned long ReplacementFile::ProcessNumber() {
  return GetCurrentProcessId();
}

void ReplacementFile::RemoveLeftovers() {
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      FindFirstFileExW(InFolder(folder_, L".~planilha-*.tmp").c_str(), FindExInfoBasic, &entry,
                       FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  const unsigned long own = ProcessNumber();
  do {
    const std::optional<unsigned long> owner = TempNameOwner(base::Utf8FromWide(entry.cFileName));
    if (owner && *owner != own && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        ProcessEnded(*owner)) {
      DeleteFileW(InFolder(folder_, entry.cFileName).c_str());
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

// Windows cannot link a file without a name into a folder, so the new file always has one. It is
// marked temporary, which keeps it in the cache; not hidden, since the library truncates it on
// opening, and the system refuses that to a program that opens a hidden file as a normal one.
void ReplacementFile::Create() {
  system_.reset(new System(folder_));
  RemoveLeftovers();
  System& system = *system_;
  const bool separated = folder_.back() == '\\' || folder_.back() == '/';
  for (;;) {
    const std::string name = TempName();
    const std::string candidate = folder_ + (separated ? "" : "\\") + name;
    const std::wstring wide = base::WidePath(candidate);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      system.written = wide;
      system.pending.Watch(name);
      writePath_ = candidate;
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      Fail(path_, error);
    }
  }
}

void ReplacementFile::Commit() {
  System& system = *system_;
  const HANDLE file = CreateFileW(system.written.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fail(path_, GetLastError());
  }
  const bool flushed = FlushFileBuffers(file) != 0;
  const DWORD flushError = GetLastError();
  CloseHandle(file);
  if (!flushed) {
    Fail(path_, flushError);
  }
  // The report itself is an ordinary file, whatever the new file was marked while it was written.
  SetFileAttributesW(system.written.c_str(), FILE_ATTRIBUTE_NORMAL);
  const std::wstring destination = base::WidePath(destination_);
  // Replacing keeps the replaced file's attributes and permissions, as a save over it should; a
  // new report is moved into place.
  const bool moved = Exists(destination)
                         ? ReplaceFileW(destination.c_str(), system.written.c_str(), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                         : MoveFileExW(system.written.c_str(), destination.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!moved) {
    Fail(path_, GetLastError());
  }
  system.committed = true;
  system.pending.Clear();
}

}  // namespace sheet
