#include "base/wide_path_windows.h"

#include <windows.h>

namespace base {

std::wstring WidePath(const std::string& utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), size);
  return wide;
}

std::wstring FullWidePath(const std::wstring& wide) {
  if (wide.empty()) {
    return wide;
  }
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) {
    return wide;
  }
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) {
    return wide;
  }
  full.resize(length);
  return full;
}

std::wstring WideFilePath(const std::string& utf8) {
  // CreateDirectoryW's limit, the lowest of the calls', leaves room for an 8.3 name in the folder.
  constexpr std::size_t kLongPath = MAX_PATH - 12;
  std::wstring wide = WidePath(utf8);
  if (wide.empty() || wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) {
    return wide;
  }
  const std::wstring full = FullWidePath(wide);
  if (full.size() < kLongPath) {
    return wide;
  }
  // The prefixed form is taken as it is, so it must be whole: a drive or a server's share.
  if (full.rfind(L"\\\\", 0) == 0) {
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  if (full.size() > 2 && full[1] == L':' && full[2] == L'\\') {
    return L"\\\\?\\" + full;
  }
  return wide;
}

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

std::string WindowsErrorReason(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return "a pasta não existe";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_REM_NOT_LIST:
      return "o caminho de rede não foi encontrado";
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NETWORK_BUSY:
    case ERROR_SEM_TIMEOUT:
      return "a conexão de rede foi perdida ou não responde";
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_LOGON_FAILURE:
      return "sem permissão de acesso ao caminho de rede";
    case ERROR_ACCESS_DENIED:
      return "sem permissão para gravar na pasta";
    case ERROR_WRITE_PROTECT:
      return "a unidade está protegida contra gravação";
    case ERROR_NOT_READY:
      return "a unidade não está pronta";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      return "o arquivo está em uso por outro programa";
    case ERROR_DELETE_PENDING:
      return "o arquivo está sendo excluído";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "não há espaço livre no disco";
    case ERROR_NOT_ENOUGH_QUOTA:
      return "a cota de disco foi excedida";
    case ERROR_FILE_TOO_LARGE:
      return "o arquivo excede o tamanho máximo permitido";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "já existe um arquivo com esse nome";
    case ERROR_FILENAME_EXCED_RANGE:
      return "o nome do arquivo é longo demais";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return "o nome do arquivo ou da pasta não é válido";
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_DEVICE:
      return "o caminho não indica um arquivo comum";
    case ERROR_CANT_RESOLVE_FILENAME:
      return "o caminho tem ligações simbólicas em ciclo";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return "erro de leitura ou gravação no disco";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "memória insuficiente";
    case ERROR_TOO_MANY_OPEN_FILES:
      return "há arquivos abertos demais";
    case ERROR_NOT_SUPPORTED:
      return "a operação não é permitida nesse local";
    default:
      break;
  }
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring system = length > 0 ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!system.empty() && (system.back() == L'\n' || system.back() == L'\r' ||
                             system.back() == L' ' || system.back() == L'.')) {
    system.pop_back();
  }
  std::string reason = Utf8FromWide(system);
  return (reason.empty() ? "erro do sistema" : reason) + " (erro " + std::to_string(code) + ")";
}

}  // namespace base
