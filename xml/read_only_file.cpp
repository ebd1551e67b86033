#include "xml/read_only_file.h"

#include "base/error.h"
#include "xml/load_error.h"

namespace xml {

void ReadOnlyFile::Fail(Problem problem, unsigned long code) {
  std::string reason;
  switch (problem) {
    case Problem::Missing:
      reason = "O arquivo não existe.";
      break;
    case Problem::NoPermission:
      reason = "Sem permissão para ler o arquivo.";
      break;
    case Problem::InUse:
      reason = "O arquivo está em uso por outro programa, que não permite lê-lo.";
      break;
    case Problem::LinkLoop:
      reason = "O caminho é um link simbólico que não leva a um arquivo (os links formam um laço).";
      break;
    case Problem::Folder:
      reason = "O caminho indicado é uma pasta, não um arquivo.";
      break;
    case Problem::NotRegularFile:
      reason = "O caminho indicado não é um arquivo comum.";
      break;
    case Problem::TooLarge:
      reason = "O arquivo é grande demais para uma nota fiscal (mais de 64 MB).";
      break;
    case Problem::OpenFailed:
      reason = "Não foi possível abrir o arquivo (erro " + std::to_string(code) + ").";
      break;
    case Problem::ReadFailed:
      reason = "Não foi possível ler o arquivo (erro " + std::to_string(code) + ").";
      break;
  }
  throw base::Error(LoadErrorMessage(reason));
}

void ReadOnlyFile::ReadAll(ByteBuffer& buffer) const {
  if (size_ > kLargestDocument) {
    Fail(Problem::TooLarge);
  }
  char* const data = buffer.Resize(static_cast<std::size_t>(size_));
  std::size_t done = 0;
  // A file that shrinks meanwhile ends early; one that grows is read up to its size at opening.
  while (done < buffer.Size()) {
    const std::size_t got =
        ReadAt(data + done, buffer.Size() - done, static_cast<std::int64_t>(done));
    if (got == 0) {
      break;
    }
    done += got;
  }
  buffer.Resize(done);
}

void FileAtPath::ReadAll(ByteBuffer& buffer) const {
  const ReadOnlyFile file(path_);
  file.ReadAll(buffer);
}

}  // namespace xml
