#!/usr/bin/env python3
"""Reads a ZIP archive with Python's own zipfile, for the native tests.

read_zip.py <archive> <folder> [--list]
Prints "testzip ok" (or the first bad entry's name), then one line per entry:
"entry <index> <name> <size> <compressed> <crc hex> <offset> <method> <y-m-d h:m:s>",
and writes each entry's content to <folder>/<index>. With --list there is no
testzip and only entries under 1 MiB are read (archives of several GiB)."""
import os
import sys
import zipfile

archive, folder = sys.argv[1], sys.argv[2]
list_only = "--list" in sys.argv[3:]
with zipfile.ZipFile(archive) as z:
    if not list_only:
        bad = z.testzip()
        print("testzip", bad if bad else "ok")
    for index, info in enumerate(z.infolist()):
        stamp = "%04d-%02d-%02d %02d:%02d:%02d" % info.date_time
        print("entry", index, info.filename, info.file_size, info.compress_size,
              "%08x" % info.CRC, info.header_offset, info.compress_type, stamp)
        if not list_only or info.file_size < (1 << 20):
            with open(os.path.join(folder, str(index)), "wb") as out:
                out.write(z.read(info))
