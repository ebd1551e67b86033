#include "bench/batch_run.h"

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/batch/terminal_view.h"
#include "app/core/extraction_run.h"
#include "sheet/number_settings.h"
#include "sheet/server/memory_server.h"

namespace bench {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The first lines the run wrote, for a failure's explanation.
std::string FirstLines(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char line[512];
  for (int count = 0; count < 5 && std::fgets(line, sizeof line, file) != nullptr; ++count) {
    text += line;
  }
  return text;
}

// Keeps the process on the first core its affinity allows; false when the system refuses.
bool PinToOneCore() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    return false;
  }
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      return sched_setaffinity(0, sizeof one, &one) == 0;
    }
  }
  return false;
}

}  // namespace

PhaseOutcome RunLikeBatchCommand(const std::string& folder, const std::string& reportPath,
                                 int layoutIndex, const CorpusShape& expected,
                                 bool includeSubfolders, bool oneCore) {
  if (oneCore && !PinToOneCore()) {
    return {false, 0, "sched_setaffinity falhou"};
  }
  std::unique_ptr<std::FILE, FileCloser> messages(std::tmpfile());
  if (!messages) {
    return {false, 0, "tmpfile falhou"};
  }
  const sheet::NumberSettings settings{','};
  app::TerminalView view(folder, reportPath, layoutIndex, messages.get(), false);
  view.SetIncludeSubfolders(includeSubfolders);
  app::ExtractionRun run(view, sheet::MemoryServerFactory(settings));

  const auto start = std::chrono::steady_clock::now();
  const app::RunOutcome outcome = run.btnExtrairClick();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (!outcome.saved || outcome.filesListed != expected.files ||
      outcome.rowsWritten != expected.rows || outcome.cancelled != expected.cancelled ||
      outcome.copies != expected.copies || outcome.otherDocuments != expected.otherDocuments) {
    return {false, seconds,
            "gravado=" + std::to_string(outcome.saved) +
                " arquivos=" + std::to_string(outcome.filesListed) +
                " linhas=" + std::to_string(outcome.rowsWritten) + " canceladas=" +
                std::to_string(outcome.cancelled) + " cópias=" + std::to_string(outcome.copies) +
                " outros=" + std::to_string(outcome.otherDocuments) + "\n" +
                FirstLines(messages.get())};
  }
  return {true, seconds, {}};
}

}  // namespace bench
