#include "hostile_support.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include "invoice_fixture.h"

#ifndef EXTRAIR_PYTHON
#error "EXTRAIR_PYTHON must name Debian's python3"
#endif

namespace hostile {

bool FinishesWithin(std::chrono::seconds deadline, const std::function<void()>& work,
                    const std::function<void()>& unblock) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread worker([&] {
    work();
    done.set_value();
  });
  const bool inTime = finished.wait_for(deadline) == std::future_status::ready;
  if (!inTime) {
    unblock();
  }
  worker.join();
  return inTime;
}

bool DropFileAccessOverrideForThisThread() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  // The raw calls act on this thread alone; the C library's wrappers would change every thread.
  if (::syscall(SYS_capget, &header, data) != 0) {
    return false;
  }
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    data[capability / 32].effective &= ~(1u << (capability % 32));
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

bool CanOpenForReading(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  ::close(descriptor);
  return true;
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      state[path] = "(gone)";
      continue;
    }
    std::string& described = state[path];
    described = "mode " + std::to_string(info.st_mode);
    if (S_ISREG(info.st_mode)) {
      described += " mtime " + std::to_string(info.st_mtim.tv_sec) + "." +
                   std::to_string(info.st_mtim.tv_nsec) + " bytes " + testsupport::ReadFile(path);
    } else if (S_ISLNK(info.st_mode)) {
      described += " to " + std::filesystem::read_symlink(entry.path()).string();
    }
  }
  return state;
}

std::string WorksheetXml(const std::string& path) {
  const std::string command = std::string(EXTRAIR_PYTHON) +
                              " -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile("
                              "sys.argv[1]).read(\"xl/worksheets/sheet1.xml\"))' '" +
                              path + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    throw std::runtime_error("cannot start python");
  }
  std::string xml;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
    xml.append(buffer, n);
  }
  if (::pclose(pipe) != 0) {
    throw std::runtime_error("cannot read the worksheet of " + path);
  }
  return xml;
}

std::string SaveFailurePrefix(const std::string& report) {
  return "Não foi possível salvar a planilha em \"" + report + "\": ";
}

std::string SaveFailureMessage(const std::string& report, const std::string& reason) {
  return SaveFailurePrefix(report) + reason + ".";
}

long PeakResidentKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace hostile
