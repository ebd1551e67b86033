// Under wine a Windows program can start a host program but cannot wait for it or read its
// status, so the host's Python runs from a small shell script that writes its output and then,
// last, its status into files that the test program waits for.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/wide_path_windows.h"
#include "xlsx_dump.h"

#ifndef EXTRAIR_PYTHON
#error "EXTRAIR_PYTHON must name Debian's python3"
#endif
#ifndef EXTRAIR_DUMP_XLSX
#error "EXTRAIR_DUMP_XLSX must name dump_xlsx.py"
#endif

namespace testsupport {
namespace {

using UnixFileName = char*(CDECL*)(LPCWSTR);
using DosFileName = WCHAR*(CDECL*)(const char*);

template <typename Function>
Function WineFunction(const char* name) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto function = reinterpret_cast<Function>(
      reinterpret_cast<void*>(kernel != nullptr ? GetProcAddress(kernel, name) : nullptr));
  if (function == nullptr) {
    throw std::runtime_error("reading a report back needs wine, which runs the host's Python");
  }
  return function;
}

// The host's name of a Windows path.
std::string UnixName(const std::wstring& path) {
  wchar_t full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
  char* name =
      WineFunction<UnixFileName>("wine_get_unix_file_name")(length > 0 ? full : path.c_str());
  if (name == nullptr) {
    throw std::runtime_error("no host name for a report path");
  }
  std::string unix(name);
  HeapFree(GetProcessHeap(), 0, name);
  return unix;
}

std::wstring DosName(const char* unix) {
  WCHAR* name = WineFunction<DosFileName>("wine_get_dos_file_name")(unix);
  if (name == nullptr) {
    throw std::runtime_error(std::string("no Windows name for ") + unix);
  }
  std::wstring dos(name);
  HeapFree(GetProcessHeap(), 0, name);
  return dos;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::string DumpXlsx(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("extrair-leitor-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
  std::filesystem::create_directories(scratch);
  const std::string report = UnixName(base::WidePath(path));
  const std::string folder = UnixName(scratch.wstring());
  const std::string output = folder + "/saida";
  const std::string status = folder + "/estado";
  {
    std::ofstream script(scratch / "ler.sh", std::ios::binary);
    script << EXTRAIR_PYTHON << ' ' << ShellQuote(EXTRAIR_DUMP_XLSX) << ' ' << ShellQuote(report)
           << " > " << ShellQuote(output) << " 2>&1\n"
           << "echo $? > " << ShellQuote(status + ".tmp") << " && mv "
           << ShellQuote(status + ".tmp") << ' ' << ShellQuote(status) << '\n';
  }
  std::wstring command = L"\"" + DosName("/bin/sh") + L"\" " + base::WidePath(folder + "/ler.sh");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    throw std::runtime_error("cannot start the xlsx reader (error " +
                             std::to_string(GetLastError()) + ")");
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(scratch / "estado")) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the xlsx reader did not finish within 60 s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string text = ReadAll(scratch / "saida");
  const std::string code = ReadAll(scratch / "estado");
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  if (code.rfind("0", 0) != 0) {
    throw std::runtime_error("the report does not open: " + text);
  }
  return text;
}

}  // namespace testsupport
