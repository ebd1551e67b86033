// The test programs' main on Windows: an unhandled exception (an access violation, for one) ends
// the program with a failing status and says so, where wine would sometimes report success.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  std::fprintf(stderr, "FATAL: unhandled exception 0x%08lX\n",
               exception->ExceptionRecord->ExceptionCode);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(OnUnhandledException);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
