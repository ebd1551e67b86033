#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xml {

// The message of a failed load: reason, "\r\nLine: ", the 1-based number of the line of source
// that holds offset, "\r\n", and the first 40 characters of that line's text (all of it when
// shorter; a leading byte order mark is not text). An offset past the end counts as the end.
// Bytes that are not a valid XML character show as U+FFFD, so the message is always UTF-8.
std::string LoadErrorMessage(std::string_view reason, std::string_view source, std::size_t offset);

// The message of a load that failed before any text was read: reason, "\r\nLine: 0\r\n".
std::string LoadErrorMessage(std::string_view reason);

}  // namespace xml
