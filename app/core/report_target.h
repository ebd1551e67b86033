#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// True when the report path names the same file as one of the files (through another spelling,
// a symbolic or a hard link too). False when the report path names no existing file.
bool IsOneOfTheFiles(const std::string& reportPath, const std::vector<std::string>& files);

// The message that refuses the report path before a run reads any invoice, when what stands there
// may not be replaced by a report: a folder, a device, a FIFO, a socket (or a link to one), a
// read-only or immutable file, a link loop, a blank file name, a folder that is missing, is not a
// folder or may not be written to (see sheet::SaveRefusal). nullopt when nothing stands there yet
// or a regular file the report may replace does, in a folder that takes new files.
std::optional<std::string> ReportTargetProblem(const std::string& reportPath);

// The report path with ".xlsx" after a last part that has no extension ("xlsx" after one that
// ends in a dot), so that the saved report opens with a double click. A path that ends in a
// delimiter, an empty one, or one whose last part has an extension is returned as it is.
std::string WithReportExtension(const std::string& reportPath);

}  // namespace app
