#!/usr/bin/env python3
"""Draws Tessarin's artwork and writes it beside this script.

    diagram.xpm             the window's diagram: how one column of a page becomes one byte
    icon-16/32/64.png       the window and desktop icon, RGBA
    tessarin.ico            the same three images for the Windows executable

Standard library only, and deterministic: running it again gives the same bytes, so the
generated files can be committed and reviewed as text (the XPM) or compared byte for byte.
"""

import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent

# The sample picture both pieces of art show: a heart in a 5 x 8 cell page, row 0 at the top.
HEART = [
    ".....",
    ".#.#.",
    "#####",
    "#####",
    ".###.",
    "..#..",
    ".....",
    ".....",
]


def column_byte(column):
    """The byte the program writes for one column: top cell in bit 0."""
    return sum(1 << row for row, line in enumerate(HEART) if line[column] == "#")


def binary_literal(column):
    return "0b" + format(column_byte(column), "08b")


# ---------------------------------------------------------------------------------------------
# Diagram: 185 x 108, four palette colours, written as XPM so that it stays readable in review
# and Qt loads it as an 8-bit indexed image.

DIAGRAM_WIDTH = 185
DIAGRAM_HEIGHT = 108

WHITE, BLACK, GREY, GREEN = range(4)
PALETTE = [
    # (XPM character, colour)
    (".", "#FFFFFF"),
    ("#", "#000000"),
    ("+", "#808080"),
    ("o", "#007F0E"),
]

# A 3-pixel-wide font, 7 rows tall; the comma hangs one row below the others.
GLYPHS = {
    "0": [".#.", "#.#", "#.#", "#.#", "#.#", "#.#", ".#."],
    "1": [".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"],
    "b": ["#..", "#..", "#..", "##.", "#.#", "#.#", "##."],
    ",": ["..", "..", "..", "..", "..", ".#", ".#", "#."],
    ".": [".", ".", ".", ".", ".", ".", "#"],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}
GLYPH_HEIGHT = 7

# One cell of the diagram's grid is 8 x 8 pixels, as on the program's canvas, plus a grid line.
CELL_PITCH = 9
GRID_COLUMNS = 5
GRID_ROWS = 8


class IndexedCanvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise ValueError(f"pixel ({x}, {y}) is outside the picture")
        self.pixels[y][x] = colour

    def hline(self, x0, x1, y, colour):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        self.hline(left, right, top, colour)
        self.hline(left, right, bottom, colour)
        self.vline(left, top, bottom, colour)
        self.vline(right, top, bottom, colour)

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            self.hline(left, right, y, colour)


def text_width(text):
    return sum(len(GLYPHS[ch][0]) + 1 for ch in text) - 1


def draw_text(canvas, x, y, text, colour):
    """Draws text with its top-left corner at (x, y); returns the left edge of each glyph."""
    lefts = []
    for ch in text:
        glyph = GLYPHS[ch]
        for row, line in enumerate(glyph):
            for col, bit in enumerate(line):
                if bit == "#":
                    canvas.set(x + col, y + row, colour)
        lefts.append(x)
        x += len(glyph[0]) + 1
    return lefts


def draw_diagram():
    canvas = IndexedCanvas(DIAGRAM_WIDTH, DIAGRAM_HEIGHT, WHITE)
    canvas.frame(0, 0, DIAGRAM_WIDTH - 1, DIAGRAM_HEIGHT - 1, BLACK)

    # The array row the first three columns make, centred along the bottom.
    text = ", ".join(binary_literal(column) for column in range(3)) + ", ..."
    text_left = (DIAGRAM_WIDTH - text_width(text)) // 2
    text_top = DIAGRAM_HEIGHT - 4 - GLYPH_HEIGHT
    lefts = draw_text(canvas, text_left, text_top, text, BLACK)
    # Centre of each digit of the first literal, most significant (bottom cell) first.
    digit_x = [lefts[2 + i] + 1 for i in range(8)]

    # Far enough right of the digits that the leader lines and the grid share the width evenly.
    grid_left = digit_x[-1] + 54
    grid_top = 6
    # The line right of the first column is doubled, so that the column's outline can be two
    # pixels thick without covering a pixel of any cell.
    line_x = [grid_left] + [grid_left + 1 + c * CELL_PITCH for c in range(1, GRID_COLUMNS + 1)]
    line_y = [grid_top + r * CELL_PITCH for r in range(GRID_ROWS + 1)]
    grid_right, grid_bottom = line_x[-1], line_y[-1]
    for row in range(GRID_ROWS):
        for column in range(GRID_COLUMNS):
            if HEART[row][column] == "#":
                left = line_x[column] + 1
                top = line_y[row] + 1
                canvas.fill(left, top, left + CELL_PITCH - 2, top + CELL_PITCH - 2, BLACK)
    for x in line_x[1:-1]:
        canvas.vline(x, grid_top, grid_bottom, GREY)
    for y in line_y[1:-1]:
        canvas.hline(grid_left, grid_right, y, GREY)
    canvas.frame(grid_left, grid_top, grid_right, grid_bottom, BLACK)

    # The first column's outline: its own grid lines and the pixels just outside them.
    column_right = line_x[1] - 1
    canvas.frame(grid_left, grid_top, column_right, grid_bottom, GREEN)
    canvas.frame(grid_left - 1, grid_top - 1, column_right + 1, grid_bottom + 1, GREEN)

    # Leader lines: out of the left side of each cell, then down to its digit. The top cell is
    # bit 0, the last digit, so each line turns down further left than the one above it, and
    # the lines of the cells above cross it on their way down.
    for row in range(GRID_ROWS):
        y = line_y[row] + CELL_PITCH // 2
        x = digit_x[7 - row]
        canvas.hline(grid_left - 2, x, y, GREEN)
        canvas.vline(x, y, text_top - 2, GREEN)
    return canvas


def write_xpm(canvas, path):
    lines = [
        "/* XPM */",
        "static const char* const diagram_xpm[] = {",
        f'"{canvas.width} {canvas.height} {len(PALETTE)} 1",',
    ]
    lines += [f'"{char} c {colour}",' for char, colour in PALETTE]
    for row in canvas.pixels:
        lines.append('"' + "".join(PALETTE[colour][0] for colour in row) + '",')
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    path.write_text("\n".join(lines) + "\n", encoding="ascii")


# ---------------------------------------------------------------------------------------------
# Icon: the same heart on a small grid, on a light rounded square. Each size is laid out by hand
# so that every line falls on whole pixels; only the rounded corners are antialiased.

ICON_BACKGROUND = (246, 246, 240)
ICON_EDGE = (120, 120, 120)
ICON_GRID = (184, 184, 184)
ICON_CELL = (0, 0, 0)
ICON_OUTLINE = (0, 127, 14)

ICON_HEART = HEART[1:6]  # the five rows that hold the heart, so the icon's grid is square

# Per size: the rounded square's inset and corner radius, the cell size, the grid line width
# and the grid's top-left corner. The first column's outline is drawn over its grid lines, so
# it is as thick as they are and covers no cell. At 16 pixels the grid fills the whole square.
ICON_LAYOUTS = {
    64: dict(inset=1, radius=11, cell=8, line=2, left=6, top=6),
    32: dict(inset=0, radius=6, cell=4, line=1, left=3, top=3),
    16: dict(inset=0, radius=3, cell=2, line=1, left=0, top=0),
}


def rounded_square_coverage(size, inset, radius, x, y, samples=4):
    """Fraction of pixel (x, y) inside the rounded square [inset, size - inset]."""
    low = inset
    high = size - inset
    inside = 0
    for sy in range(samples):
        for sx in range(samples):
            px = x + (sx + 0.5) / samples
            py = y + (sy + 0.5) / samples
            if not (low <= px <= high and low <= py <= high):
                continue
            cx = min(max(px, low + radius), high - radius)
            cy = min(max(py, low + radius), high - radius)
            if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius:
                inside += 1
    return inside / (samples * samples)


def draw_icon(size):
    layout = ICON_LAYOUTS[size]
    inset, radius = layout["inset"], layout["radius"]
    coverage = [
        [rounded_square_coverage(size, inset, radius, x, y) for x in range(size)]
        for y in range(size)
    ]
    colours = [[ICON_BACKGROUND] * size for _ in range(size)]

    # The square's one-pixel darker rim: what lies outside the same shape one pixel further in.
    for y in range(size):
        for x in range(size):
            outer = coverage[y][x]
            if outer > 0:
                inner = rounded_square_coverage(size, inset + 1, radius - 1, x, y)
                rim = (outer - inner) / outer
                colours[y][x] = tuple(
                    round(ICON_EDGE[i] * rim + ICON_BACKGROUND[i] * (1 - rim)) for i in range(3)
                )

    def fill(left, top, right, bottom, rgb):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                colours[y][x] = rgb

    cell, line = layout["cell"], layout["line"]
    pitch = cell + line
    columns, rows = len(ICON_HEART[0]), len(ICON_HEART)
    left, top = layout["left"], layout["top"]
    right = left + columns * pitch + line - 1
    bottom = top + rows * pitch + line - 1
    for c in range(columns + 1):
        x = left + c * pitch
        fill(x, top, x + line - 1, bottom, ICON_GRID)
    for r in range(rows + 1):
        y = top + r * pitch
        fill(left, y, right, y + line - 1, ICON_GRID)
    for r in range(rows):
        for c in range(columns):
            if ICON_HEART[r][c] == "#":
                x = left + line + c * pitch
                y = top + line + r * pitch
                fill(x, y, x + cell - 1, y + cell - 1, ICON_CELL)

    column_right = left + pitch + line - 1
    fill(left, top, column_right, top + line - 1, ICON_OUTLINE)
    fill(left, bottom - line + 1, column_right, bottom, ICON_OUTLINE)
    fill(left, top, left + line - 1, bottom, ICON_OUTLINE)
    fill(column_right - line + 1, top, column_right, bottom, ICON_OUTLINE)

    # Whatever lies on the square is cut to its rounded outline.
    return [
        [colours[y][x] + (round(255 * coverage[y][x]),) for x in range(size)]
        for y in range(size)
    ]


def png_bytes(pixels):
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def dib_bytes(pixels):
    """An icon image as an uncompressed 32-bit DIB: BGRA rows bottom up, then the AND mask."""
    height, width = len(pixels), len(pixels[0])
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(
        bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row
    )
    mask_stride = (width + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, px in enumerate(row):
            if px[3] == 0:
                bits |= 1 << (mask_stride * 8 - 1 - x)
        mask += bits.to_bytes(mask_stride, "big")
    return header + colour + mask


def ico_bytes(images):
    count = len(images)
    directory = struct.pack("<HHH", 0, 1, count)
    offset = 6 + 16 * count
    data = b""
    for pixels in images:
        size = len(pixels)
        entry = dib_bytes(pixels)
        directory += struct.pack(
            "<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(entry), offset + len(data)
        )
        data += entry
    return directory + data


def main():
    write_xpm(draw_diagram(), HERE / "diagram.xpm")
    icons = {size: draw_icon(size) for size in (64, 32, 16)}
    for size, pixels in icons.items():
        (HERE / f"icon-{size}.png").write_bytes(png_bytes(pixels))
    (HERE / "tessarin.ico").write_bytes(ico_bytes([icons[64], icons[32], icons[16]]))


if __name__ == "__main__":
    main()
