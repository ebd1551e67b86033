#!/usr/bin/python3
"""The same job as the batch command's analytic layout, written the way a Python script for it
usually is: ElementTree to read each file, openpyxl to write the workbook. The benchmark times it
against the run (extrair-bench --par-python); it checks nothing the run checks beyond what
ElementTree refuses, and is no reference for the report's contents.

Uso: par_python.py PASTA RELATORIO
"""

import os
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal, InvalidOperation

import openpyxl

NS = "{http://www.portalfiscal.inf.br/nfe}"

HEADERS = [
    "Numero da NF-e/NFC-e", "Nome Empresa", "Modelo", "Serie", "Data da Emissão",
    "UF da Emissão", "CST", "Chave de Acesso",
]
# ICMSTot's members in the analytic layout's order, each a money column.
TOTALS = [
    "vBC", "vICMS", "vICMSDeson", "vFCPUFDest", "vICMSUFDest", "vICMSUFRemet", "vFCP", "vBCST",
    "vST", "vFCPSTRet", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI", "vIPIDevol", "vPIS",
    "vCOFINS", "vOutro", "vNF",
]


def text(element, path):
    found = element.find(path) if element is not None else None
    return found.text if found is not None and found.text is not None else ""


def row_of(path):
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError):
        return None
    inf = root.find(f".//{NS}NFe/{NS}infNFe")
    protocol = root.find(f".//{NS}protNFe/{NS}infProt")
    if inf is None or protocol is None or text(protocol, f"{NS}cStat") not in ("100", "150"):
        return None
    ide = inf.find(f"{NS}ide")
    emit = inf.find(f"{NS}emit")
    cst = ""
    for icms in inf.iter(f"{NS}ICMS"):
        for group in icms:
            cst = text(group, f"{NS}CST") or text(group, f"{NS}CSOSN")
        break
    row = [
        text(ide, f"{NS}nNF"), text(emit, f"{NS}xNome"), text(ide, f"{NS}mod"),
        text(ide, f"{NS}serie"), text(ide, f"{NS}dhEmi") or text(ide, f"{NS}dEmi"),
        text(emit, f"{NS}enderEmit/{NS}UF"), cst, text(protocol, f"{NS}chNFe"),
    ]
    totals = inf.find(f"{NS}total/{NS}ICMSTot")
    for name in TOTALS:
        row.append(text(totals, f"{NS}{name}"))
    return row


def main():
    folder, report = sys.argv[1], sys.argv[2]
    names = sorted((n for n in os.listdir(folder) if n.lower().endswith(".xml")), key=str.upper)
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.append(HEADERS + TOTALS)
    sums = [Decimal(0)] * len(TOTALS)
    keys = set()
    for name in names:
        row = row_of(os.path.join(folder, name))
        if row is None or row[7] in keys:
            continue
        keys.add(row[7])
        for i, value in enumerate(row[len(HEADERS):]):
            try:
                amount = Decimal(value) if value else Decimal(0)
            except InvalidOperation:
                amount = Decimal(0)
            sums[i] += amount
            row[len(HEADERS) + i] = float(amount)
        sheet.append(row)
    sheet.append([])
    sheet.append([""] * len(HEADERS) + [f"Total {name}" for name in TOTALS])
    sheet.append([""] * len(HEADERS) + [float(total) for total in sums])
    workbook.save(report)


if __name__ == "__main__":
    main()
