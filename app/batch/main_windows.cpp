#include <io.h>
#include <windows.h>

#include <cstdio>

#include "app/batch/batch_command.h"
#include "base/wide_path_windows.h"

namespace {

// The console shows the program's UTF-8 messages while it runs, and gets back the code page it
// had, which outlives the program, when it ends.
class Utf8Console {
 public:
  Utf8Console() : previous_(GetConsoleOutputCP()) {
    if (previous_ != 0) {
      SetConsoleOutputCP(CP_UTF8);
    }
  }
  ~Utf8Console() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (previous_ != 0) {
      SetConsoleOutputCP(previous_);
    }
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  UINT previous_;
};

}  // namespace

// The arguments come as the system keeps them, in UTF-16, whatever the console's code page.
int wmain(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(base::Utf8FromWide(argv[i]));
  }
  const Utf8Console console;
  return app::RunBatchCommand(arguments, _isatty(_fileno(stderr)) != 0);
}
