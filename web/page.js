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
                if (setMode()) text = pixelSetText();
            }
        } else if (setMode()) {
            text = setText();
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
                         look: state.look, set: savedSet(), around: state.around,
                         cells: core.keptCells(state.width, state.height, state.cells) };
        try {
            localStorage.setItem(storageKey, JSON.stringify(stored));
            kept = keptSize();
        } catch (error) {
            say(storageFault(kept) || (kept
                ? `This browser's storage cannot hold the ${state.width} x ${state.height} picture: the next visit opens the last picture it held, ${kept.width} x ${kept.height}.`
                : `This browser's storage cannot hold the ${state.width} x ${state.height} picture: the next visit opens the page as new.`));
        }
    };
    const saveSoon = () => {
        if (!saveTimer) saveTimer = setTimeout(save, 300);
    };
    const flush = () => { if (saveTimer) save(); };
    window.addEventListener("pagehide", flush);
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") flush(); });

    // Around the picture: tessarin convert's --rotate, --canvas, --scale and --background, by
    // the core (core.arranged) on an image's straight pixels. A canvas takes the place of fit.
    const around = {
        rotate: $("rotate"), canvasWidth: $("canvaswidth"), canvasHeight: $("canvasheight"),
        scale: $("scale"), backgroundOn: $("backgroundon"), background: $("background"),
    };
    state.around = { rotate: "", canvasWidth: 0, canvasHeight: 0, scale: rules.scale, background: "", colour: "#ffffff" };
    fillNamed(around.rotate, [["", "none"], ...rules.rotations.split("|").map((name) => [name, `${name}\u00b0 clockwise`])]);
    fillNamed(around.scale, rules.scales.split("|").map((name) => [name, name]));
    for (const box of [around.canvasWidth, around.canvasHeight]) {
        box.min = rules.minSide;
        box.max = rules.maxSide;
    }
    const aroundCanvas = () => state.around.canvasWidth > 0 && state.around.canvasHeight > 0;
    // The options core.arranged() takes, or null when nothing is asked for.
    const aroundOptions = () => {
        const a = state.around;
        if (!a.rotate && !aroundCanvas() && !a.background) return null;
        return { rotate: a.rotate, canvasWidth: aroundCanvas() ? a.canvasWidth : 0,
                 canvasHeight: aroundCanvas() ? a.canvasHeight : 0, scale: a.scale, background: a.background };
    };
    // The box an image's size is checked against before it is decoded: the canvas, when there is one.
    const aroundBox = () => aroundCanvas()
        ? { fit: true, width: state.around.canvasWidth, height: state.around.canvasHeight }
        : { fit: controls.fit.checked, width: state.box.width, height: state.box.height };
    // The image arranged around the picture, straight, or the image itself when nothing is asked for.
    const aroundImage = (image) => {
        const options = aroundOptions();
        if (!options) return image;
        const result = core.arranged(image.straight || image.rgba, image.width, image.height, options,
                                     controls.fit.checked, state.box.width, state.box.height);
        if (result.error) return result;
        return { name: image.name, rgba: result.rgba, premultiplied: false, width: result.width,
                 height: result.height, arranged: true };
    };
    const aroundShow = () => {
        const a = state.around;
        around.rotate.value = a.rotate;
        around.canvasWidth.value = a.canvasWidth > 0 ? a.canvasWidth : "";
        around.canvasHeight.value = a.canvasHeight > 0 ? a.canvasHeight : "";
        around.scale.value = a.scale;
        around.scale.disabled = !aroundCanvas();
        around.backgroundOn.checked = a.background !== "";
        around.background.value = a.colour;
        controls.fit.disabled = aroundCanvas();
    };
    const aroundLoad = (stored) => {
        if (!stored || typeof stored !== "object") return;
        const a = state.around;
        if (stored.rotate === "" || rules.rotations.split("|").includes(stored.rotate)) a.rotate = stored.rotate;
        if (rules.scales.split("|").includes(stored.scale)) a.scale = stored.scale;
        for (const side of ["canvasWidth", "canvasHeight"]) {
            if (stored[side] === 0 || (Number.isInteger(stored[side]) && !core.sideFault("canvas", String(stored[side]))))
                a[side] = stored[side];
        }
        if (typeof stored.colour === "string" && /^#[0-9a-f]{6}$/i.test(stored.colour)) a.colour = stored.colour;
        a.background = stored.background === a.colour ? a.colour : "";
    };
    const aroundChanged = () => {
        const a = state.around;
        for (const [side, box, name] of [["canvasWidth", around.canvasWidth, "canvas width"],
                                         ["canvasHeight", around.canvasHeight, "canvas height"]]) {
            const fault = box.value === "" ? "" : core.sideFault(name, box.value);
            if (fault) {
                say(fault);
                aroundShow();
                return;
            }
            a[side] = box.value === "" ? 0 : Number(box.value);
        }
        a.rotate = around.rotate.value;
        a.scale = around.scale.value;
        a.colour = around.background.value;
        a.background = around.backgroundOn.checked ? a.colour : "";
        aroundShow();
        saveSoon();
        say("");
        if (set.pictures.length > 1) convertOthers();
        if (lastImage) convertImage();
        else regenerate();
        if (a.canvasWidth > 0 !== a.canvasHeight > 0) say("canvas: give both a width and a height, or neither for the image's size");
    };
    for (const control of Object.values(around)) control.addEventListener("change", aroundChanged);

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
        aroundLoad(stored.around);
        if (typeof stored.threshold === "string" && !core.thresholdFault(stored.threshold)) state.threshold = stored.threshold;
        if (typeof stored.cells === "string" && Number.isInteger(stored.width) && Number.isInteger(stored.height)) {
            const cells = core.keptPicture(stored.width, stored.height, stored.cells);
            if (cells) {
                state.width = stored.width;
                state.height = stored.height;
                state.cells = cells;
                loadSet(stored);
                kept = keptSize();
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
    // (the set's, naming each picture, while the set holds several)
    const defaultPrefix = () => {
        const several = set.pictures.length > 1;
        if (pixelMode()) return several ? pixelRules.setPrefix : pixelRules.prefix;
        return several ? rules.setPrefix : rules.prefix;
    };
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
        if (setMode()) {
            if (setBin) offer(new Blob([setBin], { type: "application/octet-stream" }), "picture.bin");
            else say("The .bin holds one set: choose one set array, or keep one picture.");
            return;
        }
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
        const image = aroundImage(lastImage);
        if (image.error) {
            say(`${lastImage.name}: ${image.error}`);
            return;
        }
        const fit = controls.fit.checked && !image.arranged;
        const picture = core.image(image.rgba, image.width, image.height, image.premultiplied,
                                   fit, state.box.width, state.box.height,
                                   Number(state.threshold), controls.dither.value, controls.invert.checked);
        if (picture.error) {
            say(`${image.name}: ${picture.error}`);
            return;
        }
        say("");
        // The colours at the picture's size, made when a pixel format first asks for them.
        const box = state.box;
        let rgba;
        imageColours = {
            width: picture.width, height: picture.height, cells: picture.cells.slice(),
            get rgba() {
                if (rgba === undefined)
                    rgba = core.colours(image.straight || image.rgba, image.width, image.height, fit, box.width, box.height) || null;
                return rgba;
            },
        };
        setPicture(picture);
    };
    const decodePng = (file, bytes) => {
        const box = aroundBox();
        const png = core.png(bytes, box.fit, box.width, box.height);
        return png.error ? png : { name: file.name, rgba: png.rgba, straight: png.straight, premultiplied: true, width: png.width, height: png.height };
    };
    // A translucent pixel drawn on a 2-D canvas comes back premultiplied and rounded, a step
    // lost: WebP and BMP files, which have such pixels, are read through WebGL, which uploads
    // the browser's straight pixels unchanged and reads them back; without WebGL, or for an
    // image larger than its textures, through the canvas as other formats are.
    let straightGl;
    const straightPixels = async (bytes) => {
        const type = core.straightType(bytes.subarray(0, 12));
        if (!type) return null;
        if (straightGl === undefined)
            straightGl = document.createElement("canvas").getContext("webgl", { premultipliedAlpha: false });
        const gl = straightGl;
        if (!gl || gl.isContextLost()) return null;
        let bitmap;
        try {
            bitmap = await createImageBitmap(new Blob([bytes], { type }), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
        } catch (error) {
            return null;
        }
        const { width, height } = bitmap;
        // Refused before its pixels are taken, as the canvas's way does.
        const fault = core.imageFault(width, height, controls.fit.checked, state.box.width, state.box.height);
        if (fault) {
            bitmap.close();
            return { error: fault };
        }
        const most = gl.getParameter(gl.MAX_TEXTURE_SIZE);
        if (width > most || height > most) {
            bitmap.close();
            return null;
        }
        const texture = gl.createTexture();
        const framebuffer = gl.createFramebuffer();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        bitmap.close();
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        let rgba = null;
        if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE) {
            rgba = new Uint8ClampedArray(width * height * 4);
            // The texture's first row is the image's top one, and so is the first row read.
            gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
        }
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        gl.deleteFramebuffer(framebuffer);
        gl.deleteTexture(texture);
        return rgba && gl.getError() === gl.NO_ERROR ? { rgba, width, height } : null;
    };
    const decodeInBrowser = async (file, bytes, ticket) => {
        const straight = await straightPixels(bytes);
        if (ticket !== choice) return null;
        if (straight) return straight.error ? straight : { name: file.name, premultiplied: false, ...straight };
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
        const box = aroundBox();
        const fault = core.imageFault(bitmap.width, bitmap.height, box.fit, box.width, box.height);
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
    controls.image.addEventListener("change", () => readImages([...controls.image.files]));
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
            readImages([...event.dataTransfer.files]);
        });
    }

    // Sets: several images, an animation's frames, a sheet cut into tiles. The set is a list of
    // pictures; the current one is the grid's (state), the others wait in their entries with
    // their own undo. The text is the core's: one array a picture, or one set array.
    const sets = {
        strip: $("strip"), mode: $("setmode"), tile: $("tile"), remove: $("removepicture"), note: $("setnote"),
        add: $("addpictures"),
    };
    // Each entry: name, source (the file's name, for a set array's {name}), width, height,
    // cells, delay (ms or null), undo, redo, image (the decoded image it came from) and colours.
    const set = { pictures: [{ name: "out", source: "out", delay: null }], current: 0, mode: "pictures", tile: "", adding: false };
    const setMode = () => set.pictures.length > 1 || set.mode === "set" || set.tile !== "";
    // Every picture with its cells: the current one's are the grid's.
    const setPictures = () => set.pictures.map((entry, i) => i === set.current
        ? { ...entry, width: state.width, height: state.height, cells: state.cells } : entry);
    let setBin = null;
    let setFault = ""; // the refusal the text says, taken back once the text is made again
    const setResult = (out) => {
        setBin = null;
        if (out.error) {
            setFault = out.error;
            say(out.error);
            return { bytes: new Uint8Array(0), shown: 0 };
        }
        if (setFault && controls.message.textContent === setFault) say("");
        setFault = "";
        setBin = out.bin || null;
        drawThumbnail();
        return out;
    };
    const setText = () => setResult(core.setOutput(setPictures(), {
        layout: state.layout, radix: state.radix, prefix: state.prefix, mode: set.mode, tile: core.tileSize(set.tile) }));
    // The set in the pixel format: each picture from its image's colours while it is still the
    // cells they made, as the grid's picture is.
    const pixelSetText = () => {
        const colours = setPictures().map((entry, i) => {
            const kept = i === set.current ? imageColours : entry.colours;
            return kept && kept.width === entry.width && kept.height === entry.height && sameCells(kept.cells, entry.cells)
                ? kept.rgba : null;
        });
        return setResult(core.pixelSetOutput(setPictures(), colours,
                                             { ...pixelOptions(), mode: set.mode, tile: core.tileSize(set.tile) }));
    };
    // The current picture into its entry, and an entry into the grid, with its undo.
    const stash = () => {
        Object.assign(set.pictures[set.current], {
            width: state.width, height: state.height, cells: state.cells, undo: undo.splice(0), redo: redo.splice(0),
            image: lastImage, colours: imageColours, kept: null });
    };
    const unstash = (index) => {
        const entry = set.pictures[index];
        set.current = index;
        state.width = entry.width;
        state.height = entry.height;
        state.cells = entry.cells;
        undo.push(...(entry.undo || []));
        redo.push(...(entry.redo || []));
        lastImage = entry.image || null;
        imageColours = entry.colours || null;
        entry.undo = entry.redo = entry.cells = null;
    };
    // A thumbnail of at most 96 x 48 pixels, a cell a pixel where the picture is smaller, else
    // the cell under each pixel's centre.
    const thumbnail = (entry, i) => {
        const picture = i === set.current ? { width: state.width, height: state.height, cells: state.cells } : entry;
        const scale = Math.min(1, 96 / picture.width, 48 / picture.height);
        const width = Math.max(1, Math.round(picture.width * scale));
        const height = Math.max(1, Math.round(picture.height * scale));
        const canvas = document.createElement("canvas");
        canvas.width = width;
        canvas.height = height;
        const bitmap = new ImageData(width, height);
        const pixels = new Uint32Array(bitmap.data.buffer);
        for (let y = 0; y < height; ++y) {
            const row = Math.floor((y + 0.5) * picture.height / height) * picture.width;
            for (let x = 0; x < width; ++x)
                pixels[y * width + x] = picture.cells[row + Math.floor((x + 0.5) * picture.width / width)] ? 0xff000000 : 0xffffffff;
        }
        canvas.getContext("2d").putImageData(bitmap, 0, 0);
        return canvas;
    };
    // The strip, shown for a set of more than one picture as the window shows it.
    const drawStrip = () => {
        const several = set.pictures.length > 1;
        sets.strip.hidden = !several;
        sets.remove.hidden = !several;
        sets.mode.value = set.mode;
        sets.tile.value = set.tile;
        sets.add.checked = set.adding;
        sets.strip.replaceChildren();
        const current = set.pictures[set.current];
        sets.note.textContent = several ? `${set.pictures.length} pictures; the grid shows ${set.current}, ${current.name}.` : "";
        if (!several) return;
        set.pictures.forEach((entry, i) => {
            const button = document.createElement("button");
            button.type = "button";
            button.setAttribute("aria-pressed", String(i === set.current));
            const caption = document.createElement("span");
            caption.textContent = entry.delay === null || entry.delay === undefined ? `${i} ${entry.name}` : `${i} ${entry.name}, ${entry.delay} ms`;
            button.append(thumbnail(entry, i), caption);
            button.title = caption.textContent;
            button.addEventListener("click", () => choosePicture(i));
            sets.strip.append(button);
        });
    };
    // The current thumbnail after a change of the grid's picture.
    const drawThumbnail = () => {
        const button = sets.strip.children[set.current];
        if (!button || sets.strip.hidden) return;
        button.replaceChild(thumbnail(null, set.current), button.firstChild);
    };
    const choosePicture = (index) => {
        if (index === set.current || index < 0 || index >= set.pictures.length) return;
        stash();
        unstash(index);
        say("");
        drawStrip();
        refresh();
    };
    // The declaration names each picture while the set holds several, until the person writes another.
    const setPrefixFor = (several) => {
        const [one, many] = pixelMode() ? [pixelRules.prefix, pixelRules.setPrefix] : [rules.prefix, rules.setPrefix];
        if (several && state.prefix === one) state.prefix = many;
        else if (!several && state.prefix === many) state.prefix = one;
    };
    sets.remove.addEventListener("click", () => {
        if (set.pictures.length < 2) return;
        const removed = set.current;
        set.pictures.splice(removed, 1);
        undo.length = redo.length = 0;
        set.current = -1;
        unstash(Math.min(removed, set.pictures.length - 1));
        setPrefixFor(set.pictures.length > 1);
        say("");
        drawStrip();
        refresh();
    });
    sets.mode.addEventListener("change", () => { set.mode = sets.mode.value; say(""); regenerate(); });
    sets.add.addEventListener("change", () => { set.adding = sets.add.checked; saveSoon(); });
    sets.tile.addEventListener("change", () => {
        const tile = core.tileSize(sets.tile.value.trim());
        if (tile && tile.error) {
            say(tile.error);
            sets.tile.value = set.tile;
            return;
        }
        set.tile = sets.tile.value.trim();
        say("");
        regenerate();
    });

    // Images to pictures, as convertImage() makes the grid's: turned and placed around the picture,
    // then the tone and fit of the controls.
    const imagePicture = (source) => {
        const image = aroundImage(source);
        if (image.error) return image;
        return core.image(image.rgba, image.width, image.height, image.premultiplied,
                          controls.fit.checked && !image.arranged, state.box.width, state.box.height,
                          Number(state.threshold), controls.dither.value, controls.invert.checked);
    };
    // An image's colours at its picture's size, which a pixel format reduces, as convertImage() keeps them.
    const imageColoursOf = (source, picture) => {
        const image = aroundImage(source);
        if (image.error) return null;
        const rgba = core.colours(image.straight || image.rgba, image.width, image.height,
                                  controls.fit.checked && !image.arranged, state.box.width, state.box.height);
        return rgba ? { width: picture.width, height: picture.height, cells: picture.cells.slice(), rgba } : null;
    };
    // The other pictures that came from images follow a change of the tone or the fit, as the
    // command line converts every input with the same options; each change is a step of its undo.
    const convertOthers = () => {
        set.pictures.forEach((entry, i) => {
            if (i === set.current || !entry.image) return;
            const picture = imagePicture(entry.image);
            if (picture.error) return;
            (entry.undo = entry.undo || []).push({ width: entry.width, height: entry.height, cells: null,
                                                    packed: core.packed(entry.width, entry.height, entry.cells) });
            Object.assign(entry, { width: picture.width, height: picture.height, cells: picture.cells,
                                   colours: imageColoursOf(entry.image, picture), kept: null });
        });
        drawStrip();
        regenerate();
    };
    for (const control of [controls.fit, controls.dither, controls.invert, controls.threshold]) {
        control.addEventListener("change", () => {
            if (set.pictures.length > 1 && (control !== controls.threshold || state.threshold === controls.threshold.value))
                convertOthers();
        });
    }

    // The frames of an animation, composed as shown, by the browser's ImageDecoder; the delays
    // are the core's reading of the file (a GIF's), as the command line's.
    const animationType = (bytes) => core.isGif(bytes.subarray(0, 16)) ? "image/gif"
                                   : core.isAnimatedWebp(bytes.subarray(0, 32)) ? "image/webp" : "";
    const firstFrameOnly = (file) => `${file.name}: this browser cannot read an animation's frames (it has no ImageDecoder, which Chromium and Edge have): only its first frame is read.`;
    const decodeFrames = async (file, bytes, type, ticket) => {
        const gif = type === "image/gif" ? core.gifFrames(bytes) : null;
        if (gif && gif.error) return { error: gif.error };
        if (gif && gif.delays.length < 2) return null;
        if (typeof ImageDecoder === "undefined")
            return { firstOnly: firstFrameOnly(file) };
        let decoder;
        try {
            decoder = new ImageDecoder({ data: bytes, type, premultiplyAlpha: "none", colorSpaceConversion: "none" });
            await decoder.tracks.ready;
            await decoder.completed;
            const count = decoder.tracks.selectedTrack.frameCount;
            if (gif && count !== gif.delays.length)
                return { error: `the browser reads ${count} of the ${gif.delays.length} frames the file holds` };
            const frames = [];
            const canvas = document.createElement("canvas");
            const context = canvas.getContext("2d", { willReadFrequently: true });
            for (let i = 0; i < count; ++i) {
                const { image } = await decoder.decode({ frameIndex: i, completeFramesOnly: true });
                if (ticket !== choice) {
                    image.close();
                    return null;
                }
                const width = image.displayWidth;
                const height = image.displayHeight;
                if (i === 0) {
                    const fault = core.setFault(width, height, count) || core.imageFault(width, height, controls.fit.checked, state.box.width, state.box.height);
                    if (fault) {
                        image.close();
                        return { error: fault };
                    }
                    canvas.width = width;
                    canvas.height = height;
                }
                context.clearRect(0, 0, width, height);
                context.drawImage(image, 0, 0);
                const delay = gif ? gif.delays[i] : image.duration === null ? null : Math.round(image.duration / 1000);
                image.close();
                frames.push({ rgba: context.getImageData(0, 0, width, height).data, premultiplied: false, width, height, delay });
            }
            return { frames };
        } catch (error) {
            return { error: `the browser cannot read the animation's frames (${error.message || error})` };
        } finally {
            if (decoder) decoder.close();
        }
    };
    // Several files, or an animation: the set becomes their pictures, in the order chosen, or
    // they follow the set's pictures when adding.
    const readSet = async (files, adding) => {
        const ticket = ++choice;
        const pictures = [];
        const taken = adding ? set.pictures.map((entry) => entry.name) : [];
        const before = adding ? setPictures().reduce((sum, entry) => sum + entry.width * entry.height, 0) : 0;
        const notes = [];
        let animated = false;
        for (const file of files) {
            let bytes;
            try {
                bytes = new Uint8Array(await file.arrayBuffer());
            } catch (error) {
                if (ticket === choice) say(`${file.name}: cannot be read`);
                return;
            }
            if (ticket !== choice) return;
            const source = core.pictureName(file.name, []);
            const type = animationType(bytes);
            let images = null;
            try {
                const frames = type ? await decodeFrames(file, bytes, type, ticket) : null;
                if (ticket !== choice) return;
                if (frames && frames.error) {
                    say(`${file.name}: ${frames.error}`);
                    return;
                }
                if (frames && frames.firstOnly) notes.push(frames.firstOnly);
                if (frames && frames.frames) {
                    animated = true;
                    images = frames.frames.map((frame, i) => ({ ...frame, name: `${source}_${i}` }));
                } else {
                    const image = core.isPng(bytes.subarray(0, 8)) ? decodePng(file, bytes) : await decodeInBrowser(file, bytes, ticket);
                    if (ticket !== choice || !image) return;
                    if (image.error) {
                        say(`${file.name}: ${image.error}`);
                        return;
                    }
                    images = [{ ...image, name: file.name, delay: null }];
                }
            } catch (error) {
                say(`${file.name}: not enough memory to read the image`);
                return;
            }
            for (const image of images) {
                const picture = imagePicture(image);
                if (picture.error) {
                    say(`${file.name}: ${picture.error}`);
                    return;
                }
                const name = core.pictureName(image.name, taken);
                taken.push(name);
                pictures.push({ name, source, delay: image.delay, width: picture.width, height: picture.height,
                                cells: picture.cells, undo: [], redo: [], image, colours: imageColoursOf(image, picture) });
            }
            const fault = core.setCellsFault((adding ? set.pictures.length : 0) + pictures.length,
                                             before + pictures.reduce((sum, entry) => sum + entry.width * entry.height, 0));
            if (fault) {
                say(`${file.name}: ${fault}`);
                return;
            }
        }
        say(notes.join("\n"));
        stash();
        if (adding) {
            const first = set.pictures.length;
            set.pictures.push(...pictures);
            unstash(first);
        } else {
            set.pictures = pictures;
            set.mode = animated ? "set" : "pictures";
            undo.length = redo.length = 0;
            unstash(0);
        }
        setPrefixFor(set.pictures.length > 1);
        drawStrip();
        refresh();
    };
    // One still image replaces the grid's picture, as before; several, or an animation, the set;
    // with "add to the set", every image is added.
    const readImages = async (files) => {
        if (!files.length) return;
        if (set.adding) {
            readSet(files, true);
            return;
        }
        if (files.length === 1) {
            // The last choice wins from here, as readImage() has it.
            const chosen = ++choice;
            let bytes;
            try {
                bytes = new Uint8Array(await files[0].arrayBuffer());
            } catch (error) {
                bytes = new Uint8Array(0);
            }
            if (chosen !== choice) return;
            const type = animationType(bytes);
            const gif = type === "image/gif" ? core.gifFrames(bytes) : null;
            const still = !type || (gif && !gif.error && gif.delays.length < 2);
            const firstOnly = !still && !(gif && gif.error) && typeof ImageDecoder === "undefined";
            if (still || firstOnly) {
                const ticket = choice + 1;
                const before = lastImage;
                await readImage(files[0]);
                if (ticket !== choice || lastImage === before) return;
                // The grid's picture is the image's now, named after it.
                const others = set.pictures.filter((entry, i) => i !== set.current).map((entry) => entry.name);
                Object.assign(set.pictures[set.current], { name: core.pictureName(files[0].name, others),
                                                           source: core.pictureName(files[0].name, []), delay: null });
                drawStrip();
                regenerate();
                if (firstOnly) say(firstFrameOnly(files[0]));
                return;
            }
        }
        readSet(files);
    };
    // The set in local storage: each picture as the grid's is kept, the current one's cells in the state's.
    const savedSet = () => ({
        current: set.current, mode: set.mode, tile: set.tile, adding: set.adding,
        pictures: set.pictures.map((entry, i) => ({
            name: entry.name, source: entry.source, delay: entry.delay, width: i === set.current ? state.width : entry.width,
            height: i === set.current ? state.height : entry.height,
            cells: i === set.current ? null : (entry.kept = entry.kept || core.keptCells(entry.width, entry.height, entry.cells)) })),
    });
    const loadSet = (stored) => {
        const kept = stored && stored.set;
        if (!kept || typeof kept !== "object" || !Array.isArray(kept.pictures)) return;
        if (kept.mode === "pictures" || kept.mode === "set") set.mode = kept.mode;
        set.adding = kept.adding === true;
        if (typeof kept.tile === "string" && !(core.tileSize(kept.tile) || {}).error) set.tile = kept.tile;
        const pictures = [];
        let current = -1;
        kept.pictures.forEach((entry, i) => {
            if (!entry || typeof entry.name !== "string" || typeof entry.source !== "string") return;
            const delay = Number.isInteger(entry.delay) ? entry.delay : null;
            if (i === kept.current) {
                current = pictures.length;
                pictures.push({ name: entry.name, source: entry.source, delay });
                return;
            }
            if (!Number.isInteger(entry.width) || !Number.isInteger(entry.height) || typeof entry.cells !== "string") return;
            const cells = core.keptPicture(entry.width, entry.height, entry.cells);
            if (cells) pictures.push({ name: entry.name, source: entry.source, delay, width: entry.width, height: entry.height, cells, kept: entry.cells });
        });
        if (current < 0) return;
        set.pictures = pictures;
        set.current = current;
    };
    const keptSize = () => ({ width: state.width, height: state.height, pictures: set.pictures.length });
    const storageFault = (held) => held && (held.pictures > 1 || set.pictures.length > 1)
        ? `This browser's storage cannot hold the set of ${set.pictures.length} pictures: the next visit opens the last set it held, ${held.pictures} ${held.pictures === 1 ? "picture" : "pictures"}, the current one ${held.width} x ${held.height}.`
        : null;


    load();
    drawStrip();
    aroundShow();
    controls.dither.value = controls.dither.value || rules.dithers[0];
    refresh();
    generate();
    performance.mark("first-grid");
    document.documentElement.dataset.ready = "true";
    window.tessarinCore = core;
})();
