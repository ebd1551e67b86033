"""The Windows batch command under a folder whose path is longer than the system's old limit of
260 characters: it reads the invoices there and writes the report there.

usage: check_long_paths.py EMULATOR BATCH WORK_DIR"""
import os
import shutil
import subprocess
import sys

import openpyxl

from check_accented_paths import INVOICE, finish


def main(emulator, batch, work):
    shutil.rmtree(work, ignore_errors=True)
    folder = work
    while len(folder) <= 300:
        folder = os.path.join(folder, "uma pasta de notas fiscais com um nome bem comprido")
    os.makedirs(folder)
    for n in (1, 2):
        with open(os.path.join(folder, f"nota fiscal número {n}.xml"), "w", encoding="utf-8") as f:
            f.write(INVOICE.format(n=n, nf=f"{n}0.50"))
    report = os.path.join(folder, "relatório das notas fiscais.xlsx")
    run = subprocess.run([emulator, batch, folder, report], capture_output=True,
                         stdin=subprocess.DEVNULL)
    failures = []
    errors = run.stderr.decode("utf-8", errors="replace")
    if run.returncode != 0:
        failures.append(f"exit status {run.returncode}, wanted 0: {errors}")
    if not os.path.exists(report):
        failures.append(f"no report; the folder holds {sorted(os.listdir(folder))}")
    else:
        sheet = openpyxl.load_workbook(report).worksheets[0]
        rows = [[sheet.cell(r, c).value for c in (1, 29)] for r in (2, 3)]
        if rows != [[1, 10.5], [2, 20.5]]:
            failures.append(f"rows {rows}")
    return finish(failures, f" (folder of {len(folder)} characters)")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
