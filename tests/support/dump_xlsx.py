"""Prints every worksheet of an .xlsx, in order, tab-separated, one line each for:
  #sheet NAME; #active 1 or 0; #freeze the first scrolling cell ("" when nothing is frozen);
  #filter the autofilter's range (""); #print orientation ("" when unnamed), fitToPage (1 or 0),
  fitToWidth and fitToHeight (the format's default 1 when absent), the title rows ("$1:$1", "");
  #dimension the range the worksheet's file records (which openpyxl would recompute);
  #widths every column given a width, as column:width separated by blanks;
and then every non-empty cell of that worksheet: row, column, type (n number, d date and time,
s text), number format, bold (1 or 0), horizontal alignment ("" when none), value (a date and
time as YYYY-MM-DDTHH:MM:SS).
Tabs, line feeds and backslashes in names and values are escaped. Exits 1 when the file does not
open. Used by the tests to read reports back with a reader independent of the one that wrote them.
"""
import datetime
import re
import sys
import zipfile

import openpyxl


def escaped(text):
    return str(text).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def or_empty(value):
    return "" if value is None else str(value)


def or_one(value):
    return "1" if value is None else str(value)


def print_sheet(sheet, active, recorded_dimension):
    print(f"#sheet\t{escaped(sheet.title)}")
    print(f"#active\t{1 if active else 0}")
    print(f"#freeze\t{or_empty(sheet.freeze_panes)}")
    print(f"#filter\t{or_empty(sheet.auto_filter.ref)}")
    setup = sheet.page_setup
    fit = sheet.sheet_properties.pageSetUpPr
    fit_to_page = 1 if fit is not None and fit.fitToPage else 0
    print(f"#print\t{or_empty(setup.orientation)}\t{fit_to_page}\t{or_one(setup.fitToWidth)}\t"
          f"{or_one(setup.fitToHeight)}\t{or_empty(sheet.print_title_rows)}")
    print(f"#dimension\t{recorded_dimension}")
    widths = []
    for dimension in sheet.column_dimensions.values():
        if dimension.customWidth and dimension.min is not None:
            for column in range(dimension.min, min(dimension.max, 16384) + 1):
                widths.append(f"{column}:{dimension.width!r}")
    print(f"#widths\t{' '.join(widths)}")
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            if isinstance(cell.value, (datetime.datetime, datetime.date, datetime.time)):
                kind, value = "d", cell.value.isoformat()
            elif isinstance(cell.value, (int, float)):
                kind, value = "n", repr(float(cell.value))
            else:
                kind, value = "s", str(cell.value)
            bold = 1 if cell.font.b else 0
            print(f"{cell.row}\t{cell.column}\t{kind}\t{escaped(cell.number_format)}\t{bold}\t"
                  f"{or_empty(cell.alignment.horizontal)}\t{escaped(value)}")


def main(path):
    try:
        book = openpyxl.load_workbook(path)
    except Exception as error:  # any failure to open is a broken report
        print(f"cannot open {path}: {error}", file=sys.stderr)
        return 1
    with zipfile.ZipFile(path) as archive:
        for number, sheet in enumerate(book.worksheets, start=1):
            xml = archive.read(f"xl/worksheets/sheet{number}.xml").decode("utf-8")
            recorded = re.search(r'<dimension ref="([^"]*)"', xml)
            print_sheet(sheet, sheet is book.active, recorded.group(1) if recorded else "")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
