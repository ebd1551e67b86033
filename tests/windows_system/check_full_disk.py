"""The Windows batch command saving onto a full disk (a small tmpfs, mounted for the test; skipped
where mounting is not allowed): nothing is saved, the message names the full disk in Portuguese,
and nothing is left beside what the disk held.

usage: check_full_disk.py EMULATOR BATCH WORK_DIR"""
import os
import shutil
import subprocess
import sys

from check_accented_paths import INVOICE, finish

SKIPPED = 77


def main(emulator, batch, work):
    shutil.rmtree(work, ignore_errors=True)
    folder = os.path.join(work, "notas")
    disk = os.path.join(work, "disco")
    os.makedirs(folder)
    os.makedirs(disk)
    for n in range(1, 201):
        with open(os.path.join(folder, f"{n:03d}.xml"), "w", encoding="utf-8") as f:
            f.write(INVOICE.format(n=n, nf=f"{n}0.50"))
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk],
                             capture_output=True)
    if mounted.returncode != 0:
        print("SKIPPED: cannot mount a tmpfs here:", mounted.stderr.decode(errors="replace"))
        return SKIPPED
    failures = []
    try:
        with open(os.path.join(disk, "cheio"), "wb") as f:
            f.write(b"\0" * (60 * 1024))
        run = subprocess.run([emulator, batch, folder, os.path.join(disk, "relatório.xlsx")],
                             capture_output=True, stdin=subprocess.DEVNULL)
        errors = run.stderr.decode("utf-8", errors="replace")
        if run.returncode != 2:
            failures.append(f"exit status {run.returncode}, wanted 2: {errors}")
        if "não há espaço livre no disco" not in errors:
            failures.append(f"the full disk is not named: {errors}")
        if os.listdir(disk) != ["cheio"]:
            failures.append(f"the disk holds {os.listdir(disk)}")
    finally:
        subprocess.run(["umount", disk], check=True)
    return finish(failures)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
