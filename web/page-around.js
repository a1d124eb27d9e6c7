// Part of the page's script, inside the one closure that page.js opens: assemble.cmake puts
// page.js, page-around.js, page-editing.js, page-images.js and page-sets.js one after the other
// into the page, in that order.
// Around the picture (--rotate, --canvas, --scale, --background) and the stored state read back.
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
