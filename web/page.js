// The page's script: draws the grid, handles input and moves bytes between the controls and the
// core (TessarinCore, the C++ core compiled to WebAssembly). Every rule - limits, layouts, bit
// order, luminance, number parsing, text format, image decoding - is the core's; nothing here
// computes one.
"use strict";

(async () => {
    const core = await TessarinCore();
    const rules = core.rules();
    const storageKey = "tessarin";
    const $ = (id) => document.getElementById(id);
    const controls = {
        width: $("width"), height: $("height"), layout: $("layout"), radix: $("radix"),
        declaration: $("declaration"), array: $("array"), copy: $("copy"), download: $("download"),
        textnote: $("textnote"), image: $("image"), fit: $("fit"), threshold: $("threshold"),
        dither: $("dither"), invert: $("invert"), paste: $("paste"), read: $("read"),
        white: $("white"), grid: $("grid"), sheet: $("sheet"), gridbox: $("gridbox"),
        gridnote: $("gridnote"), message: $("message"), commands: $("commands"),
        zoomIn: $("zoomin"), zoomOut: $("zoomout"),
        target: $("target"), pixels: $("pixels"), palette: $("palette"), pixelOrder: $("pixelorder"),
        byteOrder: $("byteorder"), targetNote: $("targetnote"), downloadBin: $("downloadbin"),
        downloadPreview: $("downloadpreview"), preview: $("preview"), previewBox: $("previewbox"),
        sizes: $("sizes"), look: $("look"), progmem: $("progmem"), downloadPython: $("downloadpython"),
    };
    const pixelRules = core.pixelRules();

    // The one object the page keeps in local storage, with the picture as width, height and
    // one byte per cell. The box is the size the person set, which a fitted image fits into.
    const state = {
        width: rules.width, height: rules.height, layout: rules.layouts[0].name,
        radix: rules.radixes[0], prefix: rules.prefix,
        cells: new Uint8Array(rules.width * rules.height),
        box: { width: rules.width, height: rules.height },
        threshold: String(rules.threshold),
        // The output's pixels: a target ("" for none), a format, a palette ("" for the format's
        // own), the orders; every name from the core's tables.
        look: pixelRules.looks[0],
        pixel: { target: "", format: pixelRules.formats[0].name, palette: "",
                 pixelOrder: pixelRules.pixelOrders[0], byteOrder: pixelRules.byteOrders[0] },
    };
    // The colours of the image read last at the picture's size, and the cells they came with:
    // a pixel format takes them while the picture is still those cells, else the cells.
    let imageColours = null;
    let pixelResult = null; // the core's pixel output of the picture, when a format or target is chosen
    let lastImage = null; // {name, rgba, straight, premultiplied, width, height} of the image read last
    let text = { bytes: new Uint8Array(0), shown: 0 }; // the text of the picture, from the core

    // Counts what the page has shown, so that a driver can wait for the next change: raised once
    // the text of the change is in its box.
    let textTimer = 0;
    const bump = () => {
        const root = document.documentElement;
        root.dataset.updates = String(Number(root.dataset.updates || 0) + 1);
    };
    const shown = () => queueMicrotask(() => { if (!textTimer) bump(); });
    const say = (message) => { controls.message.textContent = message || ""; shown(); };

    // Controls filled from the core's tables.
    const fill = (select, items) => {
        for (const item of items) {
            const option = document.createElement("option");
            option.value = item.name;
            option.textContent = item.calls ? `${item.name} \u2014 ${item.calls}` : item.name;
            if (item.calls) option.title = item.calls;
            select.append(option);
        }
    };
    fill(controls.layout, rules.layouts);
    fill(controls.radix, rules.radixes.map((name) => ({ name })));
    fill(controls.dither, rules.dithers.map((name) => ({ name })));
    const fillNamed = (select, items) => {
        for (const [value, text, title] of items) {
            const option = document.createElement("option");
            option.value = value;
            option.textContent = text;
            if (title) option.title = title;
            select.append(option);
        }
    };
    const formatOf = (name) => pixelRules.formats.find((f) => f.name === name);
    const targetOf = (name) => pixelRules.targets.find((t) => t.name === name);
    fillNamed(controls.target, [["", "none"], ...pixelRules.targets.map((t) => [t.name, `${t.name} \u2014 ${t.library}`, t.call])]);
    fillNamed(controls.pixels, pixelRules.formats.map((f) => [f.name, f.name, f.summary]));
    fillNamed(controls.palette, [["", "default"], ...pixelRules.palettes.map((name) => [name, name])]);
    fillNamed(controls.pixelOrder, [["", "\u2014"], ...pixelRules.pixelOrders.map((name) => [name, name])]);
    fillNamed(controls.byteOrder, [["", "\u2014"], ...pixelRules.byteOrders.map((name) => [name, name])]);
    fillNamed(controls.look, pixelRules.looks.map((name) => [name, name]));
    const pixelMode = () => state.pixel.target !== "" || state.pixel.format !== pixelRules.formats[0].name;
    for (const box of [controls.width, controls.height]) {
        box.min = rules.minSide;
        box.max = rules.maxSide;
    }
    controls.threshold.min = rules.minThreshold;
    controls.threshold.max = rules.maxThreshold;

    // Undo keeps what a step changed, not copies of the picture: the cells a stroke turned, the
    // name of a command that undoes itself, or the picture before, one bit a cell, packed by the
    // core. The oldest steps go first past rules.undoSteps steps or rules.undoBytes bytes.
    const undo = [];
    const redo = [];
    const inverse = { Invert: "Invert", FlipLeftRight: "FlipLeftRight", FlipTopBottom: "FlipTopBottom",
                      ShiftLeft: "ShiftRight", ShiftRight: "ShiftLeft", ShiftUp: "ShiftDown", ShiftDown: "ShiftUp" };
    const stepBytes = (step) => (step.indices || step.packed || step.cells || { byteLength: 0 }).byteLength;
    const keepStep = (step) => {
        undo.push(step);
        redo.length = 0;
        let bytes = undo.reduce((sum, kept) => sum + stepBytes(kept), 0);
        while (undo.length > rules.undoSteps || (undo.length > 1 && bytes > rules.undoBytes))
            bytes -= stepBytes(undo.shift());
    };
    // The picture as it is, to be packed once the page is idle; state.cells is replaced, never
    // changed in place, after this.
    const unpackedSteps = new Set();
    const packSteps = () => {
        for (const step of unpackedSteps) {
            step.packed = core.packed(step.width, step.height, step.cells);
            step.cells = null;
        }
        unpackedSteps.clear();
    };
    const pictureStep = () => {
        const step = { width: state.width, height: state.height, cells: state.cells, packed: null };
        if (!unpackedSteps.size) requestIdleCallback(packSteps, { timeout: 1000 });
        unpackedSteps.add(step);
        return step;
    };
    const sameCells = (a, b) => {
        if (a.length !== b.length) return false;
        for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
        return true;
    };
    // Every change of the picture but a stroke ends here: the step kept for undo, the grid
    // drawn, the text regenerated once, the state saved.
    const setPicture = (picture) => {
        if (picture.width === state.width && picture.height === state.height && sameCells(picture.cells, state.cells)) {
            refresh();
            return;
        }
        keepStep(pictureStep());
        state.width = picture.width;
        state.height = picture.height;
        state.cells = picture.cells;
        refresh();
    };
    // Applies a step to the picture and gives the step that takes it back.
    const apply = (step, forward) => {
        if (step.indices) {
            const colour = forward ? step.colour : 1 - step.colour;
            for (const i of step.indices) state.cells[i] = colour;
            return step;
        }
        if (step.command) {
            state.cells = core.command(forward ? step.command : inverse[step.command], state.width, state.height, state.cells);
            return step;
        }
        const back = pictureStep();
        state.width = step.width;
        state.height = step.height;
        state.cells = step.cells || core.unpacked(step.width, step.height, step.packed);
        unpackedSteps.delete(step);
        return back;
    };
    const travel = (from, to, forward) => {
        if (!from.length) return;
        const step = from.pop();
        const back = apply(step, forward);
        to.push(back === step ? step : back);
        refresh();
    };

    // Drawing: one canvas pixel per cell, shown enlarged without smoothing by the zoom; the
    // grid's lines are the sheet's background, drawn by the browser only where they show.
    let zoom = 0;
    // The zoom follows the box's width (a window resized, a phone turned) until the person zooms.
    let zoomFits = true;
    const fittingZoom = () => {
        const box = getComputedStyle(controls.gridbox);
        const room = Math.max(64, controls.gridbox.clientWidth - parseFloat(box.paddingLeft) - parseFloat(box.paddingRight));
        return Math.max(1, Math.min(16, Math.floor(768 / Math.max(state.width, state.height)),
                                    Math.floor(room / state.width)));
    };
    const showZoom = () => {
        controls.sheet.style.width = `${state.width * zoom}px`;
        controls.sheet.style.height = `${state.height * zoom}px`;
        controls.sheet.style.setProperty("--cell", `${zoom}px`);
        controls.sheet.classList.toggle("lined", zoom >= 6);
    };
    const setZoom = (value, around) => {
        const next = Math.max(1, Math.min(64, Math.round(value)));
        if (next === zoom) return;
        zoomFits = false;
        const box = controls.gridbox;
        const point = around || { x: box.clientWidth / 2, y: box.clientHeight / 2 };
        const ratio = next / zoom;
        const left = (box.scrollLeft + point.x) * ratio - point.x;
        const top = (box.scrollTop + point.y) * ratio - point.y;
        zoom = next;
        showZoom();
        describeGrid();
        box.scrollLeft = left;
        box.scrollTop = top;
    };
    let drawnSize = "";
    let boxWidth = 0;
    new ResizeObserver(() => {
        if (controls.gridbox.clientWidth === boxWidth) return;
        boxWidth = controls.gridbox.clientWidth;
        if (!zoomFits || !drawnSize || fittingZoom() === zoom) return;
        zoom = fittingZoom();
        showZoom();
        describeGrid();
    }).observe(controls.gridbox);
    const draw = () => {
        const canvas = controls.grid;
        const size = `${state.width}x${state.height}`;
        if (size !== drawnSize) {
            canvas.width = state.width;
            canvas.height = state.height;
            zoom = fittingZoom();
            zoomFits = true;
            drawnSize = size;
        }
        showZoom();
        const bitmap = new ImageData(state.width, state.height);
        const pixels = new Uint32Array(bitmap.data.buffer);
        const cells = state.cells;
        for (let i = 0; i < cells.length; ++i) pixels[i] = cells[i] ? 0xff000000 : 0xffffffff;
        canvas.getContext("2d").putImageData(bitmap, 0, 0);
        describeGrid();
    };
    const drawCell = (x, y) => {
        const context = controls.grid.getContext("2d");
        context.fillStyle = state.cells[y * state.width + x] ? "#000" : "#fff";
        context.fillRect(x, y, 1, 1);
    };

    // The text, off the pointer's path: regenerated once the changes of a moment are done. The
    // box shows what the core says it may; Copy and Download take the core's bytes.
    const decoder = new TextDecoder();
    const pixelOptions = () => ({ ...state.pixel, dither: controls.dither.value, invert: controls.invert.checked,
                                  threshold: Number(state.threshold), radix: state.radix, prefix: state.prefix,
                                  layout: state.layout });
    const pixelColours = () => (imageColours && imageColours.width === state.width && imageColours.height === state.height &&
                                sameCells(imageColours.cells, state.cells) ? imageColours.rgba : null);
    const pixelOutput = () => core.pixelOutput(state.width, state.height, state.cells, pixelColours(), pixelOptions());
    // The controls as the core's output says they came to: what a target fixes is shown and
    // cannot be changed.
    const showPixels = (out) => {
        const target = targetOf(state.pixel.target);
        const format = formatOf(out ? out.format : state.pixel.format);
        controls.target.value = state.pixel.target;
        controls.pixels.value = format.name;
        controls.pixels.disabled = !!target && target.formats.length < 2;
        controls.palette.value = out ? out.palette : state.pixel.palette;
        controls.palette.disabled = !format.palette || (!!target && !target.palette);
        controls.pixelOrder.value = out ? out.pixelOrder : format.pixelOrder ? state.pixel.pixelOrder : "";
        controls.pixelOrder.disabled = !!target || !format.pixelOrder;
        controls.byteOrder.value = out ? out.byteOrder : format.byteOrder ? state.pixel.byteOrder : "";
        controls.byteOrder.disabled = !!target || !format.byteOrder;
        controls.layout.disabled = !!target || format.name !== pixelRules.formats[0].name;
        controls.layout.value = out ? out.layout : state.layout;
        const lines = [];
        if (out && out.draw) lines.push(`draw: ${out.draw}`);
        if (out) lines.push(`format: ${out.format}${out.packing ? ` (${out.packing})` : ""}` +
                            (out.palette || out.colours.length ? `; palette: ${out.palette || "its own"} (${out.colours.map((c) => "#" + c.toString(16).padStart(6, "0").toUpperCase()).join(" ")})` : "") +
                            (out.pixelOrder ? `; pixel order: ${out.pixelOrder}` : "") +
                            (out.byteOrder ? `; byte order: ${out.byteOrder}` : ""));
        if (out && out.note) lines.push(`note: ${out.note}`);
        controls.targetNote.textContent = lines.join("\n");
    };
    // What {declaration} stands for in the text's declaration: the format's or target's, none for
    // mono's own text (null while the output is refused). The PROGMEM box says whether the
    // declaration has the word; a module has none. Download .py is offered where the command line
    // writes a module, and says why not where it does not.
    const declarationNow = () => (pixelResult ? pixelResult.declaration : pixelMode() ? null : "");
    const showDeclaration = () => {
        const declaration = declarationNow();
        const python = !!pixelResult && pixelResult.python;
        controls.progmem.checked = declaration !== null && !python && core.hasProgmem(state.prefix, declaration);
        controls.progmem.disabled = declaration === null || python;
        const fault = pixelResult ? pixelResult.moduleFault : "";
        controls.downloadPython.disabled = !!fault;
        controls.downloadPython.title = fault;
    };
    const drawPreview = (out) => {
        controls.previewBox.hidden = !out;
        if (!out) return;
        const canvas = controls.preview;
        canvas.width = state.width;
        canvas.height = state.height;
        const pixels = controls.look.value === pixelRules.looks[0] ? out.preview
                     : core.lookPixels(out.preview, state.width, controls.look.value);
        canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), state.width, state.height), 0, 0);
        canvas.classList.toggle("panel", controls.look.value !== pixelRules.looks[0]);
        const scale = Math.max(1, Math.min(8, Math.floor(320 / Math.max(state.width, state.height))));
        canvas.style.width = `${state.width * scale}px`;
    };
    const generate = () => {
        pixelResult = null;
        if (pixelMode()) {
            const out = pixelOutput();
            if (out.error) {
                say(out.error);
                text = { bytes: new Uint8Array(0), shown: 0 };
            } else {
                pixelResult = out;
                text = out;
            }
        } else {
            text = core.textBytes(state.width, state.height, state.cells, state.layout, state.radix, state.prefix);
        }
        showPixels(pixelResult);
        showDeclaration();
        drawPreview(pixelResult);
        controls.array.value = decoder.decode(text.bytes.subarray(0, text.shown));
        controls.textnote.textContent = text.shown < text.bytes.length
            ? `The box shows the first ${text.shown} of ${text.bytes.length} bytes; Copy and Download take all of them.`
            : "";
    };
    const generateSoon = () => {
        if (textTimer) return;
        textTimer = setTimeout(() => {
            textTimer = 0;
            generate();
            saveSoon();
            bump();
        }, 0);
    };

    // Saving: the state a moment after the last change, and whenever the page is left.
    let saveTimer = 0;
    let kept = null; // the size of the picture that storage holds
    const save = () => {
        clearTimeout(saveTimer);
        saveTimer = 0;
        const stored = { width: state.width, height: state.height, layout: state.layout,
                         radix: state.radix, prefix: state.prefix, box: state.box,
                         threshold: state.threshold, dither: controls.dither.value,
                         fit: controls.fit.checked, invert: controls.invert.checked, pixel: state.pixel,
                         look: state.look,
                         cells: core.keptCells(state.width, state.height, state.cells) };
        try {
            localStorage.setItem(storageKey, JSON.stringify(stored));
            kept = { width: state.width, height: state.height };
        } catch (error) {
            say(kept
                ? `This browser's storage cannot hold the ${state.width} x ${state.height} picture: the next visit opens the last picture it held, ${kept.width} x ${kept.height}.`
                : `This browser's storage cannot hold the ${state.width} x ${state.height} picture: the next visit opens the page as new.`);
        }
    };
    const saveSoon = () => {
        if (!saveTimer) saveTimer = setTimeout(save, 300);
    };
    const flush = () => { if (saveTimer) save(); };
    window.addEventListener("pagehide", flush);
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") flush(); });

    const load = () => {
        let stored;
        try {
            stored = JSON.parse(localStorage.getItem(storageKey) || "null");
        } catch (error) {
            return;
        }
        if (!stored || typeof stored !== "object") return;
        if (rules.layouts.some((l) => l.name === stored.layout)) state.layout = stored.layout;
        if (rules.radixes.includes(stored.radix)) state.radix = stored.radix;
        if (typeof stored.prefix === "string") state.prefix = stored.prefix;
        if (pixelRules.looks.includes(stored.look)) state.look = stored.look;
        const pixel = stored.pixel;
        if (pixel && typeof pixel === "object") {
            if (pixel.target === "" || targetOf(pixel.target)) state.pixel.target = pixel.target;
            if (formatOf(pixel.format)) state.pixel.format = pixel.format;
            if (pixel.palette === "" || pixelRules.palettes.includes(pixel.palette)) state.pixel.palette = pixel.palette;
            if (pixelRules.pixelOrders.includes(pixel.pixelOrder)) state.pixel.pixelOrder = pixel.pixelOrder;
            if (pixelRules.byteOrders.includes(pixel.byteOrder)) state.pixel.byteOrder = pixel.byteOrder;
        }
        if (rules.dithers.includes(stored.dither)) controls.dither.value = stored.dither;
        controls.fit.checked = stored.fit === true;
        controls.invert.checked = stored.invert === true;
        if (typeof stored.threshold === "string" && !core.thresholdFault(stored.threshold)) state.threshold = stored.threshold;
        if (typeof stored.cells === "string" && Number.isInteger(stored.width) && Number.isInteger(stored.height)) {
            const cells = core.keptPicture(stored.width, stored.height, stored.cells);
            if (cells) {
                state.width = stored.width;
                state.height = stored.height;
                state.cells = cells;
                kept = { width: state.width, height: state.height };
            }
        }
        const box = stored.box;
        if (box && !core.sideFault("width", String(box.width)) && !core.sideFault("height", String(box.height)))
            state.box = { width: box.width, height: box.height };
        else
            state.box = { width: state.width, height: state.height };
    };

    const showControls = () => {
        controls.width.value = state.width;
        controls.height.value = state.height;
        controls.layout.value = state.layout;
        controls.radix.value = state.radix;
        controls.declaration.value = state.prefix;
        controls.threshold.value = state.threshold;
        controls.look.value = state.look;
    };
    const refresh = () => {
        showControls();
        draw();
        if (textTimer) {
            clearTimeout(textTimer);
            textTimer = 0;
        }
        generate();
        saveSoon();
        shown();
    };

    // The grid for the keyboard and screen readers: a cell cursor moved by the arrow keys, Space
    // paints it, Shift+Space clears it, and a live description says the size and the cursor.
    const cursor = { x: 0, y: 0 };
    const describeGrid = () => {
        cursor.x = Math.min(cursor.x, state.width - 1);
        cursor.y = Math.min(cursor.y, state.height - 1);
        const set = state.cells[cursor.y * state.width + cursor.x];
        controls.gridnote.textContent = `${state.width} x ${state.height} cells; cursor at column ${cursor.x + 1}, row ${cursor.y + 1}, ${set ? "black" : "white"}.`;
        controls.sheet.style.setProperty("--cursor-x", `${cursor.x * zoom}px`);
        controls.sheet.style.setProperty("--cursor-y", `${cursor.y * zoom}px`);
    };
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    controls.grid.addEventListener("keydown", (event) => {
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        if (moves[event.key]) {
            const [dx, dy] = moves[event.key];
            cursor.x = Math.max(0, Math.min(state.width - 1, cursor.x + dx));
            cursor.y = Math.max(0, Math.min(state.height - 1, cursor.y + dy));
            describeGrid();
            shown();
        } else if (event.key === " ") {
            const colour = event.shiftKey ? 0 : 1;
            const i = cursor.y * state.width + cursor.x;
            if (state.cells[i] !== colour) {
                state.cells[i] = colour;
                keepStep({ indices: Int32Array.of(i), colour });
                drawCell(cursor.x, cursor.y);
                describeGrid();
                generateSoon();
            }
            shown();
        } else {
            return;
        }
        event.preventDefault();
    });

    // Painting: a left press and drag paints black, a right one white; touch and pen paint black,
    // or white with "paint white". A stroke is one undo step. Two fingers pan and pinch-zoom.
    let stroke = null;
    const touches = new Map();
    let gesture = null;
    const cellAt = (event) => {
        const box = controls.grid.getBoundingClientRect();
        return { x: Math.floor((event.clientX - box.left) * state.width / box.width),
                 y: Math.floor((event.clientY - box.top) * state.height / box.height) };
    };
    const paintAt = (cell, colour) => {
        if (cell.x < 0 || cell.y < 0 || cell.x >= state.width || cell.y >= state.height) return;
        const i = cell.y * state.width + cell.x;
        if (state.cells[i] === colour) return;
        state.cells[i] = colour;
        stroke.indices.push(i);
        drawCell(cell.x, cell.y);
    };
    // Every cell on the way from the last position, so a quick drag leaves no gaps.
    const paintLine = (from, to, colour) => {
        const steps = Math.max(Math.abs(to.x - from.x), Math.abs(to.y - from.y), 1);
        for (let s = 1; s <= steps; ++s)
            paintAt({ x: Math.round(from.x + (to.x - from.x) * s / steps), y: Math.round(from.y + (to.y - from.y) * s / steps) }, colour);
    };
    const dropStroke = () => {
        // A second finger turns a stroke into a gesture: what the first one painted goes back.
        for (const i of stroke.indices) state.cells[i] = 1 - stroke.colour;
        for (const i of stroke.indices) drawCell(i % state.width, Math.floor(i / state.width));
        stroke = null;
    };
    const gestureOf = () => {
        const [a, b] = [...touches.values()];
        const box = controls.gridbox.getBoundingClientRect();
        return { x: (a.x + b.x) / 2 - box.left, y: (a.y + b.y) / 2 - box.top,
                 distance: Math.max(1, Math.hypot(a.x - b.x, a.y - b.y)), zoom };
    };
    controls.grid.addEventListener("contextmenu", (event) => event.preventDefault());
    controls.grid.addEventListener("pointerdown", (event) => {
        if (event.pointerType === "touch") {
            touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
            if (touches.size === 2) {
                if (stroke) dropStroke();
                gesture = gestureOf();
                event.preventDefault();
                return;
            }
            if (touches.size > 2 || gesture) return;
        }
        if (stroke || (event.pointerType === "mouse" && event.button !== 0 && event.button !== 2)) return;
        const white = event.pointerType === "mouse" ? event.button === 2 : controls.white.checked;
        stroke = { id: event.pointerId, colour: white ? 0 : 1, indices: [], last: cellAt(event) };
        controls.grid.setPointerCapture(event.pointerId);
        paintAt(stroke.last, stroke.colour);
        event.preventDefault();
    });
    controls.grid.addEventListener("pointermove", (event) => {
        if (touches.has(event.pointerId)) touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
        if (gesture && touches.size === 2) {
            const now = gestureOf();
            const box = controls.gridbox;
            box.scrollLeft -= now.x - gesture.x;
            box.scrollTop -= now.y - gesture.y;
            setZoom(gesture.zoom * now.distance / gesture.distance, now);
            gesture = { ...now, distance: gesture.distance, zoom: gesture.zoom };
            return;
        }
        if (!stroke || event.pointerId !== stroke.id) return;
        const cell = cellAt(event);
        paintLine(stroke.last, cell, stroke.colour);
        stroke.last = cell;
    });
    const endStroke = (event) => {
        touches.delete(event.pointerId);
        if (gesture) {
            if (!touches.size) gesture = null;
            return;
        }
        if (!stroke || event.pointerId !== stroke.id) return;
        const done = stroke;
        stroke = null;
        if (done.indices.length) keepStep({ indices: Int32Array.from(done.indices), colour: done.colour });
        describeGrid();
        generateSoon();
        shown();
    };
    controls.grid.addEventListener("pointerup", endStroke);
    controls.grid.addEventListener("pointercancel", endStroke);
    controls.gridbox.addEventListener("wheel", (event) => {
        if (!event.ctrlKey) return;
        event.preventDefault();
        const box = controls.gridbox.getBoundingClientRect();
        setZoom(event.deltaY < 0 ? zoom * 1.25 + 1 : zoom / 1.25,
                { x: event.clientX - box.left, y: event.clientY - box.top });
        shown();
    }, { passive: false });
    controls.zoomIn.addEventListener("click", () => { setZoom(zoom * 1.25 + 1); shown(); });
    controls.zoomOut.addEventListener("click", () => { setZoom(zoom / 1.25); shown(); });

    // Sizes: a value outside the page's limits is refused with the core's message.
    for (const [name, box] of [["width", controls.width], ["height", controls.height]]) {
        box.addEventListener("change", () => {
            const fault = core.sideFault(name, box.value);
            if (fault) {
                say(fault);
                showControls();
                return;
            }
            say("");
            const width = name === "width" ? Number(box.value) : state.width;
            const height = name === "height" ? Number(box.value) : state.height;
            state.box = { width, height };
            saveSoon();
            if (width === state.width && height === state.height) return;
            setPicture({ width, height, cells: core.resized(state.width, state.height, state.cells, width, height) });
        });
    }
    const regenerate = () => { generate(); saveSoon(); shown(); };
    controls.layout.addEventListener("change", () => { state.layout = controls.layout.value; regenerate(); });
    controls.radix.addEventListener("change", () => { state.radix = controls.radix.value; regenerate(); });
    // The output's pixels. The declaration follows the format's or target's while it is the
    // default one (the command line's for the format, or the mono one), with PROGMEM or without
    // it as the box had it; a declaration the person wrote stays.
    const defaultPrefix = () => (pixelMode() ? pixelRules.prefix : rules.prefix);
    const currentDeclaration = () => (pixelMode() ? core.pixelDeclaration(pixelOptions()) : "");
    const choosePixels = (change) => {
        const base = defaultPrefix();
        const declaration = currentDeclaration();
        const kind = state.prefix === base ? "base"
                   : state.prefix === core.progmemPrefix(base, declaration, true) ? "with"
                   : state.prefix === core.progmemPrefix(base, declaration, false) ? "without" : null;
        Object.assign(state.pixel, change);
        if (kind) {
            state.prefix = kind === "base" ? defaultPrefix()
                         : core.progmemPrefix(defaultPrefix(), currentDeclaration(), kind === "with");
            controls.declaration.value = state.prefix;
        }
        say("");
        regenerate();
    };
    controls.target.addEventListener("change", () => {
        const target = targetOf(controls.target.value);
        choosePixels(target ? { target: target.name, format: target.format, palette: target.palette }
                            : { target: "" });
    });
    controls.look.addEventListener("change", () => { state.look = controls.look.value; drawPreview(pixelResult); saveSoon(); shown(); });
    controls.pixels.addEventListener("change", () => choosePixels({ format: controls.pixels.value }));
    controls.palette.addEventListener("change", () => choosePixels({ palette: controls.palette.value }));
    controls.pixelOrder.addEventListener("change", () => choosePixels({ pixelOrder: controls.pixelOrder.value }));
    controls.byteOrder.addEventListener("change", () => choosePixels({ byteOrder: controls.byteOrder.value }));

    // Common displays' sizes, as typing them into the boxes.
    const setSize = (width, height) => {
        state.box = { width, height };
        saveSoon();
        if (width === state.width && height === state.height) {
            showControls();
            shown();
            return;
        }
        setPicture({ width, height, cells: core.resized(state.width, state.height, state.cells, width, height) });
    };
    for (const size of pixelRules.sizes) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = `${size.width} \u00d7 ${size.height}`;
        button.addEventListener("click", () => { say(""); setSize(size.width, size.height); });
        controls.sizes.append(button);
    }

    controls.declaration.addEventListener("input", () => { state.prefix = controls.declaration.value; generateSoon(); shown(); });
    controls.progmem.addEventListener("change", () => {
        const declaration = declarationNow();
        if (declaration === null) return;
        state.prefix = core.progmemPrefix(state.prefix, declaration, controls.progmem.checked);
        controls.declaration.value = state.prefix;
        regenerate();
    });

    // Commands, as buttons and by the window's keys.
    const run = (name) => {
        if (name === "Undo" || name === "Redo") {
            if (name === "Undo") travel(undo, redo, false);
            else travel(redo, undo, true);
            return;
        }
        const cells = core.command(name, state.width, state.height, state.cells);
        if (!inverse[name] || sameCells(cells, state.cells)) {
            setPicture({ width: state.width, height: state.height, cells });
            return;
        }
        keepStep({ command: name });
        state.cells = cells;
        refresh();
    };
    const keyed = new Map();
    for (const command of rules.commands) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = command.label;
        button.title = command.keys.join(" or ");
        button.setAttribute("aria-keyshortcuts", command.keys.join(" ").replace(/Del\b/, "Delete").replace(/\b(Left|Right|Up|Down)\b/g, "Arrow$1"));
        button.addEventListener("click", () => run(command.name));
        controls.commands.append(button);
        for (const key of command.keys) keyed.set(key, command.name);
    }
    // A key press spelt as the window's table spells keys: "Ctrl+Alt+H", "Alt+Left", "Ctrl+Shift+Del".
    const keyNames = { ArrowLeft: "Left", ArrowRight: "Right", ArrowUp: "Up", ArrowDown: "Down", Delete: "Del" };
    const spelt = (event) => {
        let key = keyNames[event.key] || (event.code.startsWith("Key") ? event.code.slice(3) : event.key);
        if (key.length === 1) key = key.toUpperCase();
        return (event.ctrlKey || event.metaKey ? "Ctrl+" : "") + (event.altKey ? "Alt+" : "") +
               (event.shiftKey ? "Shift+" : "") + key;
    };
    document.addEventListener("keydown", (event) => {
        const name = keyed.get(spelt(event));
        if (!name) return;
        // Every control keeps its own keys: boxes, lists and text their undo, caret and list keys.
        const target = event.target;
        if (target instanceof HTMLInputElement || target instanceof HTMLSelectElement ||
            target instanceof HTMLTextAreaElement || (target instanceof HTMLElement && target.isContentEditable)) return;
        event.preventDefault();
        run(name);
    });

    const textBlob = () => new Blob([text.bytes], { type: "text/plain" });
    controls.copy.addEventListener("click", async () => {
        try {
            await navigator.clipboard.write([new ClipboardItem({ "text/plain": textBlob() })]);
            say("");
        } catch (error) {
            try {
                await navigator.clipboard.writeText(decoder.decode(text.bytes));
                say("");
            } catch (again) {
                say("The browser did not allow copying; use Download, or select the text and copy it.");
            }
        }
    });
    const offer = (blob, name) => {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    };
    controls.download.addEventListener("click", () => offer(textBlob(), `picture${(pixelResult && pixelResult.extension) || ".h"}`));
    // The bytes and the preview of a mono picture without a target are made when asked for.
    const currentPixels = () => {
        if (pixelResult) return pixelResult;
        const out = pixelOutput();
        if (out.error) say(out.error);
        return out.error ? null : out;
    };
    // The MicroPython module, as `tessarin convert --language micropython` writes it.
    controls.downloadPython.addEventListener("click", () => {
        const { width, height, cells } = state;
        const out = pixelMode() ? core.pixelOutput(width, height, cells, pixelColours(), { ...pixelOptions(), python: true })
                                : core.pythonBytes(width, height, cells, state.layout, state.prefix);
        if (out.error) say(out.error);
        else offer(new Blob([out.bytes], { type: "text/plain" }), "picture.py");
    });
    controls.downloadBin.addEventListener("click", () => {
        const out = currentPixels();
        if (out) offer(new Blob([out.bin], { type: "application/octet-stream" }), "picture.bin");
    });
    controls.downloadPreview.addEventListener("click", () => {
        const out = currentPixels();
        if (!out) return;
        const canvas = document.createElement("canvas");
        canvas.width = state.width;
        canvas.height = state.height;
        canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(out.preview.buffer), state.width, state.height), 0, 0);
        canvas.toBlob((blob) => { if (blob) offer(blob, "preview.png"); else say("The browser could not make the preview's PNG."); }, "image/png");
    });

    controls.read.addEventListener("click", () => {
        const picture = core.read(controls.paste.value, state.layout, state.width);
        if (picture.error) {
            say(picture.line ? `paste array: line ${picture.line}, column ${picture.column}: ${picture.error}` : `paste array: ${picture.error}`);
            return;
        }
        say("");
        setPicture(picture);
    });

    // Images: a PNG decoded by the core, as the command line decodes it; other formats by the
    // browser into straight RGBA pixels. The core makes the picture.
    const convertImage = () => {
        const image = lastImage;
        const picture = core.image(image.rgba, image.width, image.height, image.premultiplied,
                                   controls.fit.checked, state.box.width, state.box.height,
                                   Number(state.threshold), controls.dither.value, controls.invert.checked);
        if (picture.error) {
            say(`${image.name}: ${picture.error}`);
            return;
        }
        say("");
        const rgba = core.colours(image.straight || image.rgba, image.width, image.height,
                                  controls.fit.checked, state.box.width, state.box.height);
        imageColours = rgba ? { width: picture.width, height: picture.height, cells: picture.cells.slice(), rgba } : null;
        setPicture(picture);
    };
    const decodePng = (file, bytes) => {
        const png = core.png(bytes, controls.fit.checked, state.box.width, state.box.height);
        return png.error ? png : { name: file.name, rgba: png.rgba, straight: png.straight, premultiplied: true, width: png.width, height: png.height };
    };
    const decodeInBrowser = async (file, bytes, ticket) => {
        let bitmap;
        try {
            bitmap = await createImageBitmap(new Blob([bytes]), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
        } catch (error) {
            return { error: "not an image this browser reads" };
        }
        if (ticket !== choice) {
            bitmap.close();
            return null;
        }
        const fault = core.imageFault(bitmap.width, bitmap.height, controls.fit.checked, state.box.width, state.box.height);
        if (fault) {
            bitmap.close();
            return { error: fault };
        }
        const canvas = document.createElement("canvas");
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const context = canvas.getContext("2d", { willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const image = { name: file.name, rgba, premultiplied: false, width: bitmap.width, height: bitmap.height };
        bitmap.close();
        return image;
    };
    // The last image chosen wins: an earlier one still decoding is dropped when it ends.
    let choice = 0;
    const readImage = async (file) => {
        const ticket = ++choice;
        let bytes;
        try {
            bytes = new Uint8Array(await file.arrayBuffer());
        } catch (error) {
            if (ticket === choice) say(`${file.name}: cannot be read`);
            return;
        }
        if (ticket !== choice) return;
        let image;
        try {
            image = core.isPng(bytes.subarray(0, 8)) ? decodePng(file, bytes) : await decodeInBrowser(file, bytes, ticket);
        } catch (error) {
            image = { error: "not enough memory to read the image" };
        }
        if (ticket !== choice || !image) return;
        if (image.error) {
            say(`${file.name}: ${image.error}`);
            return;
        }
        lastImage = image;
        convertImage();
    };
    controls.image.addEventListener("change", () => {
        if (controls.image.files.length) readImage(controls.image.files[0]);
    });
    controls.threshold.addEventListener("change", () => {
        const fault = core.thresholdFault(controls.threshold.value);
        if (fault) {
            say(fault);
            showControls();
            return;
        }
        say("");
        state.threshold = controls.threshold.value;
        saveSoon();
        if (lastImage) convertImage();
        else if (pixelMode()) regenerate();
    });
    for (const control of [controls.fit, controls.dither, controls.invert]) {
        control.addEventListener("change", () => {
            saveSoon();
            if (lastImage) convertImage();
            else regenerate();
        });
    }
    for (const target of [controls.gridbox, controls.image]) {
        target.addEventListener("dragover", (event) => event.preventDefault());
        target.addEventListener("drop", (event) => {
            event.preventDefault();
            const file = event.dataTransfer.files[0];
            if (file) readImage(file);
        });
    }

    load();
    controls.dither.value = controls.dither.value || rules.dithers[0];
    refresh();
    generate();
    performance.mark("first-grid");
    document.documentElement.dataset.ready = "true";
    window.tessarinCore = core;
})();
