// The page's script: draws the grid, handles input and moves bytes between the controls and the
// core (TessarinCore, the C++ core compiled to WebAssembly). Every rule - limits, layouts, bit
// order, luminance, number parsing, text format, image decoding - is the core's; nothing here
// computes one. The script is one closure, written in five files by subject: this one (the core,
// the state, undo, drawing, the text and saving), page-around.js, page-editing.js,
// page-images.js and page-sets.js, which ends it; assemble.cmake puts them into the page in
// that order.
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
    // The grid's picture alone (its preview, its drawing call): {name} in the declaration stands
    // for the picture's name, as in the set's text.
    const pixelOutput = () => {
        const picture = set.pictures[set.current];
        const prefix = picture ? state.prefix.split("{name}").join(picture.name) : state.prefix;
        return core.pixelOutput(state.width, state.height, state.cells, pixelColours(), { ...pixelOptions(), prefix });
    };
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
