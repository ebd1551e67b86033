#include "sheet/save_errors.h"

#include <cerrno>
#include <cstring>

namespace sheet {

base::Error SaveFailure(const std::string& path, const std::string& reason) {
  return base::Error("Não foi possível salvar a planilha em \"" + path + "\": " + reason + ".");
}

std::string SystemReason(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return "a pasta não existe";
    case ENOTDIR:
      return "uma parte do caminho não é uma pasta";
    case EISDIR:
      return "o caminho indica uma pasta, não um arquivo";
    case EACCES:
      return "sem permissão para gravar na pasta";
    case EPERM:
      return "a pasta não permite gravação";
    case EROFS:
      return "a pasta está em um sistema de arquivos somente leitura";
    case ENOSPC:
      return "não há espaço livre no disco";
#ifdef EDQUOT  // no disk quotas in the Windows C library's numbers
    case EDQUOT:
      return "a cota de disco foi excedida";
#endif
    case EFBIG:
      return "o arquivo excede o tamanho máximo permitido";
    case ENAMETOOLONG:
      return "o nome do arquivo é longo demais";
    case ELOOP:
      return "o caminho tem ligações simbólicas em ciclo";
    case EIO:
      return "erro de leitura ou gravação no disco";
    case EBUSY:
    case ETXTBSY:
      return "o arquivo está em uso";
    default:
      break;
  }
  return std::string(std::strerror(errorNumber)) + " (erro " + std::to_string(errorNumber) + ")";
}

}  // namespace sheet
