#include "sheet/save_target.h"

#include <cerrno>

#include "base/path_names.h"
#include "sheet/save_errors.h"

namespace sheet {
namespace {

std::string RefusalReason(const TargetRefusal& refusal) {
  switch (refusal.problem) {
    case TargetProblem::Folder:
      return SystemReason(EISDIR);
    case TargetProblem::Device:
      return "o caminho indica um dispositivo, não um arquivo comum";
    case TargetProblem::Fifo:
      return "o caminho indica um pipe nomeado (FIFO), não um arquivo comum";
    case TargetProblem::Socket:
      return "o caminho indica um socket, não um arquivo comum";
    case TargetProblem::NotRegularFile:
      return "o caminho não indica um arquivo comum";
    case TargetProblem::ReadOnly:
      return "o arquivo é somente leitura";
    case TargetProblem::Protected:
      return ProtectedFileReason();
    case TargetProblem::NotText:
      return "o caminho não é um texto válido";
    case TargetProblem::SystemFailure:
      break;
  }
  return SystemFailureReason(refusal.code);
}

}  // namespace

std::string FindSaveTarget(const std::string& path) {
  LocatedTarget located = LocateSaveTarget(path);
  if (located.refusal) {
    throw SaveFailure(path, RefusalReason(*located.refusal));
  }
  return std::move(located.file);
}

std::optional<std::string> SaveRefusal(const std::string& path) {
  const LocatedTarget located = LocateSaveTarget(path);
  if (located.refusal) {
    return RefusalReason(*located.refusal);
  }
  const std::string name = base::FileNameOf(located.file);
  if (name.empty()) {
    return SystemReason(EISDIR);
  }
  // Windows drops trailing spaces from a name, which leaves it nothing; elsewhere such a name
  // is a typing slip that nobody could find in a listing.
  if (name.find_first_not_of(' ') == std::string::npos) {
    return "o nome do arquivo está em branco";
  }
  const std::string folder = base::FolderOf(located.file);
  if (const std::optional<TargetRefusal> refusal = FolderRefusal(folder.empty() ? "." : folder)) {
    return RefusalReason(*refusal);
  }
  return std::nullopt;
}

std::string ProtectedFileReason() {
  return "o arquivo está protegido contra alterações (atributo imutável)";
}

}  // namespace sheet
