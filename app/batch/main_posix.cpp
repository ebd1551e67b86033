#include <unistd.h>

#include "app/batch/batch_command.h"

int main(int argc, char* argv[]) {
  return app::RunBatchCommand(std::vector<std::string>(argv + 1, argv + argc),
                              isatty(STDERR_FILENO) != 0);
}
