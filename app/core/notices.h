#pragma once

#include <cstddef>
#include <string>

#include "app/core/notice.h"
#include "app/core/run_outcome.h"

// Every notice of the run and the path choosers, composed here and nowhere else: a new notice, or
// a new count in one, is a change to this file.
namespace app::notices {

// "Alerta": the report path field is empty.
Notice ReportPathMissing();
// "Alerta": the invoice folder field is empty.
Notice FolderPathMissing();
// "Alerta": the folder holds no XML file, or is missing.
Notice NoInvoiceFiles();
// "Alerta": the folder holds count XML files, more than the most a report holds.
Notice TooManyFiles(std::size_t count, int most);

// The simple message dialog for a file of the run that gave no row: "Ocorreu um erro: " and the
// reason, naming the file at path, with a check box to show no further file errors in this run.
// An empty path names no file: its reason is an "Alerta" of its own.
Notice FileRefused(const std::string& path, const std::string& reason);

// The simple message dialog with text (a message of the totals block).
Notice Message(const std::string& text);

// The general error handler's box: the message with the error icon.
Notice Failure(const std::string& message);
// The general error handler's box for a failure that carries no message.
Notice UnknownFailure();

// The end of a run that wrote rows: the usual success when every file gave one; otherwise, as
// when no file gave a row, the counts in a summary whose details name each refused file and why.
Notice Outcome(const RunOutcome& outcome);

// "Confirme", Yes or No: open the saved report now?
Notice OfferToOpen();
// "Alerta": no program of the system opened the report saved at reportPath.
Notice OpenFailed(const std::string& reportPath);

// "Aviso": the folder chooser was cancelled.
Notice NoFolderChosen();

// The batch command's last line: the invoices exported and the files that gave no row.
std::string CountsLine(const RunOutcome& outcome);

}  // namespace app::notices
