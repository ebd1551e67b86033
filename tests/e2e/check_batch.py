"""The batch command's arguments, messages and exit statuses.

usage: check_batch.py BATCH WORK_DIR VERSION

A Windows BATCH runs under the emulator that EXTRAIR_EMULATOR names (wine)."""
import os
import resource
import shlex
import shutil
import subprocess
import sys
import zipfile

import openpyxl

INVOICE = """<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe"><NFe><infNFe><ide><nNF>{n}</nNF><mod>65</mod>
<serie>1</serie><dhEmi>2024-01-02T10:00:00-03:00</dhEmi></ide><emit><xNome>Loja</xNome>
<enderEmit><UF>PR</UF></enderEmit></emit><total><ICMSTot><vICMS>{icms}</vICMS><vNF>{nf}</vNF>
</ICMSTot></total></infNFe></NFe><protNFe><infProt><chNFe>4124{n:040d}</chNFe></infProt></protNFe>
</nfeProc>"""


LAUNCHER = shlex.split(os.environ.get("EXTRAIR_EMULATOR", ""))
# The delimiter the batch command puts between a folder and a file's name.
DELIMITER = "\\" if LAUNCHER else os.sep


def run(batch, *args):
    env = dict(os.environ, LC_ALL="pt_BR.UTF-8")
    return subprocess.run([*LAUNCHER, batch, *args], env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(text)


def check_posix_streams_and_limits(batch, work, expect):
    """A closed message stream, a full device and a file size limit, with real processes."""
    env = dict(os.environ, LC_ALL="pt_BR.UTF-8")
    for option in ["--version", "--help"]:
        with open("/dev/full", "w") as full:
            status = subprocess.run([batch, option], stdout=full, env=env).returncode
        expect(f"{option} into a full device is a failure: {status}", status not in (0, 3))

    # A file size limit far below the report: a reason in Portuguese, exit 2, no report, and
    # nothing left beside it.
    big = os.path.join(work, "limite")
    write(big, "0.xml", "<nfeProc><NFe>")
    for n in range(1, 400):
        write(big, f"{n}.xml", INVOICE.format(n=n, icms="1.10", nf="10.00"))
    out = os.path.join(work, "limite-relatorio")
    os.makedirs(out)
    limited = subprocess.run(
        [batch, big, os.path.join(out, "r.xlsx")], env=env, capture_output=True, text=True,
        stdin=subprocess.DEVNULL,
        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (8192, 8192)))
    expect(f"the size limit is a failed save with its reason: {limited.returncode} "
           f"{limited.stderr}",
           limited.returncode == 2
           and "o arquivo excede o tamanho máximo permitido" in limited.stderr
           and limited.stderr.splitlines()[-1] == "Nenhuma planilha foi salva."
           and os.listdir(out) == [])

    # The reader goes away after the first line (the refused file's), as `| head -1` does, while
    # the run still has hundreds of invoices to read: the report is still saved.
    piped_report = os.path.join(work, "cano.xlsx")
    reader_gone = subprocess.Popen([batch, big, piped_report], env=env,
                                   stdin=subprocess.DEVNULL, stderr=subprocess.PIPE)
    reader_gone.stderr.readline()
    reader_gone.stderr.close()
    status = reader_gone.wait()
    expect(f"a closed message stream costs nothing: {status}",
           status == 1 and openpyxl.load_workbook(piped_report).worksheets[0].cell(2, 1).value == 1)


def main(batch, work, version):
    shutil.rmtree(work, ignore_errors=True)
    failures = []

    def expect(what, condition):
        if not condition:
            failures.append(what)

    help_run = run(batch, "--help")
    expect("--help exits 0 and explains in Portuguese", help_run.returncode == 0 and "Uso:" in help_run.stdout)
    version_run = run(batch, "--version")
    expect(f"--version prints the name and {version}: {version_run.stdout!r}",
           version_run.returncode == 0
           and version_run.stdout.splitlines() == [f"extrair-xml-lote {version}"])
    expect("--help lists --version", "--version" in help_run.stdout)
    expect("one path only is a usage error", run(batch, work).returncode == 3)
    expect("an unknown option is a usage error", run(batch, "--x", work, "r.xlsx").returncode == 3)

    good = os.path.join(work, "boas")
    write(good, "1.xml", INVOICE.format(n=1, icms="1.10", nf="10.00"))
    write(good, "2.xml", INVOICE.format(n=2, icms="2.20", nf="20.05"))
    report = os.path.join(work, "boas.xlsx")
    complete = run(batch, good, report)
    expect(f"a complete run exits 0: {complete.returncode} {complete.stderr}", complete.returncode == 0)
    expect("the success line is printed", "Alerta: Dados exportados para Excel com sucesso!" in complete.stderr)
    sheet = openpyxl.load_workbook(report).worksheets[0]
    expect("rows 2-3, labels at 6, totals at 7",
           [sheet.cell(2, 1).value, sheet.cell(3, 1).value, sheet.cell(6, 10).value, sheet.cell(7, 10).value,
            sheet.cell(7, 29).value] == [1, 2, "Total Somado ICMS", 3.3, 30.05])

    mixed = os.path.join(work, "mistas")
    write(mixed, "1.xml", INVOICE.format(n=1, icms="1.10", nf="10.00"))
    write(mixed, "2.xml", "<nfeProc><NFe>")
    partial = run(batch, "--sintetico", mixed, os.path.join(work, "mistas.xlsx"))
    expect(f"a run with a refused file exits 1: {partial.returncode}", partial.returncode == 1)
    refused_lines = [line for line in partial.stderr.splitlines() if "Ocorreu um erro: " in line]
    expect(f"the refused file is reported on one line with its path: {partial.stderr}",
           len(refused_lines) == 1 and refused_lines[0].startswith(mixed + DELIMITER + "2.xml: "))
    expect(f"the counts close the messages: {partial.stderr}",
           partial.stderr.splitlines()[-1] == "Notas exportadas: 1; arquivos recusados: 1.")
    sheet = openpyxl.load_workbook(os.path.join(work, "mistas.xlsx")).worksheets[0]
    expect("synthetic totals end at column 23",
           sheet.cell(5, 23).value == "Total Somado de Totas NFs" and sheet.cell(5, 24).value is None)

    completo = run(batch, "--completo", good, os.path.join(work, "completo.xlsx"))
    expect(f"a complete-layout run exits 0: {completo.returncode} {completo.stderr}",
           completo.returncode == 0)
    sheet = openpyxl.load_workbook(os.path.join(work, "completo.xlsx")).worksheets[0]
    expect("the complete layout has 49 columns, its total of vNF at column 43",
           sheet.cell(1, 49).value == "Valor Total da NF-e com IBS, CBS e IS"
           and sheet.cell(1, 50).value is None and sheet.cell(7, 43).value == 30.05
           and sheet.cell(2, 4).is_date and sheet.freeze_panes == "A2"
           and sheet.auto_filter.ref == "A1:AW3")

    # A cancelled invoice, its event, a copy and a correction letter need no action: exit 0, the
    # success line followed by what was left out, and the same counts on the last line.
    cancelled_key = f"4124{3:040d}"
    event = (f'<procEventoNFe xmlns="http://www.portalfiscal.inf.br/nfe"><evento><infEvento>'
             f'<chNFe>{cancelled_key}</chNFe><tpEvento>{{kind}}</tpEvento></infEvento></evento>'
             f'<retEvento><infEvento><cStat>135</cStat><chNFe>{cancelled_key}</chNFe>'
             f'<tpEvento>{{kind}}</tpEvento><nProt>1</nProt></infEvento></retEvento>'
             f'</procEventoNFe>')
    left_out = os.path.join(work, "canceladas")
    write(left_out, "1.xml", INVOICE.format(n=1, icms="1.10", nf="10.00"))
    write(left_out, "1-copia.xml", INVOICE.format(n=1, icms="1.10", nf="10.00"))
    write(left_out, "3.xml", INVOICE.format(n=3, icms="3.30", nf="30.00"))
    write(left_out, "3-cancelamento.xml", event.format(kind="110111"))
    write(left_out, "3-correcao.xml", event.format(kind="110110"))
    quiet = run(batch, left_out, os.path.join(work, "canceladas.xlsx"))
    expect(f"left-out files need no action: {quiet.returncode} {quiet.stderr}",
           quiet.returncode == 0 and "Ocorreu um erro" not in quiet.stderr)
    expect(f"the success line counts what was left out: {quiet.stderr}",
           "Alerta: Dados exportados para Excel com sucesso! 1 nota exportada; 1 cancelada, fora "
           "dos totais; 1 cópia; 2 outros documentos." in quiet.stderr)
    expect(f"the last line counts them too: {quiet.stderr}",
           quiet.stderr.splitlines()[-1] == "Notas exportadas: 1; canceladas, fora dos totais: 1; "
           "cópias: 1; outros documentos: 2; arquivos recusados: 0.")
    book = openpyxl.load_workbook(os.path.join(work, "canceladas.xlsx"))
    expect("the cancelled invoice is out of the rows and the totals",
           [book.worksheets[0].cell(2, 1).value, book.worksheets[0].cell(3, 1).value,
            book.worksheets[0].cell(6, 29).value] == [1, None, 10])
    expect("the files sheet follows", book.sheetnames == ["Planilha1", "Arquivos"])

    differs = os.path.join(work, "diferentes")
    write(differs, "1.xml", INVOICE.format(n=1, icms="1.10", nf="10.00"))
    write(differs, "2.xml", INVOICE.format(n=1, icms="1.10", nf="11.00"))
    needs = run(batch, differs, os.path.join(work, "diferentes.xlsx"))
    expect(f"a copy that differs needs action: {needs.returncode} {needs.stderr}",
           needs.returncode == 1 and needs.stderr.splitlines()[0] == differs + DELIMITER
           + f"2.xml: Ocorreu um erro: A nota 4124{1:040d} aparece com valores diferentes em "
           "1.xml e 2.xml.")

    # The tester's month: a subfolder and an archive, which only --subpastas reads; a damaged
    # member of the archive is refused on its own line, named by its path.
    month = os.path.join(work, "mes")
    write(os.path.join(month, "2026-11"), "nota.xml", INVOICE.format(n=5, icms="1.00", nf="5.00"))
    with zipfile.ZipFile(os.path.join(month, "notas-novembro.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("março/6.xml", INVOICE.format(n=6, icms="1.00", nf="6.00"))
        z.writestr("7.xml", INVOICE.format(n=7, icms="1.00", nf="7.00"))
    with open(os.path.join(month, "notas-novembro.zip"), "r+b") as archive:
        data = archive.read()
        start = data.index(b"7.xml") + len(b"7.xml")  # the member's data follows its local name
        archive.seek(start + 2)
        archive.write(bytes([data[start + 2] ^ 0xFF]))
    month_report = os.path.join(work, "mes.xlsx")
    flat = run(batch, month, month_report)
    expect(f"without --subpastas the month is not read: {flat.returncode} {flat.stderr}",
           flat.returncode == 2 and "Nenhum arquivo XML encontrado no diretório." in flat.stderr)
    deep = run(batch, "--subpastas", month, month_report)
    expect(f"--subpastas reads the subfolder and the archive: {deep.returncode} {deep.stderr}",
           deep.returncode == 1
           and deep.stderr.splitlines()[-1] == "Notas exportadas: 2; arquivos recusados: 1.")
    damaged = [line for line in deep.stderr.splitlines() if "Ocorreu um erro: " in line]
    expect(f"the damaged member is named by its path: {deep.stderr}",
           len(damaged) == 1 and damaged[0].startswith(
               month + DELIMITER + "notas-novembro.zip/7.xml: Ocorreu um erro: O arquivo 7.xml "
               "dentro de notas-novembro.zip não pôde ser lido: "))
    files = openpyxl.load_workbook(month_report).worksheets[1]
    expect("the files sheet names each file by its path below the folder",
           [files.cell(row, 1).value for row in range(2, 5)]
           == ["2026-11/nota.xml", "notas-novembro.zip/7.xml", "notas-novembro.zip/março/6.xml"])

    broken = os.path.join(work, "quebradas")
    write(broken, "1.xml", "nada")
    nothing = run(batch, broken, os.path.join(work, "quebradas.xlsx"))
    expect(f"a run without a workbook exits 2: {nothing.returncode}", nothing.returncode == 2)
    expect("no workbook, no file", not os.path.exists(os.path.join(work, "quebradas.xlsx")))
    expect("no workbook, no success line", "sucesso" not in nothing.stderr)

    empty = run(batch, os.path.join(work, "nao-existe"), os.path.join(work, "x.xlsx"))
    expect(f"a missing folder exits 2 with its message: {empty.stderr}",
           empty.returncode == 2 and empty.stderr.splitlines() == [
               f'Alerta: A pasta "{os.path.join(work, "nao-existe")}" não existe.',
               "Nenhuma planilha foi salva."])
    no_xml = os.path.join(work, "sem-xml")
    write(no_xml, "leia-me.txt", "nada")
    for folder, message in [(no_xml, "Nenhum arquivo XML encontrado no diretório."),
                            (os.path.join(no_xml, "leia-me.txt"),
                             f'"{os.path.join(no_xml, "leia-me.txt")}" não é uma pasta.')]:
        listed = run(batch, folder, os.path.join(work, "x.xlsx"))
        expect(f"{folder} says what is wrong with it: {listed.stderr}",
               listed.returncode == 2 and listed.stderr.splitlines()[0] == "Alerta: " + message)
    expect("an empty path is a wrong argument", run(batch, "", "").returncode == 3)
    expect("an empty report path is a wrong argument", run(batch, good, "").returncode == 3)

    # Nothing saved: the last line says so, whatever the counts of the run were.
    missing_report = os.path.join(work, "falta", "r.xlsx")
    write(mixed, "0.xml", "<nfeProc><NFe>")
    unsaved = run(batch, mixed, missing_report)
    expect(f"a report folder that does not exist is refused before any invoice is read: "
           f"{unsaved.returncode} {unsaved.stderr}",
           unsaved.returncode == 2 and "Ocorreu um erro" not in unsaved.stderr
           and "a pasta não existe" in unsaved.stderr.splitlines()[0]
           and unsaved.stderr.splitlines()[-1] == "Nenhuma planilha foi salva.")
    no_row = run(batch, broken, os.path.join(work, "quebradas.xlsx"))
    expect(f"a run that wrote no row ends saying nothing was saved: {no_row.stderr}",
           no_row.stderr.splitlines()[-1] == "Nenhuma planilha foi salva.")

    # A value the totals leave out needs action: the report is saved, but not as a success.
    for value in ["999999999999999", "1e308", "NaN", "1" * 30]:
        huge = os.path.join(work, "enorme")
        shutil.rmtree(huge, ignore_errors=True)
        write(huge, "1.xml", INVOICE.format(n=1, icms="1.10", nf=value))
        left = run(batch, huge, os.path.join(work, "enorme.xlsx"))
        expect(f"vNF {value} left out of the total exits 1 without success: {left.returncode} "
               f"{left.stderr}",
               left.returncode == 1 and "sucesso" not in left.stderr
               and f"Erro ao converter {value}" in left.stderr)

    if not LAUNCHER:
        check_posix_streams_and_limits(batch, work, expect)

    read_only = os.path.join(work, "somente-leitura.xlsx")
    write(work, "somente-leitura.xlsx", "relatório antigo")
    os.chmod(read_only, 0o444)
    refused = run(batch, good, read_only)
    expect(f"a read-only report is refused before the run: {refused.returncode} {refused.stderr}",
           refused.returncode == 2 and "somente leitura" in refused.stderr
           and "Ocorreu um erro" not in refused.stderr
           and open(read_only, encoding="utf-8").read() == "relatório antigo")

    dashed = os.path.join(work, "-notas")
    write(dashed, "1.xml", INVOICE.format(n=1, icms="1.10", nf="10.00"))
    os.chdir(work)
    after_dashes = run(batch, "--", "-notas", "-relatorio.xlsx")
    expect(f"-- ends the options: {after_dashes.returncode} {after_dashes.stderr}",
           after_dashes.returncode == 0 and os.path.exists(os.path.join(work, "-relatorio.xlsx")))
    expect("without --, such a name is an unknown option", run(batch, "-notas", "r.xlsx").returncode == 3)

    # A command's relative report is the working folder's; a name without an extension gets
    # ".xlsx", and the success line names the report from the root (a drive's, under wine).
    relative = run(batch, "boas", "sem-extensao")
    saved_at = [line for line in relative.stderr.splitlines() if "Planilha salva em " in line]
    expect(f"a relative report without an extension: {relative.returncode} {relative.stderr}",
           relative.returncode == 0 and os.path.exists(os.path.join(work, "sem-extensao.xlsx"))
           and not os.path.exists(os.path.join(work, "sem-extensao")))
    expect(f"the success line names the saved report: {saved_at}",
           len(saved_at) == 1 and saved_at[0].endswith(
               DELIMITER + "sem-extensao.xlsx" if LAUNCHER
               else " Planilha salva em " + os.path.join(work, "sem-extensao.xlsx")))

    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
