#pragma once

#include <deque>
#include <string>

#include "answer_queue.h"
#include "app/core/notice.h"

// How a scripted double writes a notice down. As the run sees it: "caption|flags|text" for a box,
// "error|text", "summary|text" for a notice with details, and the text alone for a plain message
// or a file error. As a window shows it, plain messages and file errors read "message|" and the
// box's text (its file named), and a summary "summary|caption|text".
enum class NoticeRecord { AsTheRunTellsIt, AsAWindowShowsIt };

inline std::string Recorded(const app::Notice& notice, NoticeRecord form) {
  const bool window = form == NoticeRecord::AsAWindowShowsIt;
  if (notice.kind == app::NoticeKind::Error) {
    return "error|" + notice.text;
  }
  if (!notice.details.empty()) {
    return "summary|" + (window ? notice.caption + "|" : std::string()) + notice.text;
  }
  if (notice.kind == app::NoticeKind::Plain) {
    return (window ? "message|" + app::BoxText(notice) : notice.text);
  }
  return notice.caption + "|" +
         std::to_string(static_cast<int>(notice.kind) | static_cast<int>(notice.buttons)) + "|" +
         notice.text;
}

// The scripted answer to a notice: the next of answers for a Yes/No question (No when they have
// run out), Ok otherwise; the check box ticked when optOut says so.
inline app::NoticeReply ScriptedReply(const app::Notice& notice,
                                      std::deque<app::NoticeButton>& answers, bool optOut) {
  app::NoticeReply reply;
  if (notice.buttons == app::NoticeButtons::YesNo) {
    reply.button = TakeNext(answers, app::NoticeButton::No);
  }
  reply.optedOut = optOut && !notice.optOut.empty();
  return reply;
}
