// The page's script: draws the grid, handles input and moves bytes between the controls and the
// core (TessarinCore, the C++ core compiled to WebAssembly). Every rule - limits, layouts, bit
// order, luminance, text format - is the core's; nothing here computes one.
"use strict";

(async () => {
    const core = await TessarinCore();
    const rules = core.rules();
    const storageKey = "tessarin";
    const $ = (id) => document.getElementById(id);
    const controls = {
        width: $("width"), height: $("height"), layout: $("layout"), radix: $("radix"),
        declaration: $("declaration"), array: $("array"), copy: $("copy"), image: $("image"),
        fit: $("fit"), threshold: $("threshold"), dither: $("dither"), invert: $("invert"),
        paste: $("paste"), read: $("read"), white: $("white"), grid: $("grid"),
        gridbox: $("gridbox"), message: $("message"), commands: $("commands"),
    };

    // The one object the page keeps in local storage, with the picture as width, height and
    // one byte per cell.
    const state = {
        width: rules.width, height: rules.height, layout: rules.layouts[0].name,
        radix: rules.radixes[0], prefix: rules.prefix,
        cells: new Uint8Array(rules.width * rules.height),
    };
    const undo = [];
    const redo = [];
    let lastImage = null; // {name, rgba, width, height} of the image read last

    // Counts what the page has shown, so that a driver can wait for the next change.
    const shown = () => {
        const root = document.documentElement;
        root.dataset.updates = String(Number(root.dataset.updates || 0) + 1);
    };
    const say = (text) => { controls.message.textContent = text || ""; shown(); };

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
    for (const box of [controls.width, controls.height]) {
        box.min = rules.minSide;
        box.max = rules.maxSide;
    }
    controls.threshold.min = rules.minThreshold;
    controls.threshold.max = rules.maxThreshold;
    controls.threshold.value = rules.threshold;

    // The picture's part of the state, for undo.
    const snapshot = () => ({ width: state.width, height: state.height, cells: state.cells.slice() });
    const same = (a, b) => a.width === b.width && a.height === b.height &&
        a.cells.length === b.cells.length && a.cells.every((v, i) => v === b.cells[i]);
    const restore = (picture) => {
        state.width = picture.width;
        state.height = picture.height;
        state.cells = picture.cells.slice();
    };
    // Every change of the picture ends here: the step kept for undo, the grid drawn, the text
    // regenerated once, the state saved.
    const changed = (before) => {
        if (before && !same(before, state)) {
            undo.push(before);
            if (undo.length > rules.undoSteps) undo.shift();
            redo.length = 0;
        }
        refresh();
    };
    const setPicture = (picture) => {
        const before = snapshot();
        restore(picture);
        changed(before);
    };

    // Drawing: one pixel per cell in a bitmap, shown enlarged without smoothing, with a grid.
    const cellSize = () => Math.max(2, Math.min(16, Math.floor(768 / Math.max(state.width, state.height))));
    const draw = () => {
        const size = cellSize();
        const canvas = controls.grid;
        canvas.width = state.width * size;
        canvas.height = state.height * size;
        const bitmap = new ImageData(state.width, state.height);
        const pixels = new Uint32Array(bitmap.data.buffer);
        for (let i = 0; i < state.cells.length; ++i) pixels[i] = state.cells[i] ? 0xff000000 : 0xffffffff;
        const source = document.createElement("canvas");
        source.width = state.width;
        source.height = state.height;
        source.getContext("2d").putImageData(bitmap, 0, 0);
        const context = canvas.getContext("2d");
        context.imageSmoothingEnabled = false;
        context.drawImage(source, 0, 0, canvas.width, canvas.height);
        if (size >= 6) {
            context.strokeStyle = "rgba(128, 128, 128, 0.45)";
            context.lineWidth = 1;
            context.beginPath();
            for (let x = 0; x <= state.width; ++x) { context.moveTo(x * size + 0.5, 0); context.lineTo(x * size + 0.5, canvas.height); }
            for (let y = 0; y <= state.height; ++y) { context.moveTo(0, y * size + 0.5); context.lineTo(canvas.width, y * size + 0.5); }
            context.stroke();
        }
    };
    const drawCell = (x, y) => {
        const size = cellSize();
        const context = controls.grid.getContext("2d");
        context.fillStyle = state.cells[y * state.width + x] ? "#000" : "#fff";
        const inset = size >= 6 ? 1 : 0;
        context.fillRect(x * size + inset, y * size + inset, size - inset, size - inset);
    };

    const generate = () => {
        controls.array.value = core.text(state.width, state.height, state.cells, state.layout,
                                         state.radix, state.prefix, false);
    };

    const save = () => {
        const picture = core.text(state.width, state.height, state.cells, "rows", "hex", "p", false);
        const kept = { width: state.width, height: state.height, layout: state.layout,
                       radix: state.radix, prefix: state.prefix, picture };
        try {
            localStorage.setItem(storageKey, JSON.stringify(kept));
        } catch (error) {
            say(`The picture is too large to keep in this browser's storage for the next visit.`);
        }
    };
    const load = () => {
        let kept;
        try {
            kept = JSON.parse(localStorage.getItem(storageKey) || "null");
        } catch (error) {
            return;
        }
        if (!kept || typeof kept !== "object") return;
        if (rules.layouts.some((l) => l.name === kept.layout)) state.layout = kept.layout;
        if (rules.radixes.includes(kept.radix)) state.radix = kept.radix;
        if (typeof kept.prefix === "string") state.prefix = kept.prefix;
        if (typeof kept.picture === "string" && typeof kept.width === "number" &&
            !core.sideFault("width", kept.width)) {
            const picture = core.read(kept.picture, "rows", kept.width);
            if (!picture.error && !core.sideFault("height", picture.height)) restore(picture);
        }
    };

    const showControls = () => {
        controls.width.value = state.width;
        controls.height.value = state.height;
        controls.layout.value = state.layout;
        controls.radix.value = state.radix;
        controls.declaration.value = state.prefix;
    };
    let pending = 0;
    const refresh = () => {
        showControls();
        draw();
        generate();
        save();
        shown();
    };
    // While a stroke paints, the text follows once a frame.
    const refreshSoon = () => {
        if (pending) return;
        pending = requestAnimationFrame(() => { pending = 0; generate(); });
    };

    // Painting: a left press and drag paints black, a right one white; touch and pen paint black,
    // or white with "paint white". A stroke is one undo step.
    let stroke = null;
    const cellAt = (event) => {
        const box = controls.grid.getBoundingClientRect();
        const size = cellSize();
        return { x: Math.floor((event.clientX - box.left) / size), y: Math.floor((event.clientY - box.top) / size) };
    };
    const paintAt = (cell, colour) => {
        if (cell.x < 0 || cell.y < 0 || cell.x >= state.width || cell.y >= state.height) return;
        const i = cell.y * state.width + cell.x;
        if (state.cells[i] === colour) return;
        state.cells[i] = colour;
        drawCell(cell.x, cell.y);
        refreshSoon();
    };
    // Every cell on the way from the last position, so a quick drag leaves no gaps.
    const paintLine = (from, to, colour) => {
        const steps = Math.max(Math.abs(to.x - from.x), Math.abs(to.y - from.y), 1);
        for (let s = 1; s <= steps; ++s)
            paintAt({ x: Math.round(from.x + (to.x - from.x) * s / steps), y: Math.round(from.y + (to.y - from.y) * s / steps) }, colour);
    };
    controls.grid.addEventListener("contextmenu", (event) => event.preventDefault());
    controls.grid.addEventListener("pointerdown", (event) => {
        if (stroke || (event.pointerType === "mouse" && event.button !== 0 && event.button !== 2)) return;
        const white = event.pointerType === "mouse" ? event.button === 2 : controls.white.checked;
        stroke = { id: event.pointerId, colour: white ? 0 : 1, before: snapshot(), last: cellAt(event) };
        controls.grid.setPointerCapture(event.pointerId);
        paintAt(stroke.last, stroke.colour);
        event.preventDefault();
    });
    controls.grid.addEventListener("pointermove", (event) => {
        if (!stroke || event.pointerId !== stroke.id) return;
        const cell = cellAt(event);
        paintLine(stroke.last, cell, stroke.colour);
        stroke.last = cell;
    });
    const endStroke = (event) => {
        if (!stroke || event.pointerId !== stroke.id) return;
        const before = stroke.before;
        stroke = null;
        if (pending) { cancelAnimationFrame(pending); pending = 0; }
        changed(before);
    };
    controls.grid.addEventListener("pointerup", endStroke);
    controls.grid.addEventListener("pointercancel", endStroke);

    // Sizes: a value outside the page's limits is refused with the core's message.
    for (const [name, box] of [["width", controls.width], ["height", controls.height]]) {
        box.addEventListener("change", () => {
            const value = box.value === "" ? NaN : Number(box.value);
            const fault = core.sideFault(name, value);
            if (fault) {
                say(fault);
                showControls();
                return;
            }
            say("");
            const width = name === "width" ? value : state.width;
            const height = name === "height" ? value : state.height;
            if (width === state.width && height === state.height) return;
            setPicture({ width, height, cells: core.resized(state.width, state.height, state.cells, width, height) });
        });
    }
    controls.layout.addEventListener("change", () => { state.layout = controls.layout.value; refresh(); });
    controls.radix.addEventListener("change", () => { state.radix = controls.radix.value; refresh(); });
    controls.declaration.addEventListener("input", () => { state.prefix = controls.declaration.value; generate(); save(); });

    // Commands, as buttons and by the window's keys.
    const run = (name) => {
        if (name === "Undo" || name === "Redo") {
            const [from, to] = name === "Undo" ? [undo, redo] : [redo, undo];
            if (!from.length) return;
            to.push(snapshot());
            restore(from.pop());
            refresh();
            return;
        }
        setPicture({ width: state.width, height: state.height, cells: core.command(name, state.width, state.height, state.cells) });
    };
    const keyed = new Map();
    for (const command of rules.commands) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = command.label;
        button.title = command.keys.join(" or ");
        button.setAttribute("aria-keyshortcuts", command.keys.join(" ").replace(/Del\b/, "Delete").replace(/\b(Left|Right|Up|Down)\b/g, "Arrow$1"));
        button.addEventListener("click", () => run(command.name));
        controls.commands.insertBefore(button, controls.commands.lastElementChild);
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
        // Text boxes keep their own undo and caret keys.
        const target = event.target;
        const typing = target instanceof HTMLTextAreaElement ||
            (target instanceof HTMLInputElement && target.type === "text");
        if (typing) return;
        event.preventDefault();
        run(name);
    });

    controls.copy.addEventListener("click", async () => {
        try {
            await navigator.clipboard.writeText(controls.array.value);
            say("");
        } catch (error) {
            controls.array.select();
            if (!document.execCommand("copy")) say("The browser did not allow copying; select the text and copy it.");
        }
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

    // Images: decoded by the browser into straight RGBA pixels, made a picture by the core.
    const convertImage = () => {
        const image = lastImage;
        const picture = core.image(image.rgba, image.width, image.height, controls.fit.checked,
                                   state.width, state.height, Number(controls.threshold.value),
                                   controls.dither.value, controls.invert.checked);
        if (picture.error) {
            say(`${image.name}: ${picture.error}`);
            return;
        }
        say("");
        setPicture(picture);
    };
    const readImage = async (file) => {
        let bitmap;
        try {
            bitmap = await createImageBitmap(file, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
        } catch (error) {
            say(`${file.name}: not an image this browser reads`);
            return;
        }
        const fault = core.imageFault(bitmap.width, bitmap.height, controls.fit.checked, state.width, state.height);
        if (fault) {
            bitmap.close();
            say(`${file.name}: ${fault}`);
            return;
        }
        const canvas = document.createElement("canvas");
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const context = canvas.getContext("2d", { willReadFrequently: true });
        context.drawImage(bitmap, 0, 0);
        const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        lastImage = { name: file.name, rgba, width: bitmap.width, height: bitmap.height };
        bitmap.close();
        convertImage();
    };
    controls.image.addEventListener("change", () => {
        if (controls.image.files.length) readImage(controls.image.files[0]);
    });
    for (const control of [controls.fit, controls.threshold, controls.dither, controls.invert]) {
        control.addEventListener("change", () => {
            if (control === controls.threshold) {
                const value = Number(controls.threshold.value);
                if (controls.threshold.value === "" || !(value >= rules.minThreshold && value <= rules.maxThreshold)) {
                    say(`threshold takes a whole number from ${rules.minThreshold} to ${rules.maxThreshold}`);
                    return;
                }
            }
            if (lastImage) convertImage();
            else shown();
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
    refresh();
    performance.mark("first-grid");
    document.documentElement.dataset.ready = "true";
    window.tessarinCore = core;
})();
