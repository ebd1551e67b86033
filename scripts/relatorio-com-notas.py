"""Whether a saved report opens and holds an invoice's row (row 2 of its first sheet).

usage: relatorio-com-notas.py RELATORIO.xlsx   (exit status 0 when it does)"""
import sys

import openpyxl

try:
    sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
    sys.exit(0 if sheet.cell(2, 1).value is not None else 1)
except Exception as error:  # an unreadable report is an answer too
    print(f"{sys.argv[1]}: {error}", file=sys.stderr)
    sys.exit(1)
