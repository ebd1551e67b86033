#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "xml/element.h"

namespace invoice {

// text without the blanks (space, tab, CR, LF) around it; "" for a text of blanks only.
std::string_view TrimmedBlanks(std::string_view text);

// The element's text without the blanks (space, tab, CR, LF) around it; "" for the empty handle
// and for an element that holds anything but a single text, which no value of a layout does.
std::string TrimmedText(const xml::XmlElement& element);

// The element's name without its prefix; "" for the empty handle.
std::string_view LocalName(const xml::XmlElement& element);

// True when value is one of values; false for an empty list.
bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> values);

}  // namespace invoice
