#!/usr/bin/env python3
"""Loads an HTML page in headless Chromium: saves a screenshot, checks that it is not blank
and that the page's text holds each of the given strings. Exit 0 when all holds."""
import html
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def chromium_flags(profile):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium refuses to start as root without it
    return flags


def png_colours(path):
    """The number of distinct pixel colours of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 2
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    raw, bpp = zlib.decompress(idat), 4 if kind == 6 else 3
    stride, prev, seen = width * bpp, bytearray(width * bpp), set()
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        f, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: cur[i] = (cur[i] + a) & 255
            elif f == 2: cur[i] = (cur[i] + b) & 255
            elif f == 3: cur[i] = (cur[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(0, stride, bpp * 4):
            seen.add(bytes(cur[x:x + 3]))
        prev = cur
    return len(seen)


def main():
    page, shot, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        print("chromium not found on PATH")
        return 77
    url = "file://" + os.path.abspath(page)
    with tempfile.TemporaryDirectory() as profile:
        base = [browser] + chromium_flags(profile)
        subprocess.run(base + ["--window-size=412,915", "--screenshot=" + shot, url],
                       check=True, timeout=60, capture_output=True)
        dom = subprocess.run(base + ["--dump-dom", url], check=True, timeout=60,
                             capture_output=True, text=True).stdout
    body = re.sub(r"(?s)<style.*?</style>", "", dom)
    text = html.unescape(re.sub(r"<[^>]*>", "", body))
    missing = [w for w in wanted if w not in text]
    colours = png_colours(shot)
    print("colours in the screenshot:", colours, "missing:", missing)
    return 0 if colours > 2 and not missing else 1


if __name__ == "__main__":
    sys.exit(main())
