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
  return kind == invoice::BoxKind::QuestionYesNo ? invoice::BoxAnswer::No : invoice::BoxAnswer::Ok;
}

void TerminalView::ShowMessage(const std::string& text) {
  Line(text);
}

bool TerminalView::ShowFileError(const std::string& path, const std::string& text) {
  Line(path + ": " + text);
  return false;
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

void TerminalView::ShowRunSummary(const std::string& text, const std::string&) {
  Line(std::string("Alerta: ") + text);
}

void TerminalView::Line(const std::string& text) {
  EndProgressLine();
  // One message, one line: a load error's own line breaks would split it.
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      line += ' ';
    } else {
      line += text[i];
    }
  }
  std::fprintf(errors_, "%s\n", line.c_str());
  std::fflush(errors_);
}

void TerminalView::EndProgressLine() {
  if (progressLineOpen_) {
    std::fputc('\n', errors_);
    progressLineOpen_ = false;
  }
}

}  // namespace app
