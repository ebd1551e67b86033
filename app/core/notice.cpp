#include "app/core/notice.h"

#include "base/path_names.h"

namespace app {
namespace {

// One message, one line: an error's own line breaks ("\r\n" among them) would split it.
std::string OneLine(const std::string& text) {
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
  return line;
}

}  // namespace

std::string BoxText(const Notice& notice) {
  if (notice.file.empty()) {
    return notice.text;
  }
  return notice.text + "\n\nArquivo: " +
         (notice.fileName.empty() ? base::FileNameOf(notice.file) : notice.fileName);
}

std::string NoticeLine(const Notice& notice) {
  if (!notice.file.empty()) {
    return OneLine(notice.file + ": " + notice.text);
  }
  switch (notice.kind) {
    case NoticeKind::Error:
      return OneLine("Erro: " + notice.text);
    case NoticeKind::Plain:
      return OneLine(notice.text);
    default:
      return OneLine(notice.caption + ": " + notice.text);
  }
}

}  // namespace app
