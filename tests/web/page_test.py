#!/usr/bin/python3
"""The page in headless Chromium, driven through its labels as a person would, against the
command line's bytes for the same input.

    page_test.py PAGE TESSARIN WORKDIR [unittest arguments]
"""
import base64
import json
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

PAGE, TESSARIN, WORKDIR = sys.argv[1:4]
LAYOUTS = ["pages", "pages-msb", "columns", "rows", "xbm"]
RADIXES = ["hex", "bin", "dec"]
DITHERS = ["none", "floyd-steinberg", "atkinson", "bayer"]
PREFIX = "const unsigned char out"
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--no-first-run",
                  "--window-size=1000,1000"] + (["--no-sandbox"] if os.geteuid() == 0 else [])


def png(path, width, height, channels, pixel, depth=8):
    """Writes a PNG of 8 or 16-bit grey (1), RGB (3) or RGBA (4) pixels, pixel(x, y) giving a
    tuple."""
    colour_type = {1: 0, 3: 2, 4: 6}[channels]
    sample = (lambda v: bytes((v,))) if depth == 8 else (lambda v: struct.pack(">H", v))
    raw = b"".join(b"\0" + b"".join(sample(v) for x in range(width) for v in pixel(x, y))
                   for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    return path


def still_webp(path, width, pixels):
    """Writes a lossless WebP of RGBA pixels (row by row) in which each channel takes at most two
    values, so that each channel's code is a simple one of one or two symbols."""
    bits, count = 0, 0

    def put(value, size):
        nonlocal bits, count
        bits |= value << count
        count += size
    put(0x2F, 8)
    put(width - 1, 14)
    put(len(pixels) // width - 1, 14)
    put(0b1, 1)  # alpha used
    put(0, 3 + 3)  # version 0; no transform, no colour cache, one group of codes
    order = (1, 0, 2, 3)  # green, red, blue, alpha
    codes = [sorted({pixel[channel] for pixel in pixels}) for channel in order]
    for values in codes:
        assert len(values) <= 2, values
        put(1, 1)  # a simple code
        put(len(values) - 1, 1)
        put(1, 1)  # of 8-bit symbols
        for value in values:
            put(value, 8)
    put(0b0001, 4)  # distances: a simple code of one 1-bit symbol, 0, never read
    for pixel in pixels:
        for channel, values in zip(order, codes):
            if len(values) == 2:
                put(values.index(pixel[channel]), 1)
    data = bits.to_bytes((count + 7) // 8, "little")
    chunk = b"VP8L" + struct.pack("<I", len(data)) + data + b"\0" * (len(data) % 2)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk)
    return path


def bmp(path, width, pixels):
    """Writes a 32-bit BMP of RGBA pixels (row by row), its version 4 header's masks giving the
    alpha."""
    rows = [pixels[y:y + width] for y in range(0, len(pixels), width)]
    data = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    header = struct.pack("<IiiHHIIiiII", 108, width, len(rows), 1, 32, 3, len(data), 2835, 2835, 0, 0)
    header += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000) + b"BGRs" + bytes(48)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 14 + len(header)) +
                  header + data)
    return path


def cells_png(name, width, height, cells):
    """A black and white PNG of a picture given as rows of "#" and "."."""
    return png(os.path.join(WORKDIR, name), width, height, 1,
               lambda x, y: (0,) if cells[y][x] == "#" else (255,))


def png_pixels(data):
    """The width, height and RGBA pixels of an 8-bit RGB or RGBA PNG, not interlaced."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = previous[i], previous[i - channels] if i >= channels else 0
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
        previous = line
    pixels = bytearray()
    for line in rows:
        for x in range(width):
            pixels += line[x * channels:(x + 1) * channels] + (b"\xff" if channels == 3 else b"")
    return width, height, bytes(pixels)


def convert(*arguments):
    result = subprocess.run([TESSARIN, "convert", *arguments], capture_output=True, check=True)
    return result.stdout.decode("utf-8")


def photo(name="photo.png"):
    """A colour "photo": smooth gradients, a disc and fixed-seed noise, 96 x 64."""
    noise = random.Random(25)
    values = {}
    for y in range(64):
        for x in range(96):
            disc = (x - 60) ** 2 + (y - 30) ** 2 < 400
            base = 40 + x * 2 if not disc else 230 - y * 2
            jitter = noise.randint(-24, 24)
            values[x, y] = tuple(max(0, min(255, base + jitter + d)) for d in (0, -20, 15))
    return png(os.path.join(WORKDIR, name), 96, 64, 3, lambda x, y: values[x, y])


def translucent():
    """Colours at every kind of alpha, from clear to opaque, 40 x 24."""
    return png(os.path.join(WORKDIR, "alpha.png"), 40, 24, 4,
               lambda x, y: ((x * 37) % 256, (y * 53) % 256, (x * y) % 256, (x * 7 + y * 11) % 256))


class Page:
    """One browser with a fresh profile on the page."""

    def __init__(self, profile=None):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        self.profile = profile or tempfile.mkdtemp(dir=WORKDIR, prefix="profile-")
        options.add_argument("--user-data-dir=" + self.profile)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.open()

    def open(self):
        self.driver.get("file://" + os.path.abspath(PAGE))
        self.wait(lambda: self.driver.execute_script("return document.documentElement.dataset.ready"))

    def quit(self):
        self.driver.quit()

    def wait(self, condition, seconds=20):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.05)
        raise AssertionError("the page did not answer in time")

    def updates(self):
        return int(self.driver.execute_script("return document.documentElement.dataset.updates || 0"))

    def control(self, label):
        """The control of the visible label (its text before the control)."""
        found = self.driver.find_element(
            By.XPATH, f"//label[normalize-space(text()[1])='{label}' or normalize-space(text()[last()])='{label}']")
        target = found.get_attribute("for")
        if target:
            return self.driver.find_element(By.ID, target)
        return found.find_element(By.XPATH, ".//input|.//select|.//textarea")

    def button(self, text):
        return self.driver.find_element(By.XPATH, f"//button[normalize-space(.)='{text}']")

    def changing(self, action):
        """Runs the action and waits until the page has shown its result."""
        before = self.updates()
        action()
        self.wait(lambda: self.updates() > before)

    def type_number(self, label, value):
        box = self.control(label)
        if box.get_attribute("value") == str(value):
            return
        self.changing(lambda: box.send_keys(Keys.CONTROL, "a", Keys.NULL, str(value), Keys.TAB))

    def choose(self, label, value):
        select = Select(self.control(label))
        if select.first_selected_option.get_attribute("value") != value:
            self.changing(lambda: select.select_by_value(value))

    def check(self, label, on):
        box = self.control(label)
        if box.is_selected() != on:
            self.changing(box.click)

    def declaration(self, text):
        box = self.control("declaration")
        box.clear()
        box.send_keys(text)

    def text(self):
        return self.control("array").get_attribute("value")

    def message(self):
        return self.driver.find_element(By.ID, "message").text

    def load_image(self, *paths):
        """Chooses the files together, in place of those chosen before (the box takes several)."""
        box = self.control("image")
        box.clear()
        self.changing(lambda: box.send_keys("\n".join(paths)))

    def paste(self, text):
        box = self.control("paste array")
        self.driver.execute_script("arguments[0].value = arguments[1]", box, text)
        self.changing(lambda: self.button("Read array").click())

    def keys(self, *keys):
        """Presses the last key with the others held, the grid having the focus."""
        grid = self.driver.find_element(By.ID, "grid")
        self.driver.execute_script("arguments[0].focus()", grid)
        chain = ActionChains(self.driver)
        for modifier in keys[:-1]:
            chain.key_down(modifier)
        chain.send_keys(keys[-1])
        for modifier in reversed(keys[:-1]):
            chain.key_up(modifier)
        self.changing(chain.perform)

    def keys_in(self, control, *keys):
        """Presses the last key with the others held, the control having the focus; the page is
        given time to act, as a key it leaves to the control shows no change."""
        self.driver.execute_script("arguments[0].focus()", control)
        chain = ActionChains(self.driver)
        for modifier in keys[:-1]:
            chain.key_down(modifier)
        chain.send_keys(keys[-1])
        for modifier in reversed(keys[:-1]):
            chain.key_up(modifier)
        chain.perform()
        time.sleep(0.3)

    def download(self, button="Download", name="picture.h"):
        """The bytes the button saves (as text from Download)."""
        folder = tempfile.mkdtemp(dir=WORKDIR, prefix="download-")
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        self.button(button).click()
        path = os.path.join(folder, name)
        self.wait(lambda: os.path.exists(path) and not any(n.endswith(".crdownload") for n in os.listdir(folder)), 60)
        with open(path, "rb") as saved:
            content = saved.read()
        return content.decode("utf-8") if button == "Download" else content

    def copied(self):
        """The text the Copy button puts on the clipboard."""
        self.driver.execute_cdp_cmd("Browser.grantPermissions",
                                    {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.writeText('').then(done, done);")
        self.button("Copy").click()
        text = ""
        end = time.monotonic() + 20
        while not text and time.monotonic() < end:
            time.sleep(0.1)
            text = self.driver.execute_async_script(
                "const done = arguments[0]; navigator.clipboard.readText().then(done, () => done(''));")
        return text

    def renderer_memory(self):
        """The resident memory of the browser's processes, in bytes."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    continue
                children.setdefault(parent, []).append(int(entry))
        total, todo = 0, list(children.get(self.driver.service.process.pid, []))
        while todo:
            pid = todo.pop()
            todo += children.get(pid, [])
            try:
                with open(f"/proc/{pid}/statm") as statm:
                    total += int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
            except OSError:
                pass
        return total

    def drag(self, cells, button="left"):
        """A stroke through the cells' centres with the button held, the first cell scrolled into
        view."""
        grid = self.driver.find_element(By.ID, "grid")
        box = self.driver.execute_script("""
            const [grid, x, y] = arguments;
            const scroller = document.getElementById("gridbox");
            const size = grid.getBoundingClientRect().width / grid.width;
            scroller.scrollLeft = x * size - scroller.clientWidth / 2;
            scroller.scrollTop = y * size - scroller.clientHeight / 2;
            scroller.scrollIntoView({ block: "nearest" });
            const r = grid.getBoundingClientRect();
            return [r.left, r.top, size];""", grid, *cells[0])
        points = [(box[0] + (x + 0.5) * box[2], box[1] + (y + 0.5) * box[2]) for x, y in cells]
        held = {"left": 1, "right": 2}[button]
        send = lambda kind, point, buttons: self.driver.execute_cdp_cmd(
            "Input.dispatchMouseEvent", {"type": kind, "x": point[0], "y": point[1], "button": button,
                                         "buttons": buttons, "clickCount": 1})
        before = self.updates()
        send("mousePressed", points[0], held)
        for point in points[1:]:
            send("mouseMoved", point, held)
        send("mouseReleased", points[-1], 0)
        self.wait(lambda: self.updates() > before)


def expected(width, height, rows, layout="rows", radix="bin", name="expected.png"):
    return convert("--layout", layout, "--radix", radix, "--prefix", PREFIX,
                   cells_png(name, width, height, rows))


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page()

    @classmethod
    def tearDownClass(cls):
        cls.page.quit()

    def setUp(self):
        self.page.declaration(PREFIX)
        for label in ("fit", "invert"):
            self.page.check(label, False)


class SameBytesAsTheCommandLine(PageTest):
    def test_every_layout_and_radix(self):
        rows = ["#..#.##..#...", ".##...#.#.#.#", "#.#.#.#.#.#.#", "...#####.....", "#...........#",
                ".#.#.#.#.#.#.", "##.##.##.##.#", "............#", "#............", ".###...###...",
                "#.#.#.#.#.#.#"]
        image = cells_png("pattern.png", 13, 11, rows)
        self.page.load_image(image)
        for layout in LAYOUTS:
            for radix in RADIXES:
                with self.subTest(layout=layout, radix=radix):
                    self.page.choose("layout", layout)
                    self.page.choose("radix", radix)
                    self.assertEqual(self.page.text(), convert("--layout", layout, "--radix", radix,
                                                               "--prefix", PREFIX, image))

    def test_photo_with_each_dither_at_two_thresholds(self):
        image = photo()
        self.page.choose("layout", "pages")
        self.page.choose("radix", "hex")
        self.page.load_image(image)
        for dither in DITHERS:
            for threshold in (100, 160):
                with self.subTest(dither=dither, threshold=threshold):
                    self.page.choose("dither", dither)
                    self.page.type_number("threshold", threshold)
                    self.assertEqual(self.page.text(), convert(
                        "--dither", dither, "--threshold", str(threshold), "--prefix", PREFIX, image))
        self.page.choose("dither", "none")
        self.page.type_number("threshold", 128)

    def test_transparency_inverted_and_fitted(self):
        self.page.choose("layout", "rows")
        self.page.choose("radix", "hex")
        image = translucent()
        self.page.check("invert", True)
        self.page.load_image(image)
        self.assertEqual(self.page.text(), convert("--layout", "rows", "--invert", "--prefix", PREFIX, image))
        # Grey decodes to one byte a pixel: the command line and the page average the same boxes.
        grey = png(os.path.join(WORKDIR, "grey.png"), 90, 50, 1, lambda x, y: ((x * 5 + y * 3) % 256,))
        self.page.type_number("width", 30)
        self.page.type_number("height", 20)
        self.page.check("fit", True)
        self.page.load_image(grey)
        self.assertEqual(self.page.text(), convert("--layout", "rows", "--invert", "--fit", "30x20",
                                                   "--prefix", PREFIX, grey))

    def test_array_pasted_in_each_layout(self):
        image = photo()
        for layout in LAYOUTS:
            with self.subTest(layout=layout):
                self.page.choose("layout", layout)
                source = convert("--layout", layout, "--radix", "dec", "--prefix", "static const uint8_t logo", image)
                path = os.path.join(WORKDIR, f"pasted-{layout}.c")
                with open(path, "w") as out:
                    out.write(source)
                self.page.paste(source)
                self.assertEqual(self.page.message(), "")
                self.assertEqual(self.page.text(), convert("--layout", layout, "--prefix", PREFIX, path))


    def test_another_converters_outputs_pasted(self):
        values = ", ".join(f"0x{(i * 37) % 256:02x}" for i in range(5 * 8))
        texts = {
            "pointer-table.c": "// 'logo', 37x8px\nconst unsigned char epd_bitmap_logo [] PROGMEM = {\n\t" +
                               values + "\n};\n\nconst int epd_bitmap_allArray_LEN = 1;\n"
                               "const unsigned char* epd_bitmap_allArray[1] = {\n\tepd_bitmap_logo\n};\n",
            "plain.txt": values + "\n",
        }
        self.page.choose("layout", "rows")
        self.page.type_number("width", 37)
        for name, text in texts.items():
            with self.subTest(name=name):
                path = os.path.join(WORKDIR, name)
                with open(path, "w") as out:
                    out.write(text)
                self.page.paste(text)
                self.assertEqual(self.page.message(), "")
                self.assertEqual(self.page.text(), convert("--layout", "rows", "--width", "37",
                                                           "--prefix", PREFIX, path))


class Pixels(PageTest):
    """Formats, palettes and targets chosen by their labels, against `tessarin convert`'s text,
    .bin and preview."""

    def setUp(self):
        super().setUp()
        # Every order and palette back to the command line's default, each where it applies.
        self.page.choose("look", "as written")
        self.page.choose("target", "")
        for format, label, value in (("rgb565", "byte order", "words"), ("gray4", "pixel order", "msb"),
                                     ("index4", "palette", "")):
            self.page.choose("pixels", format)
            self.page.choose(label, value)
        self.page.choose("pixels", "mono")
        self.page.choose("layout", "rows")
        self.page.choose("radix", "hex")
        self.page.choose("dither", "none")
        self.page.type_number("threshold", 128)

    # name, the page's choices in order, the command line's options
    CASES = [
        ("tft", [("target", "tft-espi-pushimage")], ["--target", "tft-espi-pushimage"]),
        ("rgb565 big-endian bytes", [("pixels", "rgb565"), ("byte order", "big")],
         ["--pixels", "rgb565", "--bytes", "big"]),
        ("greyscale", [("dither", "floyd-steinberg"), ("pixels", "gray4"), ("pixel order", "lsb")],
         ["--pixels", "gray4", "--pixel-order", "lsb", "--dither", "floyd-steinberg"]),
        ("three-colour planes", [("target", "gxepd2-3c")], ["--target", "gxepd2-3c"]),
        ("three-colour yellow", [("target", "gxepd2-3c"), ("palette", "bwy")],
         ["--target", "gxepd2-3c", "--palette", "bwy"]),
        ("indexed, named palette", [("dither", "atkinson"), ("pixels", "index4"), ("palette", "acep7")],
         ["--pixels", "index4", "--palette", "acep7", "--dither", "atkinson"]),
        ("indexed, its own colours", [("pixels", "index2"), ("palette", "")], ["--pixels", "index2"]),
        ("micropython", [("target", "micropython-gs4-hmsb")], ["--target", "micropython-gs4-hmsb"]),
        ("mono target", [("target", "u8g2-xbmp")], ["--target", "u8g2-xbmp"]),
    ]

    def test_each_family_as_the_command_line(self):
        image = photo("families.png")
        self.page.load_image(image)
        for name, choices, options in self.CASES:
            with self.subTest(case=name):
                self.setUp()
                for label, value in choices:
                    self.page.choose(label, value)
                self.assertEqual(self.page.message(), "")
                expected = convert(*options, image)
                shown = self.page.text()
                self.assertTrue(shown and expected.startswith(shown), "the box shows the start of the text")
                self.assertEqual(self.page.download(name="picture.py" if "micropython" in name else "picture.h"),
                                 expected)
                self.assertEqual(self.page.download("Download .bin", "picture.bin"),
                                 self.written(options, image, "expected.bin"))
                self.assertEqual(self.preview(), self.cli_preview(options, image))

    @staticmethod
    def written(options, image, name):
        """The file `tessarin convert -o NAME` writes."""
        out = os.path.join(WORKDIR, name)
        subprocess.run([TESSARIN, "convert", *options, "-o", out, image], check=True, capture_output=True)
        with open(out, "rb") as saved:
            return saved.read()

    def cli_preview(self, options, image):
        return png_pixels(self.written(options, image, "expected-preview.png"))

    def preview(self):
        """The preview canvas's pixels, and the downloaded preview's, which must agree."""
        shown = self.page.driver.execute_script("""
            const canvas = document.getElementById("preview");
            const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
            return [canvas.width, canvas.height, btoa(String.fromCharCode(...data))];""")
        shown = (shown[0], shown[1], base64.b64decode(shown[2]))
        self.assertEqual(png_pixels(self.page.download("Download preview", "preview.png")), shown)
        return shown

    def test_fitted_and_translucent_images(self):
        self.page.choose("pixels", "gray8")
        self.page.type_number("width", 40)
        self.page.type_number("height", 30)
        self.page.check("fit", True)
        # Grey, which the command line's decoder does not scale (see docs/page.md): the same boxes.
        image = grey_png("fitted.png", 90, 70, lambda x, y: (x * 5 + y * 3) % 256)
        self.page.load_image(image)
        self.assertEqual(self.page.download(), convert("--pixels", "gray8", "--fit", "40x30", image))
        self.page.check("fit", False)
        # Straight colours at every alpha: kept as they are, or composed over white.
        image = translucent()
        self.page.load_image(image)
        for format in ("argb8888", "rgb565a8", "rgb332", "index4"):
            with self.subTest(format=format):
                self.page.choose("pixels", format)
                self.assertEqual(self.page.download(), convert("--pixels", format, image))

    def test_a_target_sets_everything_and_shows_its_call(self):
        self.page.load_image(photo())
        self.page.choose("target", "gxepd2-3c")
        self.assertEqual(Select(self.page.control("pixels")).first_selected_option.get_attribute("value"), "planes")
        self.assertEqual(Select(self.page.control("palette")).first_selected_option.get_attribute("value"), "bwr")
        for label in ("pixels", "pixel order", "byte order", "layout"):
            self.assertFalse(self.page.control(label).is_enabled(), label)
        note = self.page.driver.find_element(By.ID, "targetnote").text
        self.assertIn("draw: display.drawImage(out, out + 768, x, y, 96, 64, false, false, true);", note)
        self.assertIn("planes", note)
        self.assertIn("#000000 #FFFFFF #FF0000", note)
        # The declaration follows the format's while it is the default, and goes back with mono.
        self.assertEqual(self.page.control("declaration").get_attribute("value"), "{declaration} out")
        self.page.choose("target", "")
        self.page.choose("pixels", "mono")
        self.assertEqual(self.page.control("declaration").get_attribute("value"), PREFIX)

    def test_a_drawn_picture_and_a_refused_palette(self):
        rows = ["#..#.##.", ".##...#.", "#.#.#.#.", "...#####"]
        self.page.paste(convert("--layout", "rows", cells_png("drawn.png", 8, 4, rows)))
        self.page.type_number("width", 8)
        self.page.choose("target", "adafruit-gfx-rgb-mask")
        self.assertEqual(self.page.text(), convert("--target", "adafruit-gfx-rgb-mask",
                                                   cells_png("drawn.png", 8, 4, rows)))
        self.page.choose("target", "")
        self.page.choose("pixels", "index1")
        self.page.choose("palette", "acep7")
        self.assertIn("acep7 holds 7 colours", self.page.message())

    def test_the_preview_in_a_displays_look(self):
        rows = ["#." * 4] * 20
        image = cells_png("stripes.png", 8, 20, rows)
        self.page.load_image(image)
        self.page.choose("target", "ssd1306-buffer")
        self.page.choose("look", "yellow-and-blue OLED")
        pixel = lambda x, y: self.page.driver.execute_script(
            "return Array.from(document.getElementById('preview').getContext('2d')"
            ".getImageData(arguments[0], arguments[1], 1, 1).data)", x, y)
        self.assertEqual(pixel(0, 0), [0xFF, 0xD2, 0x1E, 255])   # lit in the yellow rows
        self.assertEqual(pixel(0, 19), [0x3C, 0xB4, 0xFF, 255])  # lit in the blue ones
        self.assertEqual(pixel(1, 19), [0x0C, 0x0E, 0x12, 255])  # unlit
        # Each of the display's pixels is a whole number of screen pixels inside the panel's rim.
        self.assertEqual(self.page.driver.execute_script(
            "const c = document.getElementById('preview'); return [c.clientWidth, c.clientHeight]"), [8 * 8, 20 * 8])
        # The preview downloaded is the picture's own colours, as the command line writes it.
        self.assertEqual(png_pixels(self.page.download("Download preview", "preview.png")),
                         png_pixels(self.written(["--target", "ssd1306-buffer"], image, "oled.png")))
        self.page.choose("look", "as written")

    def test_progmem_as_the_command_line_writes_it(self):
        image = photo("progmem.png")
        self.page.load_image(image)
        # name, the page's choices, the box at first, the command line's declaration once the box
        # is turned, the command line's options
        cases = [
            ("mono", [("layout", "rows")], False, "const unsigned char PROGMEM out", ["--layout", "rows"]),
            ("a palette beside the pixels", [("pixels", "index4")], False, "{declaration} PROGMEM out",
             ["--pixels", "index4"]),
            ("the target's own, and its mask's, taken out", [("target", "adafruit-gfx-rgb-mask")], True,
             "const uint16_t out", ["--target", "adafruit-gfx-rgb-mask"]),
        ]
        for name, choices, at_first, turned, options in cases:
            with self.subTest(case=name):
                self.setUp()
                for label, value in choices:
                    self.page.choose(label, value)
                self.assertEqual(self.page.control("PROGMEM").is_selected(), at_first)
                self.page.check("PROGMEM", not at_first)
                self.assertEqual(self.page.download(), convert(*options, "--prefix", turned, image))
                # Turned back, the text is the command line's default one again.
                self.page.check("PROGMEM", at_first)
                default = ["--prefix", PREFIX] if name == "mono" else []
                self.assertEqual(self.page.download(), convert(*options, *default, image))
        # A typed declaration takes the word before its name, and loses it again.
        self.setUp()
        self.page.declaration("static const uint8_t logo")
        self.page.check("PROGMEM", True)
        self.assertEqual(self.page.control("declaration").get_attribute("value"), "static const uint8_t PROGMEM logo")
        self.page.check("PROGMEM", False)
        self.assertEqual(self.page.control("declaration").get_attribute("value"), "static const uint8_t logo")
        # A module has no declaration.
        self.page.choose("target", "micropython-gs8")
        self.assertFalse(self.page.control("PROGMEM").is_enabled())

    def test_a_micropython_module_wherever_the_command_line_writes_one(self):
        image = photo("module.png")
        self.page.load_image(image)
        cases = [
            ("mono in pages", [("layout", "pages")], ["--layout", "pages"]),
            ("mono in columns", [("layout", "columns")], ["--layout", "columns"]),
            ("gray4, lsb first", [("pixels", "gray4"), ("pixel order", "lsb")], ["--pixels", "gray4", "--pixel-order", "lsb"]),
            ("rgb565, big-endian", [("pixels", "rgb565"), ("byte order", "big")], ["--pixels", "rgb565", "--bytes", "big"]),
            ("indexed", [("pixels", "index4"), ("palette", "acep7")], ["--pixels", "index4", "--palette", "acep7"]),
            ("a MicroPython target", [("target", "micropython-mono-vlsb")], ["--target", "micropython-mono-vlsb"]),
        ]
        for name, choices, options in cases:
            with self.subTest(case=name):
                self.setUp()
                for label, value in choices:
                    self.page.choose(label, value)
                self.assertEqual(self.page.download("Download .py", "picture.py").decode("utf-8"),
                                 convert(*options, "--language", "micropython", image))
        # A target that writes C writes no module: the button says why, in the command line's words.
        self.setUp()
        self.page.choose("target", "gxepd2-3c")
        button = self.page.button("Download .py")
        self.assertFalse(button.is_enabled())
        refused = subprocess.run([TESSARIN, "convert", "--target", "gxepd2-3c", "--language", "micropython", image],
                                 capture_output=True).stderr.decode().splitlines()[0]
        self.assertEqual("tessarin convert: " + button.get_attribute("title"), refused)

    def test_display_sizes_are_one_click(self):
        for width, height in ((16, 16), (32, 32), (128, 32), (128, 64), (296, 128), (320, 240)):
            with self.subTest(size=f"{width}x{height}"):
                self.page.changing(self.page.button(f"{width} \u00d7 {height}").click)
                self.assertEqual(self.page.control("width").get_attribute("value"), str(width))
                self.assertEqual(self.page.control("height").get_attribute("value"), str(height))


class Around(PageTest):
    """Rotation, a canvas with each scale mode and a background, against `tessarin convert`'s
    --rotate, --canvas, --scale and --background."""

    def setUp(self):
        # Nothing around the picture first: a canvas holds the fit box disabled.
        self.page.choose("rotate", "")
        for label in ("canvas width", "canvas height"):
            self.set_side(label, "")
        self.page.check("background", False)
        super().setUp()
        self.page.choose("pixels", "mono")
        self.page.choose("layout", "rows")
        self.page.choose("radix", "hex")
        self.page.choose("dither", "none")
        self.page.type_number("threshold", 128)

    def set_side(self, label, value):
        box = self.page.control(label)
        if box.get_attribute("value") != str(value):
            self.page.changing(lambda: box.send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, str(value), Keys.TAB))

    def set_colour(self, colour):
        box = self.page.control("background colour")
        self.page.changing(lambda: self.page.driver.execute_script(
            "arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('change'))", box, colour))

    def same_as_convert(self, image, options):
        """The page's mono rows and rgb565 text against the command line's."""
        self.page.choose("pixels", "mono")
        self.page.choose("layout", "rows")
        self.assertEqual(self.page.message(), "")
        self.assertEqual(self.page.download(), convert("--layout", "rows", "--prefix", PREFIX, *options, image))
        self.page.choose("pixels", "rgb565")
        self.assertEqual(self.page.download(), convert("--pixels", "rgb565", *options, image))

    def test_each_scale_mode_and_a_turn_as_the_command_line(self):
        image = translucent()
        self.page.load_image(image)
        # Odd margins and crops each way, so that centring shows.
        self.set_side("canvas width", 51)
        self.set_side("canvas height", 31)
        for scale in ("none", "fit", "fill", "stretch"):
            with self.subTest(scale=scale):
                self.page.choose("scale", scale)
                self.same_as_convert(image, ["--canvas", "51x31", "--scale", scale])
        with self.subTest(case="turned, shrunk to fit, on a background"):
            self.set_side("canvas width", 17)
            self.set_side("canvas height", 9)
            self.page.choose("scale", "fit")
            self.page.choose("rotate", "90")
            self.page.check("background", True)
            self.set_colour("#336699")
            self.same_as_convert(image, ["--canvas", "17x9", "--scale", "fit", "--rotate", "90",
                                         "--background", "#336699"])

    def test_a_turn_without_a_canvas_and_with_fit(self):
        image = photo("around.png")
        self.page.choose("rotate", "270")
        self.page.load_image(image)
        self.same_as_convert(image, ["--rotate", "270"])
        self.page.type_number("width", 20)
        self.page.type_number("height", 30)
        self.page.check("fit", True)
        self.same_as_convert(image, ["--rotate", "270", "--fit", "20x30"])
        # A canvas takes the place of fit.
        self.set_side("canvas width", 12)
        self.set_side("canvas height", 12)
        self.assertFalse(self.page.control("fit").is_enabled())
        self.same_as_convert(image, ["--rotate", "270", "--canvas", "12x12"])

    def test_the_settings_come_back_and_a_half_canvas_is_said(self):
        self.page.choose("rotate", "180")
        self.set_side("canvas width", 20)
        self.set_side("canvas height", 10)
        self.page.choose("scale", "fill")
        self.page.check("background", True)
        self.set_colour("#102030")
        self.page.open()
        self.assertEqual(Select(self.page.control("rotate")).first_selected_option.get_attribute("value"), "180")
        self.assertEqual(self.page.control("canvas width").get_attribute("value"), "20")
        self.assertEqual(self.page.control("canvas height").get_attribute("value"), "10")
        self.assertEqual(Select(self.page.control("scale")).first_selected_option.get_attribute("value"), "fill")
        self.assertTrue(self.page.control("background").is_selected())
        self.assertEqual(self.page.control("background colour").get_attribute("value"), "#102030")
        self.set_side("canvas height", "")
        self.assertIn("give both a width and a height", self.page.message())
        self.assertFalse(self.page.control("scale").is_enabled())


class Editing(PageTest):
    def setUp(self):
        super().setUp()
        self.page.choose("layout", "rows")
        self.page.choose("radix", "bin")
        self.page.type_number("width", 8)
        self.page.type_number("height", 4)
        self.page.button("Clear").click()

    def test_strokes_are_one_undo_step_each(self):
        self.page.drag([(1, 1), (2, 1), (3, 1), (5, 1)])
        painted = ["........", ".#####..", "........", "........"]
        self.assertEqual(self.page.text(), expected(8, 4, painted))
        self.page.drag([(2, 1), (3, 1)], button="right")
        self.assertEqual(self.page.text(), expected(8, 4, ["........", ".#..##..", "........", "........"]))
        self.page.keys(Keys.CONTROL, "z")
        self.assertEqual(self.page.text(), expected(8, 4, painted))
        self.page.keys(Keys.CONTROL, "z")
        self.assertEqual(self.page.text(), expected(8, 4, ["........"] * 4))
        self.page.keys(Keys.CONTROL, Keys.SHIFT, "z")
        self.assertEqual(self.page.text(), expected(8, 4, painted))

    def test_commands_by_key_and_button(self):
        self.page.paste("{ 0x81, 0x03, 0x00, 0x40 }")
        start = ["#......#", "......##", "........", ".#......"]
        self.assertEqual(self.page.text(), expected(8, 4, start))
        steps = [
            (lambda: self.page.keys(Keys.CONTROL, "i"),
             [".######.", "######..", "########", "#.######"]),
            (lambda: self.page.keys(Keys.CONTROL, "i"), start),
            (lambda: self.page.keys(Keys.ALT, Keys.ARROW_RIGHT),
             ["##......", "#......#", "........", "..#....."]),
            (lambda: self.page.keys(Keys.ALT, Keys.ARROW_UP),
             ["#......#", "........", "..#.....", "##......"]),
            (lambda: self.page.changing(self.page.button("Flip left-right").click),
             ["#......#", "........", ".....#..", "......##"]),
            (lambda: self.page.keys(Keys.CONTROL, Keys.ALT, "v"),
             ["......##", ".....#..", "........", "#......#"]),
            (lambda: self.page.keys(Keys.CONTROL, Keys.SHIFT, Keys.DELETE), ["........"] * 4),
            (lambda: self.page.keys(Keys.CONTROL, "z"),
             ["......##", ".....#..", "........", "#......#"]),
        ]
        for number, (step, rows) in enumerate(steps):
            with self.subTest(step=number):
                step()
                self.assertEqual(self.page.text(), expected(8, 4, rows))

    def test_bad_input_says_why_and_keeps_the_picture(self):
        self.page.paste("{ 0x81, 0x03, 0x00, 0x40 }")
        before = self.page.text()
        notimage = os.path.join(WORKDIR, "notes.png")
        with open(notimage, "w") as out:
            out.write("not a picture\n")
        huge = png(os.path.join(WORKDIR, "wide.png"), 5000, 2, 1, lambda x, y: (0,))
        cases = [
            (lambda: self.page.type_number("width", 5000), "width takes a whole number from 1 to 4096"),
            (lambda: self.page.type_number("height", 0), "height takes a whole number from 1 to 4096"),
            (lambda: self.page.load_image(notimage), "notes.png: not an image this browser reads"),
            (lambda: self.page.load_image(huge),
             "wide.png: the image is 5000 x 2 pixels; the page takes at most 4096 x 4096"),
            (lambda: self.page.paste("{ 0x81,\n 0x300 }"), "paste array: line 2, column 2: "),
        ]
        for action, message in cases:
            with self.subTest(message=message):
                action()
                self.assertTrue(self.page.message().startswith(message), self.page.message())
                self.assertEqual(self.page.text(), before)
                self.assertEqual(self.page.control("width").get_attribute("value"), "8")
                self.assertEqual(self.page.control("height").get_attribute("value"), "4")


class Keeping(unittest.TestCase):
    def test_state_survives_a_reload_and_nothing_leaves_the_machine(self):
        page = Page()
        try:
            page.choose("layout", "xbm")
            page.choose("radix", "dec")
            page.declaration("static const unsigned char icon_bits")
            page.type_number("width", 12)
            page.type_number("height", 5)
            page.drag([(0, 0), (1, 1), (2, 2), (3, 3), (4, 4)])
            before = page.text()
            page.driver.get_log("performance")  # what the browser loaded before the page
            page.open()
            self.assertEqual(page.text(), before)
            self.assertEqual(Select(page.control("layout")).first_selected_option.get_attribute("value"), "xbm")
            self.assertEqual(page.control("declaration").get_attribute("value"), "static const unsigned char icon_bits")
            requests = []
            for entry in page.driver.get_log("performance"):
                message = json.loads(entry["message"])["message"]
                if message["method"] == "Network.requestWillBeSent":
                    requests.append(message["params"]["request"]["url"])
            self.assertTrue(requests, "the log shows the page's own loads")
            self.assertEqual([url for url in requests if not url.startswith(("file:", "data:", "blob:"))], [])
        finally:
            page.quit()


def grey_png(name, width, height, value):
    """A PNG of 8-bit grey pixels, value(x, y) giving each."""
    return png(os.path.join(WORKDIR, name), width, height, 1, lambda x, y: (value(x, y),))


class Restoring(unittest.TestCase):
    """What a person does is there on the next visit, or the page says why not."""

    def test_a_large_picture_comes_back_on_every_visit(self):
        page = Page()
        try:
            page.type_number("width", 4096)
            page.type_number("height", 1500)
            page.drag([(2048, 750), (2049, 751), (2050, 752)])
            rows = ["." * 4096 for _ in range(1500)]
            for i in (0, 1, 2):
                rows[750 + i] = "." * (2048 + i) + "#" + "." * (2047 - i)
            wanted = convert("--layout", "pages", "--prefix", PREFIX, cells_png("w1.png", 4096, 1500, rows))
            self.assertEqual(page.download(), wanted)
            self.assertEqual(page.copied(), wanted)
            # The box holds whole lines of the text, never the megabytes of all of it.
            self.assertLessEqual(len(page.text()), 64 * 1024)
            self.assertTrue(wanted.startswith(page.text()))
            page.open()
            self.assertEqual((page.control("width").get_attribute("value"),
                              page.control("height").get_attribute("value")), ("4096", "1500"))
            self.assertEqual(page.message(), "")
            self.assertEqual(page.download(), wanted)
            page.type_number("height", 24)
            page.open()
            self.assertEqual(page.control("height").get_attribute("value"), "24")
        finally:
            page.quit()

    def test_full_storage_is_said_where_the_person_looks_and_keeps_the_last_that_fitted(self):
        page = Page()
        try:
            page.driver.set_window_size(1000, 700)
            page.choose("layout", "rows")
            page.type_number("width", 96)
            page.type_number("height", 64)
            page.drag([(3, 3), (4, 4), (5, 5)])
            page.open()
            kept = page.text()
            # Storage filled by something else, to a few hundred characters of its end.
            page.driver.execute_script("""
                localStorage.removeItem("filler");
                let low = 0, high = 1 << 24;
                while (high - low > 64) {
                    const middle = (low + high) >> 1;
                    try { localStorage.setItem("filler", "x".repeat(middle)); low = middle; }
                    catch (error) { high = middle; }
                }
                localStorage.setItem("filler", "x".repeat(Math.max(0, low - 400)));""")
            page.choose("dither", "floyd-steinberg")
            page.driver.execute_script("window.scrollTo(0, document.body.scrollHeight)")
            page.load_image(photo())
            page.wait(lambda: page.message() != "")
            self.assertIn("the next visit opens the last picture it held, 96 x 64", page.message())
            top, bottom = page.driver.execute_script(
                "const r = document.getElementById('message').getBoundingClientRect(); return [r.top, r.bottom];")
            self.assertGreaterEqual(top, 0)
            self.assertLessEqual(bottom, page.driver.execute_script("return innerHeight"))
            page.open()
            self.assertEqual(page.text(), kept)
        finally:
            page.quit()


def gif(path, width, height, frames):
    """Writes a GIF of frames (left, top, width, height, rows of "#" and "." or " " for
    transparent, delay in hundredths or None for no Graphic Control Extension, disposal). (Qt keeps
    the transparent index of the last Graphic Control Extension for a frame without one, browsers
    do not: such a frame has no transparent pixels here.) The
    codes are 3 bits each, a clear code before every second pixel, which every decoder reads."""
    def codes(pixels):
        out, bits, count = bytearray(), 0, 0
        for i, pixel in enumerate(pixels):
            for code in ([4] if i % 2 == 0 else []) + [pixel]:
                bits |= code << count
                count += 3
                while count >= 8:
                    out.append(bits & 255)
                    bits >>= 8
                    count -= 8
        bits |= 5 << count
        count += 3
        while count > 0:
            out.append(bits & 255)
            bits >>= 8
            count -= 8
        return b"".join(bytes((len(out[i:i + 255]),)) + out[i:i + 255] for i in range(0, len(out), 255)) + b"\0"
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0)
    data += bytes((255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0))
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for left, top, w, h, rows, delay, disposal in frames:
        if delay is not None:
            data += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, disposal << 2 | 1, delay, 2, 0)
        data += struct.pack("<BHHHHB", 0x2C, left, top, w, h, 0) + b"\x02"
        data += codes([{"#": 1, ".": 0, " ": 2}[c] for row in rows for c in row])
    with open(path, "wb") as out:
        out.write(data + b"\x3b")
    return path


def spinner():
    """An animation of 16 x 8 whose later frames are partial, one of them without a delay."""
    full = ["#" * 16] + ["#" + "." * 14 + "#"] * 6 + ["#" * 16]
    bar = ["####", "####"]
    dot = [".##", "##."]
    frames = [(0, 0, 16, 8, full, 10, 1), (2, 3, 4, 2, bar, 25, 2), (9, 2, 3, 2, dot, None, 1),
              (5, 5, 4, 2, bar, 0, 1)]
    return gif(os.path.join(WORKDIR, "spin.gif"), 16, 8, frames)


def animated_webp(path, width, height, frames):
    """Writes an animated WebP of solid frames (left, top, width, height, grey, duration in ms),
    offsets even, each frame a lossless bitstream whose five prefix codes hold one symbol each,
    so that every pixel takes no bits."""
    def bits(fields):
        value, count = 0, 0
        for field, size in fields:
            value |= field << count
            count += size
        return value.to_bytes((count + 7) // 8, "little")

    def chunk(kind, data):
        return kind + struct.pack("<I", len(data)) + data + b"\0" * (len(data) % 2)

    def u24(value):
        return struct.pack("<I", value)[:3]
    body = chunk(b"VP8X", bytes((0x02, 0, 0, 0)) + u24(width - 1) + u24(height - 1))
    body += chunk(b"ANIM", bytes((255, 255, 255, 255, 0, 0)))
    for left, top, w, h, grey, duration in frames:
        one = lambda value: [(1, 1), (0, 1), (1, 1), (value, 8)]
        lossless = b"\x2f" + bits([(w - 1, 14), (h - 1, 14), (0, 1), (0, 3), (0, 1), (0, 1), (0, 1)] +
                                  one(grey) + one(grey) + one(grey) + one(255) + [(1, 1), (0, 1), (0, 1), (0, 1)])
        body += chunk(b"ANMF", u24(left // 2) + u24(top // 2) + u24(w - 1) + u24(h - 1) + u24(duration) +
                      bytes((0x02,)) + chunk(b"VP8L", lossless))
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WEBP" + body)
    return path


class Sets(unittest.TestCase):
    """Several images, an animation's frames and a sheet cut into tiles, against the command
    line's bytes; a fresh browser for each, as the set is kept between visits."""

    def setUp(self):
        self.page = Page()
        self.page.choose("layout", "rows")
        self.page.declaration(PREFIX)

    def tearDown(self):
        self.page.quit()

    def strip(self):
        return self.page.driver.find_elements(By.CSS_SELECTOR, "#strip button")

    def test_several_images_one_array_each_picked_edited_and_removed(self):
        a = cells_png("a-1.png", 12, 8, ["#..........#"] * 4 + [".#.#.#.#.#.#"] * 4)
        b = cells_png("b.png", 12, 8, ["############"] + ["#..........#"] * 7)
        c = cells_png("small.png", 5, 3, ["#.#.#", ".#.#.", "#####"])
        self.page.load_image(a, b, c)
        named = "const unsigned char {name}"
        self.assertEqual(self.page.control("declaration").get_attribute("value"), named)
        self.assertEqual([button.text for button in self.strip()], ["0 a_1", "1 b", "2 small"])
        self.assertEqual(self.page.download(), convert("--layout", "rows", "--prefix", named, a, b, c))
        self.page.choose("pixels", "rgb565")
        self.assertEqual(self.page.download(), convert("--pixels", "rgb565", a, b, c))
        self.page.choose("pixels", "mono")
        # A picture picked from the strip is the grid's; its strokes and undo are its own.
        self.page.changing(self.strip()[2].click)
        self.assertEqual(self.page.control("width").get_attribute("value"), "5")
        self.page.drag([(1, 0)])
        self.page.changing(self.strip()[0].click)
        self.page.keys_in(self.page.driver.find_element(By.ID, "grid"), Keys.CONTROL, "z")  # nothing of picture 0
        self.page.changing(self.strip()[2].click)
        os.makedirs(os.path.join(WORKDIR, "painted"), exist_ok=True)
        painted = cells_png("painted/small.png", 5, 3, ["###.#", ".#.#.", "#####"])
        self.assertEqual(self.page.download(), convert("--layout", "rows", "--prefix", named, a, b, painted))
        self.page.keys(Keys.CONTROL, "z")
        self.assertEqual(self.page.download(), convert("--layout", "rows", "--prefix", named, a, b, c))
        # One set array takes pictures of one size.
        self.page.choose("arrays", "set")
        self.assertEqual(self.page.message(), "one set array takes pictures of one size: a_1 is 12 x 8, small 5 x 3")
        self.page.changing(self.page.button("Remove picture").click)
        self.assertEqual([button.text for button in self.strip()], ["0 a_1", "1 b"])
        self.assertEqual(self.page.message(), "")
        self.assertTrue(self.page.text().startswith(
            "/* a_1: 2 frames of 12 x 8 cells in the layout rows */\nconst unsigned char a_1[2][8][2]={\n"))
        self.page.choose("arrays", "pictures")
        self.page.declaration(PREFIX)
        self.page.wait(lambda: "the same name" in self.page.message())
        self.assertEqual(self.page.message(), "the declaration without {name} gives a_1 and b the same name")
        self.page.declaration(named)
        self.page.wait(lambda: self.page.message() == "")
        # One image chosen alone replaces the grid's picture, b, and names it.
        self.page.load_image(c)
        self.assertEqual([button.text for button in self.strip()], ["0 a_1", "1 small"])
        # Kept between visits.
        wanted = convert("--layout", "rows", "--prefix", named, a, c)
        self.assertEqual(self.page.download(), wanted)
        self.page.open()
        self.assertEqual(len(self.strip()), 2)
        self.assertEqual(self.page.download(), wanted)

    def test_several_images_dropped_on_the_grid(self):
        paths = [cells_png("left.png", 6, 4, ["#....#", ".#..#.", "..##..", "######"]),
                 cells_png("right.png", 3, 2, ["#.#", "###"])]
        files = []
        for path in paths:
            with open(path, "rb") as image:
                files.append([os.path.basename(path), base64.b64encode(image.read()).decode()])
        self.page.changing(lambda: self.page.driver.execute_script("""
            const transfer = new DataTransfer();
            for (const [name, data] of arguments[0])
                transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name, { type: "image/png" }));
            document.getElementById("gridbox").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));""",
            files))
        self.assertEqual([button.text for button in self.strip()], ["0 left", "1 right"])
        self.assertEqual(self.page.download(), convert("--layout", "rows", "--prefix", "const unsigned char {name}", *paths))
        # Added to the set, after its pictures, the name made its own.
        self.page.control("add to the set").click()
        os.makedirs(os.path.join(WORKDIR, "again"), exist_ok=True)
        again = cells_png("again/left.png", 2, 2, ["#.", ".#"])
        self.page.load_image(again)
        self.assertEqual([button.text for button in self.strip()], ["0 left", "1 right", "2 left_2"])
        self.assertTrue(self.page.download().endswith("const unsigned char left_2[2][1]={\n{ 0x80 }, \n{ 0x40 }\n};\n"))

    def test_animated_gif_frames_with_their_delays(self):
        spin = spinner()
        self.page.load_image(spin)
        self.assertEqual([button.text for button in self.strip()],
                         ["0 spin_0, 100 ms", "1 spin_1, 250 ms", "2 spin_2", "3 spin_3, 0 ms"])
        self.assertEqual(Select(self.page.control("arrays")).first_selected_option.get_attribute("value"), "set")
        for layout in ("rows", "pages"):
            with self.subTest(layout=layout):
                self.page.choose("layout", layout)
                self.assertEqual(self.page.download(), convert(
                    "--frames", "all", "--layout", layout, "--prefix", "const unsigned char {name}", spin))
        binary = os.path.join(WORKDIR, "spin.bin")
        subprocess.run([TESSARIN, "convert", "--frames", "all", "--layout", "pages", "-o", binary, spin], check=True)
        with open(binary, "rb") as wanted:
            self.assertEqual(self.page.download("Download .bin", "picture.bin"), wanted.read())
        # Each frame is a picture of its own, as convert takes the first without --frames.
        self.page.choose("arrays", "pictures")
        self.assertTrue(self.page.text().startswith("const unsigned char spin_0[1][16]={"))
        # One set array in a pixel format or for a target, from the frames' colours, the
        # declaration naming the format's type.
        self.page.choose("arrays", "set")
        self.page.choose("pixels", "gray4")
        self.assertEqual(self.page.control("declaration").get_attribute("value"), "{declaration} {name}")
        for label, value in (("pixels", "gray4"), ("target", "tft-espi-pushimage")):
            with self.subTest(**{label: value}):
                self.page.choose(label, value)
                self.page.wait(lambda: self.page.text().startswith("/* tessarin pixels"))
                self.assertEqual(self.page.download(), convert(
                    "--frames", "all", f"--{label}", value, "--prefix", "{declaration} {name}", spin))

    def test_animated_webp_frames_with_their_delays(self):
        walk = animated_webp(os.path.join(WORKDIR, "walk.webp"), 16, 8, [
            (0, 0, 16, 8, 255, 100), (2, 2, 4, 4, 0, 40), (8, 4, 6, 2, 0, 0), (0, 6, 16, 2, 30, 70)])
        self.page.load_image(walk)
        self.assertEqual(len(self.strip()), 4)
        self.assertEqual(self.page.download(), convert(
            "--frames", "all", "--layout", "rows", "--prefix", "const unsigned char {name}", walk))

    def test_refused_animations_say_why_and_change_nothing(self):
        huge = gif(os.path.join(WORKDIR, "huge.gif"), 4096, 4096, [(0, 0, 1, 1, ["#"], 10, 1)] * 2)
        with open(spinner(), "rb") as whole:
            cut = whole.read()
        with open(os.path.join(WORKDIR, "cut.gif"), "wb") as out:
            out.write(cut[:-20])
        self.page.load_image(cells_png("first.png", 3, 2, ["#.#", ".#."]))
        before = self.page.text()
        for path, message in ((huge, "huge.gif: the image is 2 frames of 4096 x 4096 pixels, more than the page "
                                     "holds (16 Mi pixels in all)"),
                              (os.path.join(WORKDIR, "cut.gif"),
                               "cut.gif: the image data ends before its end: the file is cut short")):
            with self.subTest(path=path):
                self.page.load_image(path)
                self.assertEqual(self.page.message(), message)
                self.assertEqual(self.page.text(), before)

    def test_a_set_around_the_picture_as_the_command_line_and_after_a_change(self):
        a = cells_png("turn-a.png", 12, 8, ["#..........#"] * 4 + [".#.#.#.#.#.#"] * 4)
        b = translucent()
        named = "const unsigned char {name}"

        def side(label, value):
            box = self.page.control(label)
            self.page.changing(lambda: box.send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, str(value), Keys.TAB))

        def same(options):
            self.assertEqual(self.page.message(), "")
            self.assertEqual(self.page.download(), convert("--layout", "rows", "--prefix", named, *options, a, b))
            self.page.choose("pixels", "rgb565")
            self.assertEqual(self.page.download(), convert("--pixels", "rgb565", *options, a, b))
            self.page.choose("pixels", "mono")

        side("canvas width", 10)
        side("canvas height", 7)
        self.page.choose("scale", "fit")
        self.page.choose("rotate", "90")
        self.page.load_image(a, b)
        same(["--canvas", "10x7", "--scale", "fit", "--rotate", "90"])
        # Changed while the set is open: the grid's picture and the other one both follow, whichever
        # of them the grid shows.
        self.page.choose("scale", "fill")
        self.page.choose("rotate", "270")
        same(["--canvas", "10x7", "--scale", "fill", "--rotate", "270"])
        self.page.changing(self.strip()[1].click)
        side("canvas width", 9)
        same(["--canvas", "9x7", "--scale", "fill", "--rotate", "270"])
        self.page.choose("rotate", "")
        side("canvas width", "")
        side("canvas height", "")
        same([])

    def test_a_micropython_module_of_every_picture(self):
        a = cells_png("module-a.png", 12, 8, ["#..........#"] * 4 + [".#.#.#.#.#.#"] * 4)
        b = translucent()
        self.page.load_image(a, b)
        for pixels, options in (("mono", ["--layout", "rows"]), ("rgb565", ["--pixels", "rgb565"])):
            with self.subTest(pixels=pixels):
                self.page.choose("pixels", pixels)
                self.assertEqual(self.page.download("Download .py", "picture.py").decode("utf-8"),
                                 convert(*options, "--language", "micropython", a, b))

    def test_the_drawing_call_names_the_grids_picture(self):
        a = cells_png("call-a.png", 8, 8, ["#......."] * 8)
        b = cells_png("call-b.png", 8, 8, [".......#"] * 8)
        self.page.load_image(a, b)
        self.page.choose("target", "adafruit-gfx-rgb")
        note = lambda: self.page.driver.find_element(By.ID, "targetnote").text
        self.assertIn("display.drawRGBBitmap(x, y, call_a, 8, 8);", note())
        self.page.changing(self.strip()[1].click)
        self.assertIn("display.drawRGBBitmap(x, y, call_b, 8, 8);", note())

    def test_a_micropython_module_of_tiles_and_of_a_set_array(self):
        sheet = cells_png("module-sheet.png", 16, 8, ["#.#.#.#..#.#.#.#"] * 8)
        self.page.load_image(sheet)
        tile = self.page.control("tile")
        self.page.changing(lambda: tile.send_keys(Keys.CONTROL, "a", Keys.NULL, "8x8", Keys.TAB))
        self.assertEqual(self.page.download("Download .py", "picture.py").decode("utf-8"),
                         convert("--layout", "rows", "--prefix", PREFIX, "--language", "micropython",
                                 "--tile", "8x8", sheet))
        # A pixel format's module holds one picture, as the command line says.
        self.page.choose("pixels", "rgb565")
        self.page.button("Download .py").click()
        refusal = subprocess.run([TESSARIN, "convert", "--pixels", "rgb565", "--language", "micropython",
                                  "--tile", "8x8", sheet], capture_output=True, text=True)
        self.assertNotEqual(refusal.returncode, 0)
        self.page.wait(lambda: self.page.message() != "", 10)
        self.assertIn(self.page.message(), refusal.stderr)
        self.page.choose("pixels", "mono")
        self.page.changing(lambda: tile.send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, Keys.TAB))
        spin = spinner()
        self.page.load_image(spin)
        self.assertEqual(self.page.download("Download .py", "picture.py").decode("utf-8"),
                         convert("--layout", "rows", "--prefix", "const unsigned char {name}",
                                 "--language", "micropython", "--frames", "all", spin))

    def test_the_strip_scrolls_inside_a_phone(self):
        self.page.load_image(spinner())
        self.page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                         {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
        time.sleep(0.5)
        self.assertLessEqual(self.page.driver.execute_script("return document.documentElement.scrollWidth"), 390)
        self.assertGreater(self.page.driver.execute_script(
            "const strip = document.getElementById('strip'); return strip.scrollWidth - strip.clientWidth"), 0)

    def test_sheet_cut_by_tiles(self):
        sheet = cells_png("sheet.png", 24, 16, ["".join("#" if (x // 8 * 3 + y // 8 + x % (y + 1)) % 2 else "."
                                                        for x in range(24)) for y in range(16)])
        self.page.load_image(sheet)
        tile = self.page.control("tile")
        for value, message in (("7x8", "the picture is 24 x 16, no multiple of the tile 7 x 8"),
                               ("8", "tile takes WIDTHxHEIGHT, such as 16x16, not '8'"),
                               ("8x0", "tile takes a whole number from 1 to 4096, not '0'")):
            with self.subTest(tile=value):
                self.page.changing(lambda: tile.send_keys(Keys.CONTROL, "a", Keys.NULL, value, Keys.TAB))
                self.assertTrue(self.page.message().endswith(message), self.page.message())
        self.page.changing(lambda: tile.send_keys(Keys.CONTROL, "a", Keys.NULL, "8x8", Keys.TAB))
        self.assertEqual(self.page.message(), "")
        self.assertEqual(self.page.download(), convert("--tile", "8x8", "--layout", "rows", "--prefix", PREFIX, sheet))
        self.page.choose("pixels", "gray4")
        self.assertEqual(self.page.download(), convert("--tile", "8x8", "--pixels", "gray4", sheet))
        binary = os.path.join(WORKDIR, "sheet.bin")
        subprocess.run([TESSARIN, "convert", "--tile", "8x8", "--pixels", "gray4", "-o", binary, sheet], check=True)
        with open(binary, "rb") as wanted:
            self.assertEqual(self.page.download("Download .bin", "picture.bin"), wanted.read())
        self.page.choose("pixels", "mono")
        # Tiles of an animation's frames, one set of all of them without delays.
        self.page.load_image(spinner())
        self.page.changing(lambda: tile.send_keys(Keys.CONTROL, "a", Keys.NULL, "8x4", Keys.TAB))
        self.assertEqual(self.page.download(), convert("--frames", "all", "--tile", "8x4", "--layout", "rows",
                                                       "--prefix", "const unsigned char {name}", spinner()))

    def test_a_set_storage_cannot_hold_is_said_and_the_last_that_fitted_kept(self):
        small = [cells_png(f"kept{i}.png", 12, 8, ["#.#" * 4 if (y + i) % 2 else ".#." * 4 for y in range(8)])
                 for i in range(2)]
        self.page.load_image(*small)
        self.page.open()
        kept = self.page.text()
        self.page.driver.execute_script("""
            localStorage.removeItem("filler");
            let low = 0, high = 1 << 24;
            while (high - low > 64) {
                const middle = (low + high) >> 1;
                try { localStorage.setItem("filler", "x".repeat(middle)); low = middle; }
                catch (error) { high = middle; }
            }
            localStorage.setItem("filler", "x".repeat(Math.max(0, low - 400)));""")
        noisy = [grey_png(f"noisy{i}.png", 256, 256, lambda x, y, i=i: 255 * ((x * x * 7 + y * 13 + x * y * (i + 3)) % 7 < 3))
                 for i in range(3)]
        self.page.load_image(*noisy)
        self.page.wait(lambda: "storage" in self.page.message())
        self.assertEqual(self.page.message(), "This browser's storage cannot hold the set of 3 pictures: the next "
                         "visit opens the last set it held, 2 pictures, the current one 12 x 8.")
        self.page.open()
        self.assertEqual(self.page.text(), kept)

    def test_without_image_decoder_the_first_frame_and_a_message(self):
        self.page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                         {"source": "delete window.ImageDecoder;"})
        self.page.open()
        spin = spinner()
        self.page.load_image(spin)
        self.page.wait(lambda: "ImageDecoder" in self.page.message())
        self.assertEqual(self.page.message(), "spin.gif: this browser cannot read an animation's frames (it has no "
                         "ImageDecoder, which Chromium and Edge have): only its first frame is read.")
        self.assertEqual(self.page.text(), convert("--layout", "rows", "--prefix", PREFIX, spin))
        self.assertEqual(self.strip(), [])


class BigPictures(unittest.TestCase):
    def test_strokes_on_4096_squared_keep_changes_not_copies(self):
        page = Page()
        try:
            page.type_number("width", 4096)
            page.type_number("height", 4096)
            page.choose("layout", "rows")
            # Two strokes first, which grow the core's memory to the text's size once.
            page.drag([(2030, 2048)])
            page.drag([(2031, 2048)])
            before = page.renderer_memory()
            for stroke in range(12):
                page.drag([(2040 + stroke, 2048), (2041 + stroke, 2049)])
            grown = page.renderer_memory() - before
            # Twelve whole copies of the cells would be 12 x 16 MiB.
            self.assertLess(grown, 64 * 1024 * 1024)
            for _ in range(11):
                page.keys(Keys.CONTROL, "z")
            rows = ["." * 4096 for _ in range(4096)]
            rows[2048] = "." * 2030 + "##" + "." * 8 + "#" + "." * 2055
            rows[2049] = "." * 2041 + "#" + "." * 2054
            self.assertEqual(page.download(), convert("--layout", "rows", "--prefix", PREFIX,
                                                      cells_png("w7.png", 4096, 4096, rows)))
        finally:
            page.quit()


class Importing(PageTest):
    def setUp(self):
        super().setUp()
        self.page.choose("layout", "rows")
        self.page.choose("radix", "hex")
        self.page.choose("dither", "none")
        self.page.type_number("threshold", 128)

    def test_fit_keeps_the_box_the_person_set(self):
        self.page.type_number("width", 128)
        self.page.type_number("height", 64)
        self.page.check("fit", True)
        images = [grey_png("tall.png", 100, 400, lambda x, y: (x * 3 + y) % 256),
                  grey_png("wide.png", 400, 100, lambda x, y: (x + y * 5) % 256),
                  grey_png("grey-photo.png", 300, 200, lambda x, y: (x * y) % 256)]
        for image in images:
            with self.subTest(image=os.path.basename(image)):
                self.page.load_image(image)
                self.assertEqual(self.page.text(), convert("--layout", "rows", "--fit", "128x64",
                                                           "--prefix", PREFIX, image))

    def test_sixteen_bit_and_translucent_pixels_as_the_command_line_reads_them(self):
        wide = lambda x, y: ((x * 331 + y * 7919) % 65536, (x * 977 + y * 113) % 65536, (x * y * 61) % 65536)
        cases = [
            ("sixteen.png", 1, 1, 3, lambda x, y: (0x8BDF, 0x7AFE, 0x7D04), 16, "none", 128),
            ("sixteen-photo.png", 200, 150, 3, wide, 16, "floyd-steinberg", 128),
            ("sixteen-alpha.png", 200, 150, 4, lambda x, y: (*wide(x, y), (x * 419 + y * 37) % 65536),
             16, "atkinson", 140),
            ("translucent.png", 1, 1, 4, lambda x, y: (194, 194, 194, 232), 8, "none", 200),
            ("translucent-photo.png", 200, 150, 4,
             lambda x, y: ((x * 5) % 256, (y * 3) % 256, (x + y) % 256, 150 + (x * y) % 106), 8,
             "floyd-steinberg", 128),
        ]
        for name, width, height, channels, pixel, depth, dither, threshold in cases:
            with self.subTest(image=name):
                image = png(os.path.join(WORKDIR, name), width, height, channels, pixel, depth)
                self.page.choose("dither", dither)
                self.page.type_number("threshold", threshold)
                self.page.load_image(image)
                self.assertEqual(self.page.text(), convert(
                    "--layout", "rows", "--dither", dither, "--threshold", str(threshold),
                    "--prefix", PREFIX, image))
        self.page.choose("dither", "none")
        self.page.type_number("threshold", 128)

    def test_translucent_webp_and_bmp_pixels_as_the_command_line_reads_them(self):
        # Translucent pixels a 2-D canvas would premultiply and round: (194, 194, 194, 232) comes
        # back as 195, and at threshold 200 turns from black to white.
        pixels = [(194, 194, 194, 232) if (x + y) % 3 else (60, 120, 250, 77)
                  for y in range(2) for x in range(8)]
        self.page.type_number("threshold", 200)
        for image in [still_webp(os.path.join(WORKDIR, "translucent.webp"), 8, pixels),
                      bmp(os.path.join(WORKDIR, "translucent.bmp"), 8, pixels)]:
            with self.subTest(image=os.path.basename(image)):
                self.page.load_image(image)
                self.assertEqual(self.page.text(), convert("--layout", "rows", "--threshold", "200",
                                                           "--prefix", PREFIX, image))
        self.page.type_number("threshold", 128)

    def test_a_phone_photo_is_turned_as_its_exif_orientation_says(self):
        # Blocks of black and white, so that no decoder's rounding moves a cell: 40 x 24 stored,
        # shown turned a quarter clockwise (orientation 6), 24 x 40.
        stored = ["".join("#" if (x // 8 + y // 8 + (x > 30 and y < 8)) % 2 else "." for x in range(40))
                  for y in range(24)]
        jpeg = base64.b64decode(self.page.driver.execute_async_script("""
            const [rows, done] = arguments;
            const canvas = document.createElement("canvas");
            canvas.width = rows[0].length;
            canvas.height = rows.length;
            const context = canvas.getContext("2d");
            rows.forEach((row, y) => [...row].forEach((c, x) => {
                context.fillStyle = c === "#" ? "#000" : "#fff";
                context.fillRect(x, y, 1, 1);
            }));
            canvas.toBlob((blob) => {
                const reader = new FileReader();
                reader.onload = () => done(reader.result.split(",")[1]);
                reader.readAsDataURL(blob);
            }, "image/jpeg", 1);""", stored))
        # An APP1 segment after the start of image: Exif, a little-endian TIFF header and one
        # entry, Orientation (0x112) = 6.
        tiff = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", 1) + struct.pack("<HHIHH", 0x112, 3, 1, 6, 0) + b"\0\0\0\0"
        app1 = b"Exif\0\0" + tiff
        path = os.path.join(WORKDIR, "turned.jpg")
        with open(path, "wb") as out:
            out.write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + jpeg[2:])
        self.page.load_image(path)
        turned = ["".join(stored[23 - x][y] for x in range(24)) for y in range(40)]
        self.assertEqual(self.page.text(), expected(24, 40, turned, radix="hex", name="turned.png"))
        self.assertEqual(self.page.text(), convert("--layout", "rows", "--prefix", PREFIX, path))

    def test_fitted_photos_with_each_dither(self):
        # A 400 x 300 colour photo as a PNG and as the JPEG the browser encodes of it, fitted into
        # 128 x 64: both sides decode the whole image and average the same boxes of its pixels.
        noise = random.Random(31)
        values = {}
        for y in range(300):
            for x in range(400):
                disc = (x - 250) ** 2 + (y - 120) ** 2 < 90 ** 2
                base = 30 + x // 2 if not disc else 220 - y // 2
                values[x, y] = tuple(max(0, min(255, base + noise.randint(-40, 40) + d))
                                     for d in (0, -25, 20))
        colour = png(os.path.join(WORKDIR, "fitted-photo.png"), 400, 300, 3, lambda x, y: values[x, y])
        with open(colour, "rb") as source:
            encoded = base64.b64encode(source.read()).decode("ascii")
        jpeg = base64.b64decode(self.page.driver.execute_async_script("""
            const [png, done] = arguments;
            const image = new Image();
            image.onload = () => {
                const canvas = document.createElement("canvas");
                canvas.width = image.width;
                canvas.height = image.height;
                canvas.getContext("2d").drawImage(image, 0, 0);
                canvas.toBlob((blob) => {
                    const reader = new FileReader();
                    reader.onload = () => done(reader.result.split(",")[1]);
                    reader.readAsDataURL(blob);
                }, "image/jpeg", 0.9);
            };
            image.src = "data:image/png;base64," + png;""", encoded))
        photo_jpeg = os.path.join(WORKDIR, "fitted-photo.jpg")
        with open(photo_jpeg, "wb") as out:
            out.write(jpeg)
        self.page.type_number("width", 128)
        self.page.type_number("height", 64)
        self.page.check("fit", True)
        for image in (photo_jpeg, colour):
            self.page.choose("dither", "none")
            self.page.load_image(image)
            for dither in DITHERS:
                with self.subTest(image=os.path.basename(image), dither=dither):
                    self.page.choose("dither", dither)
                    self.assertEqual(self.page.text(), convert(
                        "--layout", "rows", "--dither", dither, "--fit", "128x64",
                        "--prefix", PREFIX, image))
        self.page.choose("dither", "none")

    def test_the_last_image_chosen_wins(self):
        self.page.type_number("width", 128)
        self.page.type_number("height", 64)
        self.page.check("fit", True)
        big = grey_png("big.png", 8192, 8192, lambda x, y: 0) if not os.path.exists(
            os.path.join(WORKDIR, "big.png")) else os.path.join(WORKDIR, "big.png")
        small = grey_png("small.png", 40, 30, lambda x, y: (x * 9 + y * 4) % 256)
        box = self.page.control("image")
        box.clear()
        before = self.page.updates()
        box.send_keys(big)
        time.sleep(0.1)
        box.clear()
        box.send_keys(small)
        self.page.wait(lambda: self.page.updates() > before, 60)
        # Long enough for the large image to have been decoded too.
        time.sleep(3)
        self.assertEqual(self.page.text(), convert("--layout", "rows", "--fit", "128x64",
                                                   "--prefix", PREFIX, small))


class Controls(PageTest):
    def setUp(self):
        super().setUp()
        self.page.choose("layout", "rows")
        self.page.choose("radix", "bin")
        self.page.type_number("width", 8)
        self.page.type_number("height", 4)
        self.page.paste("{ 0x81, 0x03, 0x00, 0x40 }")

    def test_a_refused_threshold_is_never_used(self):
        image = photo()
        self.page.type_number("threshold", 140)
        self.page.load_image(image)
        for typed in ("300", "12.5", "-1"):
            with self.subTest(typed=typed):
                self.page.type_number("threshold", typed)
                refused = subprocess.run([TESSARIN, "convert", "--threshold", typed, image],
                                         capture_output=True).stderr.decode().splitlines()[0]
                self.assertEqual("tessarin convert: --" + self.page.message(), refused)
                self.assertEqual(self.page.control("threshold").get_attribute("value"), "140")
                self.page.check("invert", True)
                self.assertEqual(self.page.text(), convert("--layout", "rows", "--radix", "bin", "--threshold", "140",
                                                           "--invert", "--prefix", PREFIX, image))
                self.page.check("invert", False)
        self.page.type_number("threshold", 128)

    def test_every_control_keeps_its_own_keys(self):
        # A page of its own, where no box has typing of its own to undo.
        page = Page()
        try:
            page.drag([(3, 3), (4, 4), (5, 5)])
            before = page.text()
            cases = [("width", (Keys.CONTROL, "z")), ("height", (Keys.CONTROL, "y")),
                     ("layout", (Keys.ALT, Keys.ARROW_DOWN)), ("threshold", (Keys.ALT, Keys.ARROW_LEFT)),
                     ("declaration", (Keys.CONTROL, "i"))]
            for label, keys in cases:
                with self.subTest(label=label):
                    page.keys_in(page.control(label), *keys)
                    page.driver.execute_script("document.activeElement.blur()")
                    self.assertEqual(page.text(), before)
            self.assertEqual(Select(page.control("layout")).first_selected_option.get_attribute("value"), "pages")
        finally:
            page.quit()

    def test_the_grid_from_the_keyboard(self):
        grid = self.page.driver.find_element(By.ID, "grid")
        self.assertEqual(grid.get_attribute("role"), "application")
        note = self.page.driver.find_element(By.ID, grid.get_attribute("aria-describedby"))
        self.assertEqual(note.get_attribute("aria-live"), "polite")
        self.assertTrue(note.text.startswith("8 x 4 cells;"), note.text)
        shift_space = lambda chain: chain.key_down(Keys.SHIFT).send_keys(" ").key_up(Keys.SHIFT)
        steps = [((Keys.ARROW_RIGHT, " "), ["##.....#", "......##", "........", ".#......"]),
                 ((Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_DOWN, " "),
                  ["##.....#", "......##", "..#.....", ".#......"]),
                 ((Keys.ARROW_LEFT, Keys.ARROW_DOWN, shift_space),
                  ["##.....#", "......##", "..#.....", "........"])]
        self.page.driver.execute_script("arguments[0].focus()", grid)
        for keys, rows in steps:
            with self.subTest(rows=rows):
                before = self.page.updates()
                chain = ActionChains(self.page.driver)
                for key in keys:
                    chain = key(chain) if callable(key) else chain.send_keys(key)
                chain.perform()
                self.page.wait(lambda: self.page.updates() >= before + len(keys))
                self.assertEqual(self.page.text(), expected(8, 4, rows))
        self.assertIn("column 2, row 4, white", note.text)
        self.page.keys(Keys.CONTROL, "z")
        self.assertEqual(self.page.text(), expected(8, 4, ["##.....#", "......##", "..#.....", ".#......"]))


class Phone(unittest.TestCase):
    """The page at a phone's 390 x 844, driven by touch through the DevTools protocol."""

    def setUp(self):
        self.page = Page()
        self.driver = self.page.driver
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.page.open()

    def tearDown(self):
        self.page.quit()

    def rect(self, element_id):
        return self.driver.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return {left: r.left, top: r.top, right: r.right, width: r.width};", element_id)

    def touch(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def gesture(self, paths):
        """Fingers moved together along their paths, each a list of points; then lifted."""
        self.touch("touchStart", [path[0] for path in paths])
        for step in range(1, len(paths[0])):
            self.touch("touchMove", [path[step] for path in paths])
        self.touch("touchEnd", [])
        time.sleep(0.3)

    def cell(self, x, y):
        grid = self.rect("grid")
        size = grid["width"] / int(self.page.control("width").get_attribute("value"))
        return grid["left"] + (x + 0.5) * size, grid["top"] + (y + 0.5) * size

    def test_fits_the_phone_and_one_finger_paints(self):
        self.assertLessEqual(self.driver.execute_script("return document.documentElement.scrollWidth"), 390)
        for element in self.driver.find_elements(By.CSS_SELECTOR, "input, select, textarea, button, canvas"):
            with self.subTest(control=element.get_attribute("id") or element.text):
                right = self.driver.execute_script("return arguments[0].getBoundingClientRect().right", element)
                self.assertLessEqual(right, 390)
        self.driver.execute_script("document.getElementById('gridbox').scrollIntoView()")
        before = self.page.updates()
        self.gesture([[self.cell(x, 2) for x in range(1, 6)]])
        self.page.wait(lambda: self.page.updates() > before)
        rows = ["." * 24 for _ in range(16)]
        rows[2] = "." + "#####" + "." * 18
        self.assertEqual(self.page.text(), expected(24, 16, rows, layout="pages", radix="hex"))

    def test_two_fingers_zoom_and_pan_and_paint_nothing(self):
        self.driver.execute_script("document.getElementById('gridbox').scrollIntoView()")
        blank = self.page.text()
        width = self.rect("grid")["width"]
        centre = self.cell(12, 8)
        spread = [[(centre[0] - 20 - 8 * i, centre[1]) for i in range(8)],
                  [(centre[0] + 20 + 8 * i, centre[1]) for i in range(8)]]
        self.gesture(spread)
        zoomed = self.rect("grid")["width"]
        self.assertGreater(zoomed, width * 2)
        box = self.rect("gridbox")
        middle = box["left"] + box["width"] / 2, box["top"] + 100
        self.gesture([[(middle[0] - 30 - 10 * i, middle[1]) for i in range(8)],
                      [(middle[0] + 30 - 10 * i, middle[1] + 40) for i in range(8)]])
        self.assertGreater(self.driver.execute_script("return document.getElementById('gridbox').scrollLeft"), 0)
        self.assertEqual(self.page.text(), blank)
        self.assertEqual(self.rect("grid")["width"], zoomed)

    def test_zoom_by_buttons_and_ctrl_wheel(self):
        width = self.rect("grid")["width"]
        self.page.button("Zoom in").click()
        time.sleep(0.2)
        larger = self.rect("grid")["width"]
        self.assertGreater(larger, width)
        box = self.rect("gridbox")
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseWheel", "x": box["left"] + 20, "y": box["top"] + 20, "deltaX": 0, "deltaY": -100,
            "modifiers": 2})
        time.sleep(0.2)
        self.assertGreater(self.rect("grid")["width"], larger)
        self.page.button("Zoom out").click()
        self.page.button("Zoom out").click()
        time.sleep(0.2)
        self.assertLess(self.rect("grid")["width"], larger)


class Look(unittest.TestCase):
    """The page's sections and their arrangement on a desktop and a phone, in the system's light
    or dark theme."""

    @classmethod
    def setUpClass(cls):
        cls.page = Page()
        # A target, so that the preview shows beside the array.
        cls.page.choose("target", "ssd1306-buffer")

    @classmethod
    def tearDownClass(cls):
        cls.page.quit()

    def rect(self, element_id):
        return self.page.driver.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};", element_id)

    def screen(self, width, height):
        self.page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
        time.sleep(0.3)

    def test_each_control_in_its_section(self):
        sections = {
            "section-picture": ["width", "height", "layout", "paste array"],
            "section-image": ["image", "fit", "threshold", "dither", "invert"],
            "section-output": ["target", "pixels", "palette", "pixel order", "byte order", "radix",
                               "declaration", "PROGMEM", "array", "look"],
        }
        for section, labels in sections.items():
            heading = self.page.driver.find_element(By.CSS_SELECTOR, f"#{section} > h2").text
            self.assertEqual(heading.lower(), section.split("-")[1])
            for label in labels:
                with self.subTest(label=label):
                    self.assertEqual(self.page.driver.execute_script(
                        "return arguments[0].closest('section.card').id", self.page.control(label)), section)
        for button in ("16 \u00d7 16", "Undo", "Clear", "Read array"):
            self.assertEqual(self.page.driver.execute_script(
                "return arguments[0].closest('section.card').id", self.page.button(button)), "section-picture")
        for button in ("Copy", "Download", "Download .py", "Download .bin", "Download preview"):
            self.assertEqual(self.page.driver.execute_script(
                "return arguments[0].closest('section.card').id", self.page.button(button)), "section-output")

    def test_side_by_side_on_a_desktop_stacked_on_a_phone(self):
        for width, height in ((1366, 768), (390, 844)):
            with self.subTest(screen=f"{width}x{height}"):
                self.screen(width, height)
                self.assertLessEqual(self.page.driver.execute_script(
                    "return document.documentElement.scrollWidth"), width)
                grid, picture = self.rect("gridbox"), self.rect("section-picture")
                array, preview = self.rect("array"), self.rect("previewbox")
                if width > 1000:
                    # The grid is the main area, the picture's section beside it, the preview
                    # beside the array; the grid and the array's top show without scrolling.
                    self.assertLessEqual(grid["right"], picture["left"])
                    self.assertGreater(grid["right"] - grid["left"], (width - 40) / 2)
                    self.assertGreaterEqual(preview["left"], array["right"])
                    self.assertLess(preview["top"], array["bottom"])
                    self.assertLess(array["top"], height)
                else:
                    self.assertGreaterEqual(picture["top"], grid["bottom"])
                    self.assertGreaterEqual(preview["top"], array["bottom"])
                    # The grid fits the phone's width at its fitting zoom.
                    self.assertLessEqual(self.rect("grid")["right"], width)
        self.page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_the_theme_follows_the_system(self):
        luminance = """
            const [id, property] = arguments;
            const element = id === "body" ? document.body : document.getElementById(id);
            const [r, g, b] = getComputedStyle(element)[property].match(/[0-9.]+/g).map(Number);
            return (0.299 * r + 0.587 * g + 0.114 * b) / 255;"""
        # What follows the theme: the page, its sections, the grid's and the preview's
        # surroundings, the text; the picture's cells stay black and white.
        followers = [("body", "backgroundColor"), ("section-output", "backgroundColor"),
                     ("gridbox", "backgroundColor"), ("array", "backgroundColor")]
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                self.page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                time.sleep(0.2)
                for element, property in followers:
                    value = self.page.driver.execute_script(luminance, element, property)
                    self.assertEqual(value < 0.5, scheme == "dark", element)
                text = self.page.driver.execute_script(luminance, "body", "color")
                self.assertEqual(text > 0.5, scheme == "dark")
                self.assertEqual(self.page.driver.execute_script(
                    "return Array.from(document.getElementById('grid').getContext('2d')"
                    ".getImageData(0, 0, 1, 1).data)"), [255, 255, 255, 255])
        self.page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


class Size(unittest.TestCase):
    def test_page_is_one_file_of_at_most_640_kb(self):
        # About 575 KB with the pixel formats, the sets and the options around the picture.
        self.assertLessEqual(os.path.getsize(PAGE), 640 * 1024)
        with open(PAGE, encoding="utf-8") as page:
            content = page.read()
        self.assertIsNone(re.search(r"<(script|img|iframe)[^>]*\bsrc=|<link\b", content))


class Screenshot(unittest.TestCase):
    """The page at a desktop's and a phone's size (docs/web.png, docs/web-phone.png)."""

    def test_screenshot(self):
        page = Page()
        try:
            page.driver.set_window_size(1366, 1560)
            page.choose("layout", "pages")
            page.choose("dither", "atkinson")
            page.type_number("width", 96)
            page.type_number("height", 64)
            # A set: the photo in the grid, two drawings beside it in the strip.
            ring = cells_png("ring.png", 96, 64, ["".join("#" if 18 <= math.hypot(x - 47.5, y - 31.5) < 28 else "."
                                                          for x in range(96)) for y in range(64)])
            arrow = cells_png("arrow.png", 96, 64, ["".join("#" if abs(y - 31.5) < min(x - 20, 76 - x) * 0.7 else "."
                                                           for x in range(96)) for y in range(64)])
            page.load_image(photo(), ring, arrow)
            page.choose("target", "gxepd2-3c")
            page.choose("look", "e-paper")
            page.driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
            time.sleep(0.3)
            self.assertTrue(page.driver.save_screenshot(os.path.join(WORKDIR, "page.png")))
            page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
            page.driver.execute_script("window.scrollTo(0, 0)")
            time.sleep(0.5)
            width = page.driver.execute_script("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, 390, "nothing is wider than the phone")
            self.assertTrue(page.driver.save_screenshot(os.path.join(WORKDIR, "page-phone.png")))
        finally:
            page.quit()


if __name__ == "__main__":
    os.makedirs(WORKDIR, exist_ok=True)
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
