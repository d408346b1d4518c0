#!/usr/bin/env python3
"""Converts an uncompressed 24- or 32-bit BMP (as SDL_SaveBMP writes) to PNG,
and prints its width and height. Used by the window test to keep a picture."""
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        raise SystemExit("not a BMP file: " + path)
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    if bpp not in (24, 32):
        raise SystemExit("unsupported BMP depth %d" % bpp)
    step = bpp // 8
    stride = (width * step + 3) & ~3
    flip = height > 0
    height = abs(height)
    rows = []
    for y in range(height):
        src = height - 1 - y if flip else y
        base = offset + src * stride
        row = bytearray()
        for x in range(width):
            b, g, r = data[base + x * step: base + x * step + 3]
            row += bytes((r, g, b))
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    open(path, "wb").write(png)


if __name__ == "__main__":
    w, h, rows = read_bmp(sys.argv[1])
    if len(sys.argv) > 2:
        write_png(sys.argv[2], w, h, rows)
    print(w, h)
