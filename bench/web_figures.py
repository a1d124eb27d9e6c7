#!/usr/bin/python3
"""Figures of the page in headless Chromium, run by hand:

- the time from opening the file to the first drawn grid (median of 5 fresh browsers);
- the time to generate the text of a 128 x 64 picture in each layout (median of 200 runs through
  the page's core);
- the time from choosing an image to its code shown in the text box, for five images and dithers
  (median of 12, the cases alternating), and from a settings change (layout, invert) to the new
  code, on the 1024 x 768 photo.

The images are drawn by the browser itself (gradients, discs and noise from a fixed seed), as PNG
or JPEG files, and given to the page's image box as a person's choice would be.

    bench/web_figures.py build-web/web/index.html
"""
import os
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run",
         "--window-size=1366,768"] + (["--no-sandbox"] if os.geteuid() == 0 else [])

GENERATION = """
const core = window.tessarinCore;
const cells = new Uint8Array(128 * 64);
for (let i = 0; i < cells.length; ++i) cells[i] = (i * 7919 >> 3) & 1;
const result = {};
for (const layout of core.rules().layouts.map((l) => l.name)) {
    const times = [];
    // The browser's clock has a coarse step: each sample times 50 runs.
    for (let sample = 0; sample < 21; ++sample) {
        const start = performance.now();
        for (let run = 0; run < 50; ++run)
            core.textBytes(128, 64, cells, layout, "hex", "const unsigned char out");
        times.push((performance.now() - start) / 50);
    }
    times.sort((a, b) => a - b);
    result[layout] = times[10];
}
return result;
"""

# Helpers in the page: a drawn image as a File, and the time until the page shows the code of an
# action (its update counter raised, then a frame painted).
HELPERS = """
window.figureImage = async (width, height, type) => {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    const gradient = context.createLinearGradient(0, 0, width, height);
    gradient.addColorStop(0, "#204060");
    gradient.addColorStop(0.5, "#e0c090");
    gradient.addColorStop(1, "#103020");
    context.fillStyle = gradient;
    context.fillRect(0, 0, width, height);
    let seed = 25;
    const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    for (let i = 0; i < 40; ++i) {
        context.fillStyle = `rgb(${random() * 255}, ${random() * 255}, ${random() * 255})`;
        context.beginPath();
        context.arc(random() * width, random() * height, random() * width / 6, 0, 2 * Math.PI);
        context.fill();
    }
    const pixels = context.getImageData(0, 0, width, height);
    for (let i = 0; i < pixels.data.length; i += 4) {
        const noise = (random() - 0.5) * 48;
        for (let c = 0; c < 3; ++c) pixels.data[i + c] = Math.max(0, Math.min(255, pixels.data[i + c] + noise));
    }
    context.putImageData(pixels, 0, 0);
    const blob = await new Promise((done) => canvas.toBlob(done, type, 0.9));
    return new File([blob], `figure.${type.split("/")[1]}`, { type });
};
// Two times: until the code is in the text box, and until the frame that shows it is painted.
window.figureShown = (action) => new Promise((done) => {
    const root = document.documentElement;
    const before = Number(root.dataset.updates || 0);
    const start = performance.now();
    const observer = new MutationObserver(() => {
        if (Number(root.dataset.updates || 0) <= before) return;
        observer.disconnect();
        const inBox = performance.now() - start;
        requestAnimationFrame(() => setTimeout(() => done([inBox, performance.now() - start]), 0));
    });
    observer.observe(root, { attributes: true, attributeFilter: ["data-updates"] });
    action();
});
window.figureChoose = (file) => window.figureShown(() => {
    const input = document.getElementById("image");
    const files = new DataTransfer();
    files.items.add(file);
    input.files = files.files;
    input.dispatchEvent(new Event("change"));
});
window.figureSelect = (id, value) => window.figureShown(() => {
    const select = document.getElementById(id);
    select.value = value;
    select.dispatchEvent(new Event("change"));
});
window.figureClick = (id) => window.figureShown(() => document.getElementById(id).click());
"""

CASES = [("128 x 64 PNG", 128, 64, "image/png", "none"),
         ("400 x 300 PNG", 400, 300, "image/png", "none"),
         ("1024 x 768 JPEG", 1024, 768, "image/jpeg", "none"),
         ("1024 x 768 JPEG, floyd-steinberg", 1024, 768, "image/jpeg", "floyd-steinberg"),
         ("1024 x 768 JPEG, atkinson", 1024, 768, "image/jpeg", "atkinson")]
ROUNDS = 12


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp())
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def open_page(driver, page):
    driver.get("file://" + page)
    driver.implicitly_wait(10)
    driver.find_element("css selector", "html[data-ready]")


def image_figures(driver):
    driver.set_script_timeout(120)
    driver.execute_script(HELPERS)
    driver.execute_script("window.figureFiles = {}")
    for name, width, height, kind, _ in CASES:
        driver.execute_async_script(
            "const [name, width, height, kind, done] = arguments;"
            "figureImage(width, height, kind).then((file) => { figureFiles[name] = file; done(); });",
            name, width, height, kind)
    choose = {name: [] for name, *_ in CASES}
    for _ in range(ROUNDS):
        for name, _, _, _, dither in CASES:
            driver.execute_async_script(
                "const [dither, done] = arguments; const select = document.getElementById('dither');"
                "if (select.value === dither) done(); else figureSelect('dither', dither).then(done);", dither)
            choose[name].append(driver.execute_async_script(
                "const [name, done] = arguments; figureChoose(figureFiles[name]).then(done);", name))
    # Settings changes on the last image, the 1024 x 768 photo with atkinson.
    settings = {}
    layouts = driver.execute_script("return tessarinCore.rules().layouts.map((l) => l.name)")
    for _ in range(ROUNDS):
        for layout in layouts[1:] + layouts[:1]:
            settings.setdefault(f"layout {layout}", []).append(driver.execute_async_script(
                "const [layout, done] = arguments; figureSelect('layout', layout).then(done);", layout))
        settings.setdefault("invert", []).append(driver.execute_async_script(
            "const [done] = arguments; figureClick('invert').then(done);"))
    return choose, settings


def main():
    page = os.path.abspath(sys.argv[1])
    opens = []
    generation = {}
    for _ in range(5):
        driver = browser()
        try:
            open_page(driver, page)
            opens.append(driver.execute_script(
                "return performance.getEntriesByName('first-grid')[0].startTime"))
            for layout, time in driver.execute_script(GENERATION).items():
                generation.setdefault(layout, []).append(time)
        finally:
            driver.quit()
    print(f"first grid: {statistics.median(opens):.1f} ms after opening (median of 5)")
    for layout, times in generation.items():
        print(f"128 x 64 {layout}: {statistics.median(times) * 1000:.0f} us")

    driver = browser()
    try:
        open_page(driver, page)
        print(driver.execute_script("return navigator.userAgent"))
        choose, settings = image_figures(driver)
    finally:
        driver.quit()
    def show(name, times):
        in_box = statistics.median(t[0] for t in times)
        painted = statistics.median(t[1] for t in times)
        print(f"  {name}: {in_box:.1f} ms in the text box, {painted:.1f} ms painted")
    print(f"from choosing an image to its code (median of {ROUNDS}):")
    for name, times in choose.items():
        show(name, times)
    print(f"a settings change on the 1024 x 768 photo, atkinson (median of {ROUNDS}):")
    for name, times in settings.items():
        show(name, times)


if __name__ == "__main__":
    main()
