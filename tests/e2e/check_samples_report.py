"""Runs the batch command over a folder of invoices and checks the saved report cell by cell
against values computed here, independently, from the invoice files themselves.

usage: check_samples_report.py BATCH FOLDER OUT_DIR analitico|sintetico SEPARATOR [LOCALE]

A Windows BATCH runs under the emulator that EXTRAIR_EMULATOR names (wine).
SEPARATOR is the decimal separator of the locale the batch runs under ("," runs it under
pt_BR.UTF-8, "." under C.UTF-8, unless LOCALE names another). Money cells and totals must be numbers shown with two decimals
whatever the locale. Invoices cancelled by any file of the folder (their own protocol, an event
before or after them, an event appended to any file) and denied ones give no row; a second file
of an invoice that gave a row is a copy, no error; documents that are no invoice give no row and
no error; invoices without protocol and summaries (resNFe, whose full XML is still to be
downloaded) are refused. The second sheet lists every file. The invoice
files must be unchanged afterwards."""
import decimal
import hashlib
import os
import re
import shlex
import subprocess
import sys
import xml.etree.ElementTree as ET

import openpyxl

IDE = [("nNF", "ide"), ("xNome", "emit"), ("mod", "ide"), ("serie", "ide"), ("dhEmi", "ide")]
ANALYTIC_TOTALS = ["vBC", "vICMS", "vICMSDeson", "vFCPUFDest", "vICMSUFDest", "vICMSUFRemet",
                   "vFCP", "vBCST", "vST", "vFCPSTRet", "vProd", "vFrete", "vSeg", "vDesc", "vII",
                   "vIPI", "vIPIDevol", "vPIS", "vCOFINS", "vOutro", "vNF"]
SYNTHETIC_LEFT_OUT = {"vICMSDeson", "vFCPUFDest", "vFCP", "vFCPSTRet", "vSeg", "vII"}


def local(tag):
    return tag.rsplit("}", 1)[-1]


def child(element, name):
    if element is None:
        return None
    for c in element:
        if isinstance(c.tag, str) and local(c.tag) == name:
            return c
    return None


def path(element, *names):
    for name in names:
        element = child(element, name)
    return element


def text(element):
    return "" if element is None or element.text is None else element.text


def expected_row(root, synthetic):
    """The texts the row of an authorised invoice must show, before the sheet types them."""
    inf = path(root, "NFe", "infNFe")
    values = [text(path(inf, group, name)) for name, group in IDE]
    values.append(text(path(inf, "emit", "enderEmit", "UF")))
    icms = path(inf, "det", "imposto", "ICMS")
    cst = text(path(inf, "det", "imposto", "PIS", "PISOutr", "CST"))
    for group in ("ICMS70", "ICMS00", "ICMS40", "ICMS41", "ICMS60"):
        if child(icms, group) is not None:
            cst = text(path(icms, group, "CST"))
            break
    values.append(cst)
    key = "'" + text(path(root, "protNFe", "infProt", "chNFe"))
    values.append(key.rstrip("".join(chr(c) for c in range(33))) if synthetic else key)
    totals = path(inf, "total", "ICMSTot")
    names = [n for n in ANALYTIC_TOTALS if not (synthetic and n in SYNTHETIC_LEFT_OUT)]
    money = [text(child(totals, n)) for n in names]
    return values, money


def money_value(entry):
    """The number a money text states, or None when it states none (it then stays a text)."""
    stripped = entry.strip(" \t\r\n")
    if re.fullmatch(r"[-+]?([0-9]+(\.[0-9]*)?|\.[0-9]+)", stripped):
        if len(re.sub(r"\D", "", stripped).lstrip("0")) <= 15:
            return float(stripped)
    return None


def typed(entry, separator):
    """What the sheet keeps of a typed entry: None, a number or a text."""
    if entry == "":
        return None
    if entry.startswith("'"):
        return entry[1:]
    sep = re.escape(separator)
    if re.fullmatch(r"-?(0|[1-9][0-9]*)(" + sep + r"[0-9]+)?", entry):
        digits = re.sub(r"\D", "", entry).lstrip("0")
        if len(digits) <= 15:
            return float(entry.replace(separator, "."))
    return entry


def same(actual, wanted):
    if isinstance(wanted, float):
        return isinstance(actual, (int, float)) and abs(actual - wanted) < 1e-9
    return actual == wanted


CANCELLING_EVENTS = ("110111", "110112")
CANCELLED_STATUSES = ("101", "151", "155")


def descendants(element, name):
    return [e for e in element.iter() if isinstance(e.tag, str) and local(e.tag) == name]


def cancelled_by(root):
    """The keys that a document's successful cancellation events or statuses cancel."""
    keys = set()
    for parent in root.iter():
        result = path(parent, "retEvento", "infEvento")
        if result is None:
            continue
        request = path(parent, "evento", "infEvento")
        kind = text(child(result, "tpEvento")) or text(child(request, "tpEvento"))
        key = text(child(result, "chNFe")) or text(child(request, "chNFe"))
        if text(child(result, "cStat")) in ("135", "136", "155") and kind in CANCELLING_EVENTS:
            keys.add(key.strip())
    for result in descendants(root, "retEvento"):
        info = child(result, "infEvento")
        if (text(child(info, "cStat")) in ("135", "136", "155")
                and text(child(info, "tpEvento")) in CANCELLING_EVENTS):
            keys.add(text(child(info, "chNFe")).strip())
    status = text(path(root, "protNFe", "infProt", "cStat"))
    if local(root.tag) == "retConsSitNFe":
        status = text(child(root, "cStat"))
        key = text(child(root, "chNFe"))
    else:
        key = text(path(root, "protNFe", "infProt", "chNFe"))
    if status in CANCELLED_STATUSES:
        keys.add(key.strip())
    keys.discard("")
    return keys


def situation_of(root):
    """What a file is: an invoice that may give a row, one cancelled or denied by its own
    protocol, refused for want of one, a summary, or another document."""
    name = local(root.tag)
    invoice = root if name == "NFe" else child(root, "NFe")
    has_invoice = child(invoice, "infNFe") is not None
    if has_invoice and path(root, "protNFe", "infProt") is not None:
        status = text(path(root, "protNFe", "infProt", "cStat")).strip()
        if status in CANCELLED_STATUSES:
            return "cancelled invoice"
        if status in ("110", "301", "302", "303"):
            return "denied"
        return "invoice"
    if has_invoice or name in ("NFe", "enviNFe", "nfeProcB2B", "nfeProc"):
        return "refused"
    if name == "resNFe":
        return "summary"
    return "other"


def ordinal_ignore_case(name):
    return [ord(c.upper()) if c.isascii() else ord(c) for c in name]


def digest(folder):
    return {n: hashlib.sha256(open(os.path.join(folder, n), "rb").read()).hexdigest()
            for n in os.listdir(folder)}


def main(batch, folder, out_dir, layout, separator, locale=None):
    synthetic = layout == "sintetico"
    locale = locale or ("pt_BR.UTF-8" if separator == "," else "C.UTF-8")
    report = os.path.join(out_dir, f"amostras-{layout}-{locale}.xlsx")
    os.makedirs(out_dir, exist_ok=True)
    before = digest(folder)
    env = dict(os.environ, LC_ALL=locale)
    launcher = shlex.split(os.environ.get("EXTRAIR_EMULATOR", ""))
    args = launcher + [batch] + (["--sintetico"] if synthetic else []) + [folder, report]
    run = subprocess.run(args, env=env, capture_output=True, text=True)
    failures = []

    names = sorted((n for n in os.listdir(folder) if n.lower().endswith(".xml")),
                   key=ordinal_ignore_case)
    roots = {name: ET.parse(os.path.join(folder, name)).getroot() for name in names}
    cancelled_keys = set()
    for root in roots.values():
        cancelled_keys |= cancelled_by(root)
    candidates, situations, bad_files, keys = [], [], 0, set()
    for name in names:
        root = roots[name]
        situation = situation_of(root)
        if situation == "invoice":
            key = text(path(root, "protNFe", "infProt", "chNFe")).strip(" \t\r\n")
            if key and key in keys:
                situation = "copy"
            else:
                if key:
                    keys.add(key)
                situation = "cancelled" if key in cancelled_keys else "row"
                candidates.append((name, root, situation))
        if situation in ("refused", "summary"):
            bad_files += 1
        situations.append(situation)
    rows, sums = [], None
    for name, root, situation in candidates:
        if situation != "row":
            continue
        row, money = expected_row(root, synthetic)
        rows.append((name, row, money))
        amounts = [decimal.Decimal(m) if m else decimal.Decimal(0) for m in money]
        sums = amounts if sums is None else [a + b for a, b in zip(sums, amounts)]
    cancelled = situations.count("cancelled") + situations.count("cancelled invoice")
    copies = situations.count("copy")
    others = situations.count("other")

    wanted_status = 1 if bad_files else 0
    if run.returncode != wanted_status:
        failures.append(f"exit status {run.returncode}, wanted {wanted_status}: {run.stderr}")
    if run.stderr.count("Ocorreu um erro: ") != bad_files:
        failures.append(f"{bad_files} files should fail; stderr was:\n{run.stderr}")
    left_out = ""
    if cancelled + copies + others:
        left_out = (f"; canceladas, fora dos totais: {cancelled}; cópias: {copies}"
                    f"; outros documentos: {others}")
    counts = f"Notas exportadas: {len(rows)}{left_out}; arquivos recusados: {bad_files}."
    if run.stderr.rstrip("\n").splitlines()[-1:] != [counts]:
        failures.append(f"the last line should be {counts!r}; stderr was:\n{run.stderr}")

    files = openpyxl.load_workbook(report).worksheets[1]
    listed = [(files.cell(r, 1).value, files.cell(r, 2).value) for r in range(2, files.max_row + 1)]
    if [name for name, _ in listed] != names:
        failures.append(f"the files sheet lists {listed}")
    wanted_situations = {"row": ("exportada", "exportada, ambiente de homologação"),
                         "cancelled": ("cancelada",), "cancelled invoice": ("cancelada",),
                         "copy": ("cópia",), "refused": ("recusado",), "summary": ("resumo",)}
    for (name, shown), situation in zip(listed, situations):
        wanted = wanted_situations.get(situation)
        if wanted is None:
            ok = shown == "evento de cancelamento" or shown.startswith("outro documento: ")
        else:
            ok = shown in wanted
        if not ok:
            failures.append(f"{name} listed as {shown!r}, wanted {situation}")

    sheet = openpyxl.load_workbook(report).worksheets[0]
    if sheet.title != "Planilha1":
        failures.append(f"sheet named {sheet.title}")
    for index, (name, row, money) in enumerate(rows):
        for column, entry in enumerate(row, start=1):
            actual = sheet.cell(row=2 + index, column=column).value
            wanted = typed(entry, separator)
            if not same(actual, wanted):
                failures.append(f"{name} column {column}: {actual!r}, wanted {wanted!r}")
        for column, entry in enumerate(money, start=len(row) + 1):
            cell = sheet.cell(row=2 + index, column=column)
            number = money_value(entry)
            wanted = number if number is not None else typed(entry.replace(".", ","), separator)
            if not same(cell.value, wanted):
                failures.append(f"{name} column {column}: {cell.value!r}, wanted {wanted!r}")
            if number is not None and cell.number_format != "#,##0.00":
                failures.append(f"{name} column {column}: shown as {cell.number_format!r}")

    totals_row = 2 + len(rows) + 3
    first_summed = 10
    for offset, total in enumerate(sums[first_summed - 9:]):
        column = first_summed + offset
        rounded = total.quantize(decimal.Decimal("0.01"), rounding=decimal.ROUND_HALF_UP)
        wanted = float(rounded)
        cell = sheet.cell(row=totals_row, column=column)
        if not same(cell.value, wanted):
            failures.append(f"total of column {column}: {cell.value!r}, wanted {wanted!r}")
        if cell.number_format != "#,##0.00":
            failures.append(f"total of column {column}: shown as {cell.number_format!r}")
    if sheet.cell(row=totals_row, column=9).value is not None:
        failures.append("column 9 has a total")

    if digest(folder) != before:
        failures.append("an invoice file changed")
    for failure in failures:
        print(failure)
    print(f"{len(rows)} rows checked, {bad_files} files refused, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
