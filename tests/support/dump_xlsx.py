"""Prints the first worksheet of an .xlsx: its name and the dimension it records, then every
non-empty cell, one line each: row, column, type (n number, s text), value; tab-separated. Exits 1
when the file does not open. Used by the tests to read reports back with a reader independent of
the one that wrote them."""
import re
import sys
import zipfile

import openpyxl


def main(path):
    try:
        book = openpyxl.load_workbook(path)
    except Exception as error:  # any failure to open is a broken report
        print(f"cannot open {path}: {error}", file=sys.stderr)
        return 1
    sheet = book.worksheets[0]
    print(f"#sheet\t{sheet.title}")
    # openpyxl recomputes the dimension it reports; a streaming reader trusts the recorded one.
    with zipfile.ZipFile(path) as archive:
        xml = archive.read("xl/worksheets/sheet1.xml").decode("utf-8")
    recorded = re.search(r'<dimension ref="([^"]*)"', xml)
    print(f"#dimension\t{recorded.group(1) if recorded else ''}")
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            if isinstance(cell.value, (int, float)):
                kind, value = "n", repr(float(cell.value))
            else:
                kind, value = "s", str(cell.value)
            value = value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
            print(f"{cell.row}\t{cell.column}\t{kind}\t{value}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
