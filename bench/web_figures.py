#!/usr/bin/python3
"""Figures of the page in headless Chromium, run by hand: the time from opening the file to the
first drawn grid, and the time to generate the text of a 128 x 64 picture in each layout (median
of 200 runs through the page's core).

    bench/web_figures.py build-web/web/index.html
"""
import os
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run"] + (
             ["--no-sandbox"] if os.geteuid() == 0 else [])

MEASURE = """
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
            core.text(128, 64, cells, layout, "hex", "const unsigned char out", false);
        times.push((performance.now() - start) / 50);
    }
    times.sort((a, b) => a - b);
    result[layout] = times[10];
}
return result;
"""


def main():
    page = os.path.abspath(sys.argv[1])
    opens = []
    generation = {}
    for _ in range(5):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + tempfile.mkdtemp())
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get("file://" + page)
            driver.implicitly_wait(10)
            driver.find_element("css selector", "html[data-ready]")
            opens.append(driver.execute_script(
                "return performance.getEntriesByName('first-grid')[0].startTime"))
            for layout, time in driver.execute_script(MEASURE).items():
                generation.setdefault(layout, []).append(time)
        finally:
            driver.quit()
    print(f"first grid: {statistics.median(opens):.1f} ms after opening (median of 5)")
    for layout, times in generation.items():
        print(f"128 x 64 {layout}: {statistics.median(times) * 1000:.0f} us")


if __name__ == "__main__":
    main()
