#include <signal.h>
#include <unistd.h>

#include "app/batch/batch_command.h"
#include "app/core/local_time.h"

int main(int argc, char* argv[]) {
  app::SettleLocalTimeZone();
  // A reader that goes away (`| head`) must not cost the report: a message then fails to be
  // written, and the run goes on.
  ::signal(SIGPIPE, SIG_IGN);
  return app::RunBatchCommand(std::vector<std::string>(argv + 1, argv + argc),
                              isatty(STDERR_FILENO) != 0);
}
