#pragma once

#include <string>

namespace app {

// The icon of a notice's box, valued as the system's message-box flags so that a box's form is
// its icon's value with its buttons' added. Plain is the simple message dialog: no icon.
enum class NoticeKind : int {
  Plain = 0,
  Error = 16,
  Question = 32,
  Warning = 48,
  Information = 64,
};

// The buttons a notice is answered with, valued as the system's message-box flags.
enum class NoticeButtons : int {
  Ok = 0,
  YesNo = 4,
};

// The button that closed a notice. A question closed any other way is answered No.
enum class NoticeButton {
  Ok,
  Yes,
  No,
};

// Something the user is told, and what may be answered, as the core composes it; each front end
// only shows it (a box, or a line of the batch command) and returns the answer.
struct Notice {
  NoticeKind kind = NoticeKind::Information;
  std::string caption;
  std::string text;
  // Lines the user may expand below the text; empty for none.
  std::string details;
  // The path of the file the notice is about; empty when it is about no file.
  std::string file;
  // That file's name as a box shows it (its path below the chosen folder); empty for file's last
  // part.
  std::string fileName;
  NoticeButtons buttons = NoticeButtons::Ok;
  // The text of a check box that asks to be told no more of these; empty for none.
  std::string optOut;
};

// What the user answered a notice.
struct NoticeReply {
  NoticeButton button = NoticeButton::Ok;
  // True when the notice's check box was ticked.
  bool optedOut = false;
};

// The text a box shows for the notice: its text, then a paragraph naming its file (fileName, or
// file's last part) when it has one.
std::string BoxText(const Notice& notice);

// The notice as one line of the batch command: prefixed with its file's path, or "Erro: " for an
// error, or nothing for a plain message, or else its caption; every line break within it becomes
// one space, and the details are left out.
std::string NoticeLine(const Notice& notice);

}  // namespace app
