#pragma once

#include "sheet/server.h"

namespace invoice {

// Makes the report's sheet of the layout easy to read and print: the header row bold and kept in
// view, an autofilter over the header and rows 2 to lastDataRow (the header alone when
// lastDataRow < 2), and a landscape print one page wide repeating the header on every page.
// Nothing for a layout without columns. Errors of the worksheet propagate.
void FormatReport(sheet::Worksheet& Planilha, int layoutIndex, int lastDataRow);

}  // namespace invoice
