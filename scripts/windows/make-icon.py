#!/usr/bin/env python3
"""Draws the Windows icons from the SVG the Linux desktop shows: one PNG per size for the window
(Qt reads PNG without a plugin) and tessarin.ico for the program files and Explorer. Run again
after changing dist/com.korvessa.Tessarin.svg; needs rsvg-convert (librsvg2-bin)."""
import pathlib
import struct
import subprocess
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SVG = ROOT / "dist" / "com.korvessa.Tessarin.svg"
OUT = ROOT / "dist" / "windows"
SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]


def png_rgba(png):
    """The pixels of an 8-bit RGBA PNG as rsvg-convert writes it, rows top first."""
    pos, chunks = 8, []
    width = height = 0
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", data[:10])
            assert (depth, colour) == (8, 6), "expected 8-bit RGBA"
        elif kind == b"IDAT":
            chunks.append(data)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    rows, prev, stride = [], bytearray(width * 4), width * 4
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def bmp_entry(png):
    """A 32-bit icon image: BGRA rows bottom first and an all-clear AND mask (alpha decides)."""
    width, height, rows = png_rgba(png)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(row[i + j] for i in range(0, len(row), 4) for j in (2, 1, 0, 3))
                      for row in reversed(rows))
    mask_stride = ((width + 31) // 32) * 4
    return header + pixels + bytes(mask_stride * height)


def main():
    images = []
    for size in SIZES:
        png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(SVG)],
                             check=True, capture_output=True).stdout
        (OUT / "icons" / f"tessarin-{size}.png").write_bytes(png)
        # Windows reads PNG inside an icon for every size, but older readers only for 256.
        images.append((size, png if size == 256 else bmp_entry(png)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    (OUT / "tessarin.ico").write_bytes(directory + data)


if __name__ == "__main__":
    main()
