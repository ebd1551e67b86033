#pragma once

namespace sheet {

// The part of the user's number settings that the report depends on. Read once at program start
// and handed to the spreadsheet server and to the column totals; ',' or '.'.
struct NumberSettings {
  char decimalSeparator = ',';
};

}  // namespace sheet
