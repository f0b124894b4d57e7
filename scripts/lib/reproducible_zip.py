#!/usr/bin/env python3
"""Writes a ZIP archive whose bytes depend only on the files put in it.

    reproducible_zip.py <archive> <epoch> <name in the archive>=<file>...

The files go in in the order given, deflated, each dated <epoch> (seconds since 1970, as
SOURCE_DATE_EPOCH gives it, written in UTC), as plain files made on Unix, with no extra fields. A
name outside ASCII is stored in UTF-8 with the language-encoding flag (bit 11) set, which Windows'
own ZIP folders read since Windows 7, as do 7-Zip and Info-ZIP's unzip.
"""
import os
import sys
import time
import zipfile

# Not MS-DOS: Info-ZIP's unzip reads the names of an archive made there in the OEM code page, even
# those flagged UTF-8.
UNIX = 3
# A plain file readable by all, and the MS-DOS archive attribute Windows gives a new file.
ATTRIBUTES = (0o100644 << 16) | 0x20


def main(argv):
    if len(argv) < 4 or any("=" not in member for member in argv[3:]):
        sys.exit(__doc__)
    archive, epoch, members = argv[1], int(argv[2]), argv[3:]
    # A ZIP entry's time counts seconds in twos: an odd second is stored as the one before.
    stamp = time.gmtime(epoch - epoch % 2)[:6]
    with zipfile.ZipFile(archive, "w") as out:
        for member in members:
            # The name as the bytes it was given in, whatever the locale makes of them.
            name, path = os.fsencode(member).decode("utf-8").split("=", 1)
            entry = zipfile.ZipInfo(name, stamp)
            entry.create_system = UNIX
            entry.external_attr = ATTRIBUTES
            with open(path, "rb") as source:
                # zipfile sets the UTF-8 flag itself for a name it cannot write in ASCII.
                out.writestr(entry, source.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
