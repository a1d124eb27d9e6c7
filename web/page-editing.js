// Part of the page's script, inside the one closure that page.js opens: assemble.cmake puts
// page.js, page-around.js, page-editing.js, page-images.js and page-sets.js one after the other
// into the page, in that order.
// The grid from the keyboard and by painting, sizes, the output's pixels, the commands and keys.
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
    // The MicroPython module, as `tessarin convert --language micropython` writes it; for a set
    // of several pictures, one after the other, each named after its picture, as for several inputs.
    controls.downloadPython.addEventListener("click", () => {
        const { width, height, cells } = state;
        const tile = core.tileSize(set.tile);
        const out = (set.mode === "set" || set.tile) && !pixelMode()
            ? core.setOutput(setPictures(), { layout: state.layout, radix: state.radix, prefix: state.prefix,
                                               mode: set.mode, tile, python: true })
            : set.pictures.length > 1 || set.mode === "set" || set.tile
            ? core.pixelSetOutput(setPictures(), setColours(), { ...pixelOptions(), python: true, mode: set.mode, tile })
            : pixelMode() ? core.pixelOutput(width, height, cells, pixelColours(), { ...pixelOptions(), python: true })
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
