#!/usr/bin/env python3
"""Size of the stripped game binary against its limit: `bench/size/size.py BINARY`."""
import os
import subprocess
import sys
import tempfile

LIMIT_BYTES = 3_300_000


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        stripped = os.path.join(folder, "stripped")
        subprocess.run(["strip", "-o", stripped, sys.argv[1]], check=True)
        size = os.path.getsize(stripped)
    verdict = "met" if size <= LIMIT_BYTES else "not met"
    print(f"stripped binary: {size / 1e6:.2f} MB (limit {LIMIT_BYTES / 1e6:.1f} MB: {verdict})")


if __name__ == "__main__":
    main()
