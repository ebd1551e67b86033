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
  const int shown = std::min(position, maximum_);
  // The run moves the position twice for a file that gives a row; the line changes only with its
  // number.
  if (showProgress_ && shown > 0 && shown != printedPosition_) {
    printedPosition_ = shown;
    std::fprintf(errors_, "\r%d de %d arquivos", shown, maximum_);
    std::fflush(errors_);
    progressLineOpen_ = true;
  }
}

NoticeReply TerminalView::Notify(const Notice& notice) {
  EndProgressLine();
  std::fprintf(errors_, "%s\n", NoticeLine(notice).c_str());
  std::fflush(errors_);
  return {notice.buttons == NoticeButtons::YesNo ? NoticeButton::No : NoticeButton::Ok, false};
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

void TerminalView::EndProgressLine() {
  if (progressLineOpen_) {
    std::fputc('\n', errors_);
    progressLineOpen_ = false;
  }
}

}  // namespace app
