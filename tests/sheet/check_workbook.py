"""Checks a saved workbook against the expectations a test wrote, reading it with openpyxl.

Usage: check_workbook.py WORKBOOK EXPECTATIONS.json
Exits 0 when every expectation holds; prints each difference and exits 1 otherwise. A workbook
that openpyxl cannot open fails with its traceback.
"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ElementTree

import openpyxl
from openpyxl.utils import column_index_from_string, get_column_letter, range_boundaries

MAIN_NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def stored_width(characters):
    """The width a file stores for a column of that many characters of a 7-pixel font:
    the column's pixels, text plus 5 pixels of padding, in 1/256 of a character."""
    pixels = int(characters * 7 + 0.5) + 5 if characters >= 1 else int(characters * 12 + 0.5)
    return int(pixels / 7 * 256) / 256


def column_dimension(sheet, index):
    for dimension in sheet.column_dimensions.values():
        if dimension.min and dimension.max and dimension.min <= index <= dimension.max:
            return dimension
    return None


def ignored_number_as_text(path):
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read("xl/worksheets/sheet1.xml"))
    covered = set()
    for ignored in root.iter(MAIN_NS + "ignoredError"):
        if ignored.get("numberStoredAsText") not in ("1", "true"):
            continue
        for reference in ignored.get("sqref", "").split():
            first_col, first_row, last_col, last_row = range_boundaries(reference)
            for row in range(first_row, last_row + 1):
                for col in range(first_col, last_col + 1):
                    covered.add(f"{get_column_letter(col)}{row}")
    return covered


def check(path, expected):
    problems = []
    workbook = openpyxl.load_workbook(path)
    if workbook.sheetnames != [expected["sheet"]]:
        problems.append(f"sheets {workbook.sheetnames}, expected [{expected['sheet']!r}]")
    if workbook.properties.title != expected["title"]:
        problems.append(f"title {workbook.properties.title!r}, expected {expected['title']!r}")
    sheet = workbook.worksheets[0]

    cells = {(row, col): (kind, value) for row, col, kind, value in expected["cells"]}
    seen = set()
    for row in sheet.iter_rows():
        for cell in row:
            key = (cell.row, cell.column)
            if key not in cells:
                if cell.value is not None:
                    problems.append(f"{cell.coordinate} holds {cell.value!r}, expected nothing")
                continue
            seen.add(key)
            kind, value = cells[key]
            if kind == "empty":
                if cell.value is not None:
                    problems.append(f"{cell.coordinate} holds {cell.value!r}, expected nothing")
            else:
                type_wanted = "n" if kind == "number" else "s"
                if cell.data_type != type_wanted or cell.value != value:
                    problems.append(f"{cell.coordinate} holds {cell.value!r} of type "
                                    f"{cell.data_type}, expected {value!r} of type {type_wanted}")
            if expected["centred"] and cell.alignment.horizontal != "center":
                problems.append(f"{cell.coordinate} aligned {cell.alignment.horizontal!r}")
    for key, (kind, value) in cells.items():
        if key not in seen and kind != "empty":
            problems.append(f"{get_column_letter(key[1])}{key[0]} missing, expected {value!r}")

    for letters, characters in expected["widths"]:
        dimension = column_dimension(sheet, column_index_from_string(letters))
        want = stored_width(characters)
        if dimension is None or abs(dimension.width - want) > 1e-6:
            got = None if dimension is None else dimension.width
            problems.append(f"column {letters} width {got}, expected {want} ({characters} chars)")
    for letters in expected["centred_columns"]:
        dimension = column_dimension(sheet, column_index_from_string(letters))
        if dimension is None or dimension.alignment.horizontal != "center":
            problems.append(f"column {letters} is not centred by default")

    covered = ignored_number_as_text(path)
    if covered != set(expected["quoted"]):
        problems.append(f"number-as-text warning ignored for {sorted(covered)}, "
                        f"expected {sorted(expected['quoted'])}")

    # A streaming reader sizes the sheet by its recorded dimension.
    streamed = openpyxl.load_workbook(path, read_only=True).worksheets[0]
    if (streamed.max_row, streamed.max_column) != (expected["max_row"], expected["max_column"]):
        problems.append(f"dimension {streamed.max_row} rows x {streamed.max_column} columns, "
                        f"expected {expected['max_row']} x {expected['max_column']}")
    return problems


def main():
    path, expectations = sys.argv[1], sys.argv[2]
    with open(expectations, encoding="utf-8") as source:
        expected = json.load(source)
    problems = check(path, expected)
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
