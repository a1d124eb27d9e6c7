// Part of the page's script, inside the one closure that page.js opens: assemble.cmake puts
// page.js, page-around.js, page-editing.js, page-images.js and page-sets.js one after the other
// into the page, in that order.
// Sets of pictures, their strip and their storage; then the page starts.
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
    const setColours = () => setPictures().map((entry, i) => {
        const kept = i === set.current ? imageColours : entry.colours;
        return kept && kept.width === entry.width && kept.height === entry.height && sameCells(kept.cells, entry.cells)
            ? kept.rgba : null;
    });
    const pixelSetText = () => setResult(core.pixelSetOutput(setPictures(), setColours(),
                                                             { ...pixelOptions(), mode: set.mode, tile: core.tileSize(set.tile) }));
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
