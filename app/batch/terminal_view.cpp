#include "app/batch/terminal_view.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {
constexpr int kAnswerOk = 1;
constexpr int kAnswerNo = 7;
}  // namespace

TerminalView::TerminalView(std::string folder, std::string report, int layoutIndex,
                           std::FILE* errors, bool showProgress)
    : folder_(std::move(folder)),
      report_(std::move(report)),
      layoutIndex_(layoutIndex),
      errors_(errors),
      showProgress_(showProgress) {}

void TerminalView::SetProgressPosition(int position) {
  progress_ = position;
  if (showProgress_ && maximum_ > 0 && position > 0) {
    std::fprintf(errors_, "\r%d de %d arquivos", std::min(position, maximum_), maximum_);
    std::fflush(errors_);
    progressLineOpen_ = true;
  }
}

int TerminalView::MessageBox(const std::string& text, const std::string& caption, int flags) {
  Line(caption + ": " + text);
  return flags == invoice::kQuestionYesNo ? kAnswerNo : kAnswerOk;
}

void TerminalView::ShowMessage(const std::string& text) {
  Line(text);
}

void TerminalView::PLimpaCampos() {
  report_.clear();
  folder_.clear();
}

void TerminalView::SetProgressVisible(bool visible) {
  if (!visible) {
    EndProgressLine();
  }
}

void TerminalView::ShowError(const std::string& message) {
  Line("Erro: " + message);
}

void TerminalView::Line(const std::string& text) {
  EndProgressLine();
  std::fprintf(errors_, "%s\n", text.c_str());
  std::fflush(errors_);
}

void TerminalView::EndProgressLine() {
  if (progressLineOpen_) {
    std::fputc('\n', errors_);
    progressLineOpen_ = false;
  }
}

}  // namespace app
