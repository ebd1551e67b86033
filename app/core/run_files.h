#pragma once

#include <string>
#include <vector>

#include "archive/zip_archive.h"

namespace app {

// The deepest chain of ZIP archives read: an archive on disk, and archives in archives, three in
// all; a ZIP member deeper than that is refused, not opened.
inline constexpr int kMaxArchiveNesting = 3;

// One file of a run: an XML file on disk, an XML member of a ZIP archive, or an archive that
// could not be listed.
struct RunFile {
  // The file on disk: the XML file itself, or the outermost archive that holds the member.
  std::string path;
  // For a member: the archives within path that lead to it, each a member of the one before,
  // then the member itself; empty for a file on disk.
  std::vector<archive::ZipMember> members;
  // What the run calls it in messages, the files sheet and the copy check: its path relative to
  // the chosen folder, "/" between parts ("2026-11/nota.xml", "notas.zip/nota.xml").
  std::string name;
  // Why the archive named name could not be listed, as the user reads it; empty when it could.
  std::string problem;
};

// The path a message about file gives: its path on disk, then "/" and each of its members.
std::string ShownPath(const RunFile& file);

// Today's listing (see ListInvoiceFiles) as run files, each named by its own name.
std::vector<RunFile> ListFolderFiles(const std::string& folder);

// The run's files below folder, its subfolders and archives included: every "*.xml" entry at any
// depth that is not a folder, and the "*.xml" members of every "*.zip" file at any depth (and of
// "*.zip" members, up to kMaxArchiveNesting archives deep), letter case ignored, in
// ListingOrderLess order of their names. Only archives' central directories are read, and
// members are never unpacked to disk. A folder that links reach twice is read once; the file at
// reportPath (by identity, whatever link or spelling reaches it) is left out. An archive that
// cannot be listed, and a ZIP member too deep, is one file with its problem. Empty when the
// folder is missing, unreadable or holds none.
std::vector<RunFile> WalkFolderFiles(const std::string& folder, const std::string& reportPath);

}  // namespace app
