#pragma once

#include <string>

namespace base {

// The UTF-16 form of a UTF-8 text, for the system's wide-character calls; an empty text, or one
// that is not UTF-8, gives an empty result.
std::wstring WidePath(const std::string& utf8);

// The UTF-16 form of a UTF-8 file path for the system's wide-character file calls: WidePath's,
// made absolute and given the "\\?\" prefix when the whole path is too long for the calls
// without it (248 characters and more), so that long paths work where the system has no long-path
// setting; empty as WidePath is.
std::wstring WideFilePath(const std::string& utf8);

// The UTF-8 form of a UTF-16 text from the system; empty for an empty text.
std::string Utf8FromWide(const std::wstring& wide);

// The path made absolute by the system, with a drive (or a share) and "\" throughout; the path
// as it is when the system cannot, or for an empty one.
std::wstring FullWidePath(const std::wstring& wide);

// The reason that a system error code (GetLastError) gives, in Portuguese for the failures a
// file meets (missing folder, no permission, a file in use, full disk, a network path lost, ...),
// the system's own text with the code for any other.
std::string WindowsErrorReason(unsigned long code);

}  // namespace base
