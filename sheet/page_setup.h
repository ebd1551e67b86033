#pragma once

namespace sheet {

// How a worksheet prints; the defaults are a new worksheet's: portrait, at full size, no rows
// repeated.
struct PageSetup {
  bool landscape = false;
  // Scales the print so that the columns fit this many pages across, on as many pages down as
  // they need; 0 prints at full size.
  int fitToPagesWide = 0;
  // Rows 1 to titleRows print again at the top of every page; 0 repeats none.
  int titleRows = 0;

  friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

}  // namespace sheet
