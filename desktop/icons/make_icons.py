#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the PNG sizes of the Quorbit icon from the shapes of com.velmoor.Quorbit.svg.

Writes hicolor/SIZExSIZE/apps/com.velmoor.Quorbit.png beside this script for the sizes the desktop
asks for. Each pixel is sampled 6x6 times so the edges are smooth; only the standard library is used
(zlib for the PNG stream). Run it again after changing the SVG's shapes and commit the new PNGs.
"""
import math
import os
import struct
import zlib

SIZES = (48, 64, 128, 256)
SAMPLES = 6
NAME = "com.velmoor.Quorbit"

TILE = (0x1D, 0x4E, 0x89)
PLANET = (0xF4, 0xF8, 0xFC)
CRATER = (0xD5, 0xE3, 0xF2)
ORBIT = (0xFF, 0xB7, 0x03)

CENTRE = 128.0
TILT = math.radians(-24)
RING_RX, RING_RY, RING_HALF_WIDTH = 90.0, 34.0, 6.0


def in_tile(x, y):
    """The rounded square 16..240 with corner radius 48."""
    if not (16 <= x <= 240 and 16 <= y <= 240):
        return False
    cx = min(max(x, 64), 192)
    cy = min(max(y, 64), 192)
    return (x - cx) ** 2 + (y - cy) ** 2 <= 48 ** 2


def in_disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def orbit_frame(x, y):
    """The point in the orbit's own frame: centred and turned back by the tilt."""
    dx, dy = x - CENTRE, y - CENTRE
    c, s = math.cos(-TILT), math.sin(-TILT)
    return dx * c - dy * s, dx * s + dy * c


def on_ring(u, v):
    """Within half the stroke width of the ellipse (first-order distance to the curve)."""
    f = (u / RING_RX) ** 2 + (v / RING_RY) ** 2 - 1.0
    gu, gv = 2 * u / RING_RX ** 2, 2 * v / RING_RY ** 2
    norm = math.hypot(gu, gv)
    return norm > 0 and abs(f) / norm <= RING_HALF_WIDTH


def colour_at(x, y):
    """The colour at a point of the 256-unit drawing, or None where it is transparent."""
    if not in_tile(x, y):
        return None
    u, v = orbit_frame(x, y)
    colour = TILE
    if v < 0 and on_ring(u, v):
        colour = ORBIT
    if in_disc(x, y, 128, 128, 58):
        colour = PLANET
        if in_disc(x, y, 108, 110, 12) or in_disc(x, y, 150, 146, 8):
            colour = CRATER
    if v >= 0 and on_ring(u, v):
        colour = ORBIT
    if in_disc(u + CENTRE, v + CENTRE, 173, 157.4, 15):
        colour = ORBIT
    return colour


def pixel(px, py, size):
    scale = 256.0 / size
    total = [0.0, 0.0, 0.0]
    covered = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = colour_at((px + (sx + 0.5) / SAMPLES) * scale,
                               (py + (sy + 0.5) / SAMPLES) * scale)
            if colour is None:
                continue
            covered += 1
            for i in range(3):
                total[i] += colour[i]
    if covered == 0:
        return b"\x00\x00\x00\x00"
    alpha = round(255 * covered / (SAMPLES * SAMPLES))
    return bytes(round(t / covered) for t in total) + bytes([alpha])


def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    rows = b"".join(b"\x00" + b"".join(pixel(x, y, size) for x in range(size)) for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        folder = os.path.join(here, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, NAME + ".png"), "wb") as f:
            f.write(png(size))
