#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the default profile picture (image 900): a head-and-shoulders silhouette on a soft tile.

Writes images/900.png beside this script. The picture is drawn with 4x4 supersampling so that the
outline is smooth at its native size; only the standard library is used (zlib for the PNG stream).
Run it again after changing the colours or proportions and commit the new PNG.
"""
import os
import struct
import zlib

SIZE = 73
SAMPLES = 4
BACKGROUND = (214, 222, 230)
FIGURE = (134, 150, 166)


def inside_figure(x, y):
    """True when the point (in units of the picture's side, 0..1) lies on the silhouette."""
    head_x, head_y, head_r = 0.5, 0.38, 0.18
    if (x - head_x) ** 2 + (y - head_y) ** 2 <= head_r ** 2:
        return True
    # Shoulders: the top half of a wide ellipse whose base is cut by the picture's bottom edge.
    body_x, body_y, body_rx, body_ry = 0.5, 0.98, 0.36, 0.34
    return ((x - body_x) / body_rx) ** 2 + ((y - body_y) / body_ry) ** 2 <= 1.0


def coverage(px, py):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / SIZE
            y = (py + (sy + 0.5) / SAMPLES) / SIZE
            hits += inside_figure(x, y)
    return hits / (SAMPLES * SAMPLES)


def pixel(px, py):
    c = coverage(px, py)
    return bytes(round(b + (f - b) * c) for b, f in zip(BACKGROUND, FIGURE))


def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png():
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB, no interlace
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images", "900.png")
    with open(out, "wb") as f:
        f.write(png())
