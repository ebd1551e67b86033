"""The Windows batch command with accented folder and report names: the arguments reach it
intact, its messages come out as UTF-8, and the report is written under the name given.

usage: check_accented_paths.py EMULATOR BATCH WORK_DIR"""
import os
import shutil
import subprocess
import sys

import openpyxl

INVOICE = """<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe"><NFe><infNFe><ide><nNF>{n}</nNF><mod>55</mod>
<serie>1</serie><dhEmi>2024-03-05T10:00:00-03:00</dhEmi></ide><emit><xNome>Padaria São João</xNome>
<enderEmit><UF>SP</UF></enderEmit></emit><total><ICMSTot><vNF>{nf}</vNF></ICMSTot></total></infNFe>
</NFe><protNFe><infProt><chNFe>3524{n:040d}</chNFe></infProt></protNFe></nfeProc>"""


def finish(failures, note=""):
    """Prints the failures and their count, then note; the exit status they give."""
    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(failures)} failures{note}")
    return 1 if failures else 0


def main(emulator, batch, work):
    shutil.rmtree(work, ignore_errors=True)
    folder = os.path.join(work, "Notas de Março")
    report_folder = os.path.join(work, "Relatório João")
    os.makedirs(folder)
    os.makedirs(report_folder)
    for n, name in ((1, "Ação.xml"), (2, "b.XML")):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(INVOICE.format(n=n, nf=f"{n}0.50"))
    with open(os.path.join(folder, "Conceição.xml"), "w", encoding="utf-8") as f:
        f.write("<nfeProc>")
    # The same invoice again with another value, refused naming both files.
    with open(os.path.join(folder, "Cópia.xml"), "w", encoding="utf-8") as f:
        f.write(INVOICE.format(n=1, nf="11.50"))
    report = os.path.join(report_folder, "notas março.xlsx")
    env = dict(os.environ, LC_ALL="pt_BR.UTF-8")
    run = subprocess.run([emulator, batch, folder, report], env=env, capture_output=True,
                         stdin=subprocess.DEVNULL)
    failures = []
    errors = run.stderr.decode("utf-8", errors="replace").replace("\r\n", "\n")
    if run.returncode != 1:
        failures.append(f"exit status {run.returncode}, wanted 1: {errors}")
    for refused in (folder + "\\Conceição.xml: Ocorreu um erro: ",
                    folder + "\\Cópia.xml: Ocorreu um erro: A nota 3524" + "0" * 39 + "1 aparece "
                    "com valores diferentes em Ação.xml e Cópia.xml."):
        if not any(line.startswith(refused) for line in errors.splitlines()):
            failures.append(f"no line starts with {refused!r}: {errors}")
    if errors.splitlines()[-1:] != ["Notas exportadas: 2; arquivos recusados: 2."]:
        failures.append(f"the counts do not close the messages: {errors}")
    if os.listdir(report_folder) != ["notas março.xlsx"]:
        failures.append(f"the report folder holds {os.listdir(report_folder)}")
    else:
        workbook = openpyxl.load_workbook(report)
        if workbook.properties.title != "notas março":
            failures.append(f"the workbook's title is {workbook.properties.title!r}")
        sheet = workbook.worksheets[0]
        rows = [[sheet.cell(r, c).value for c in (1, 2, 29)] for r in (2, 3)]
        if rows != [[1, "Padaria São João", 10.5], [2, "Padaria São João", 20.5]]:
            failures.append(f"rows {rows}")
    return finish(failures)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
