#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/core/file_ledger.h"
#include "app/core/notice.h"
#include "app/core/run_outcome.h"

// Every notice of the run and the path choosers, composed here and nowhere else: a new notice, or
// a new count in one, is a change to this file.
namespace app::notices {

// "Alerta": the report path field is empty.
Notice ReportPathMissing();
// "Alerta": the report path typed in a window names no folder from a root, so that the report
// would land wherever the program was started from; the save dialog follows it.
Notice ReportPathNotAbsolute(const std::string& reportPath);
// "Alerta": the invoice folder field is empty.
Notice FolderPathMissing();
// "Alerta": the folder exists and holds no XML file.
Notice NoInvoiceFiles();
// "Alerta": nothing stands at the folder's path.
Notice FolderMissing(const std::string& folder);
// "Alerta": what stands at the folder's path is not a folder.
Notice NotAFolder(const std::string& folder);
// "Alerta": the folder cannot be listed, for reason ("" when the system gave none).
Notice FolderUnreadable(const std::string& folder, const std::string& reason);
// Why a folder may not be listed when the system refuses access to it.
std::string FolderAccessDeniedReason();
// "Alerta": the folder holds count XML files, more than the most a report holds.
Notice TooManyFiles(std::size_t count, int most);

// The simple message dialog for a file of the run that gave no row: "Ocorreu um erro: " and the
// reason, naming the file at path, with a check box to show no further file errors in this run.
// An empty path names no file: its reason is an "Alerta" of its own. The box names the file by
// name, or by path's last part when name is empty.
Notice FileRefused(const std::string& path, const std::string& reason,
                   const std::string& name = {});

// Why the ZIP archive archiveName (its path below the chosen folder) gave no file: reason, as the
// archive reader words it.
std::string ArchiveRefusal(const std::string& archiveName, const std::string& reason);
// Why the member memberName of the ZIP archive archiveName gave no file.
std::string MemberRefusal(const std::string& archiveName, const std::string& memberName,
                          const std::string& reason);
// Why a ZIP member within most archives is not opened.
std::string ArchiveTooDeep(int most);
// Why a "*.zip" entry that is no regular file (a device, a pipe) is not opened.
std::string NotAnArchiveFile();

// The simple message dialog with text (a message of the totals block).
Notice Message(const std::string& text);

// The general error handler's box: the message with the error icon.
Notice Failure(const std::string& message);
// The general error handler's box for a failure that carries no message.
Notice UnknownFailure();

// The end of a run that wrote rows: the usual success when no file needs action; otherwise, as
// when no file gave a row, the counts in a summary whose details name each file that needs
// action and why. Either is followed by the counts of what was left out when anything was, and a
// saved report's by a line naming its path.
Notice Outcome(const RunOutcome& outcome);

// True when a file of the run needs the user's action: a refused file, a summary, a copy that
// differs, or a value the totals left out.
bool NeedsAction(const RunOutcome& outcome);

// Why a summary needs action: its invoice's full XML must still be downloaded.
std::string SummaryReason();
// Why the copy laterFile of the invoice key needs action: its row differs from earlierFile's.
std::string CopyDiffers(const std::string& key, const std::string& earlierFile,
                        const std::string& laterFile);

// The files sheet's header texts, one per column.
std::vector<std::string> FilesSheetHeaders();
// The files sheet's situation of a file; label names an other document's kind.
std::string SituationText(FileSituation situation, const std::string& label);
// The detail of a copy of earlierFile.
std::string CopyDetail(const std::string& earlierFile);
// The detail of a denied invoice whose protocol says status.
std::string DeniedDetail(const std::string& status);
// The detail of a cancellation of kind label registered under protocol ("" when none).
std::string CancellationDetail(const std::string& label, const std::string& protocol);
// The detail of a cancelled invoice: the file that cancelled it and the protocol of the
// cancellation, or the status that says so when there is no protocol.
std::string CancelledDetail(const std::string& fileName, const std::string& protocol,
                            const std::string& status);

// "Confirme", Yes or No: stop the run, which is still reading files, and save nothing?
Notice StopRunQuestion();
// The batch command's last line when no report was saved, whatever the reason.
std::string NothingSavedLine();

// "Confirme", Yes or No: open the saved report now?
Notice OfferToOpen();
// "Alerta": no program of the system opened the report saved at reportPath.
Notice OpenFailed(const std::string& reportPath);

// "Aviso": the folder chooser was cancelled.
Notice NoFolderChosen();

// The batch command's last line: the invoices exported and the files that need action, with the
// cancelled, denied, copied and other files between them when any was left out.
std::string CountsLine(const RunOutcome& outcome);

// Why the report may not be saved at reportPath: "O relatório não pode ser gravado em" the path
// and the reason.
std::string ReportPathRefusal(const std::string& reportPath, const std::string& reason);

}  // namespace app::notices
