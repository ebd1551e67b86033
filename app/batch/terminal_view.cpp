#include "app/batch/terminal_view.h"

#include <algorithm>
#include <utility>

namespace app {

TerminalView::TerminalView(std::string folder, std::string report, int layoutIndex,
                           std::FILE* errors, bool showProgress)
    : folder_(std::move(folder)),
      report_(std::move(report)),
      layoutIndex_(layoutIndex),
      errors_(errors),
      showProgress_(showProgress) {}

void TerminalView::SetProgressPosition(int position) {
  progress_ = position;
  const int shown = std::min(position, maximum_);
  // Both the run and each invoice move the position; the line changes only with its number.
  if (showProgress_ && shown > 0 && shown != printedPosition_) {
    printedPosition_ = shown;
    std::fprintf(errors_, "\r%d de %d arquivos", shown, maximum_);
    std::fflush(errors_);
    progressLineOpen_ = true;
  }
}

invoice::BoxAnswer TerminalView::MessageBox(const std::string& text, const std::string& caption,
                                            invoice::BoxKind kind) {
  Line(caption + ": " + text);
  return kind == invoice::BoxKind::QuestionYesNo ? invoice::BoxAnswer::No
                                                 : invoice::BoxAnswer::Ok;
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
