#!/usr/bin/env python3
"""Reads back the log archive that the diagnostic tool's Wine test left, with
Python's zipfile and Info-ZIP's "unzip -t": the report is the first entry,
UTF-8 with a byte-order mark, holding each expected text; the logs follow; no
entry holds any of the secrets.

check_report_archive.py <folder>  (report-out.ykr, secrets.txt, report-lines.txt)"""
import os
import subprocess
import sys
import zipfile

folder = sys.argv[1]
archive = os.path.join(folder, "report-out.ykr")
with open(os.path.join(folder, "secrets.txt"), "rb") as f:
    secrets = [s for s in f.read().split(b"\n") if s]
with open(os.path.join(folder, "report-lines.txt"), "rb") as f:
    expected = [s for s in f.read().split(b"\n--\n") if s]

failures = []
with zipfile.ZipFile(archive) as z:
    if z.testzip() is not None:
        failures.append("bad entry " + z.testzip())
    names = z.namelist()
    if names[:1] != ["diagnostic-report.txt"]:
        failures.append("first entry: %r" % names[:1])
    if sorted(names[1:]) != ["catalina.2026-12-16.log", "localhost.2026-12-16.log"]:
        failures.append("logs: %r" % names[1:])
    report = z.read(names[0])
    if not report.startswith(b"\xef\xbb\xbf"):
        failures.append("no byte-order mark")
    report.decode("utf-8")
    for text in expected:
        if text not in report:
            failures.append("report lacks %r" % text.decode("utf-8"))
    for name in names:
        content = z.read(name)
        for secret in secrets:
            if secret in content:
                failures.append("%s holds %r" % (name, secret))
unzip = subprocess.run(["unzip", "-t", archive], capture_output=True, text=True)
if unzip.returncode != 0 or "No errors detected" not in unzip.stdout:
    failures.append("unzip -t: " + unzip.stdout + unzip.stderr)
for failure in failures:
    print(failure)
print("archive read back:", "FAILED" if failures else "ok")
sys.exit(1 if failures else 0)
