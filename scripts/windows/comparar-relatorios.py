"""Runs the Linux and the Windows batch command over the same folder and compares what they give:
exit status, messages (the path delimiter and the saved report's path aside) and the reports cell
for cell, every sheet and the totals included, in each of the three layouts.

usage: comparar-relatorios.py LINUX_BATCH WINDOWS_BATCH EMULATOR FOLDER WORK_DIR"""
import os
import shutil
import subprocess
import sys

import openpyxl


def run(command, folder, report, layout):
    env = dict(os.environ, LC_ALL="pt_BR.UTF-8")
    args = command + ([] if layout == "analitico" else ["--" + layout]) + [folder, report]
    result = subprocess.run(args, env=env, capture_output=True, stdin=subprocess.DEVNULL)
    return result.returncode, result.stderr.decode("utf-8").replace("\r\n", "\n")


def cells(report):
    sheets = openpyxl.load_workbook(report).worksheets
    found = {}
    for sheet in sheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    found[(sheet.title, cell.row, cell.column)] = (
                        type(cell.value).__name__, cell.value, cell.number_format)
    return [sheet.title for sheet in sheets], found


def main(linux_batch, windows_batch, emulator, folder, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []
    for layout in ("analitico", "sintetico", "completo"):
        linux_report = os.path.join(work, f"linux-{layout}.xlsx")
        windows_report = os.path.join(work, f"windows-{layout}.xlsx")
        linux = run([linux_batch], folder, linux_report, layout)
        # Twice, so that the second run replaces the report that the first one saved.
        run([emulator, windows_batch], folder, windows_report, layout)
        windows = run([emulator, windows_batch], folder, windows_report, layout)
        if linux[0] != windows[0]:
            failures.append(f"{layout}: exit status {linux[0]} on Linux, {windows[0]} on Windows")
        # Both name a refused file by the folder, their own delimiter and its name, and the saved
        # report by its full path: the Linux one, and the Windows one on wine's drive for "/".
        linux_messages = linux[1].replace(linux_report, "RELATORIO")
        windows_messages = windows[1].replace("Z:" + windows_report.replace("/", "\\"), "RELATORIO")
        if linux_messages.replace(folder + "/", folder + "\\") != windows_messages:
            failures.append(f"{layout}: messages differ\n--- Linux\n{linux[1]}--- Windows\n{windows[1]}")
        linux_title, linux_cells = cells(linux_report)
        windows_title, windows_cells = cells(windows_report)
        if linux_title != windows_title:
            failures.append(f"{layout}: sheets {linux_title!r} on Linux, {windows_title!r} on Windows")
        for key in sorted(set(linux_cells) | set(windows_cells)):
            if linux_cells.get(key) != windows_cells.get(key):
                failures.append(f"{layout}: cell {key}: {linux_cells.get(key)!r} on Linux, "
                                f"{windows_cells.get(key)!r} on Windows")
        print(f"{layout}: {len(linux_cells)} cells on Linux, {len(windows_cells)} on Windows")
    for failure in failures[:50]:
        print("FAILED:", failure)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
