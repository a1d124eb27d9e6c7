// Part of the page's script, inside the one closure that page.js opens: assemble.cmake puts
// page.js, page-around.js, page-editing.js, page-images.js and page-sets.js one after the other
// into the page, in that order.
// Images read into the grid's picture.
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
