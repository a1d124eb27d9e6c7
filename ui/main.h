#pragma once

#include "font/documentbytes.h"
#include "picture/picture.h"
#include "picture/raster.h"
#include "toolkit/form.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class PictureActions;

namespace toolkit {
class Application;
class GroupBox;
class ImageControl;
class Label;
class Memo;
class RadioGroup;
class SpinEdit;
} // namespace toolkit

// The maker's web page, opened from the credit label.
inline constexpr const char* MakerPage = "https://brennick.example.org/";

// The one window: a picture editor whose array text follows every edit.
//
// Every setting lives in its control: width and height in the spin boxes' text, the radix in
// res, the declaration prefix in function. Handlers read the controls again after each write
// instead of keeping a value, since a write into a spin box runs its change handler nested.
// The canvas raster is the only copy of the pixels; pict shows it without a copy.
class Tmainform : public toolkit::Form {
public:
    explicit Tmainform(toolkit::Application* owner);
    ~Tmainform() override;

    toolkit::GroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    toolkit::SpinEdit* width;
    toolkit::SpinEdit* height;
    toolkit::ImageControl* pict;
    toolkit::Memo* out;
    QLineEdit* function;
    toolkit::RadioGroup* res;
    toolkit::ImageControl* Image1;
    toolkit::Label* copy;

    void heightChange();
    void widthChange();
    void pictMouseMove(Qt::MouseButtons buttons, int x, int y);
    void pictMouseDown(Qt::MouseButton button, int x, int y);
    void pictMouseUp(Qt::MouseButton button);
    void resClick();
    void Image1Click();
    void functionChange();
    void heightKeyDown();
    void widthKeyDown();
    void copyClick();

    // Sizes pict and the canvas to width x height cells; does not regenerate.
    void resizePict();
    // Paints the cell under (x, y), canvas pixels, by the truncating rule; repaints what changed.
    void paintCell(std::int32_t x, std::int32_t y, picture::Rgb colour);
    bool isCellSet(int column, int row) const;
    // Rebuilds the whole array text from the controls and the canvas into out.
    void generateArray();
    // How out writes the document: the layout and the font format picked from its menu, the
    // radix in res, the prefix in function in the window's code page.
    font::TextForm textForm() const;

    const picture::Raster& canvas() const { return m_canvas; }

    // The cells of the canvas at its own size.
    picture::Picture currentPicture() const;
    // The one way to replace the picture: width and height written through the spin boxes, so
    // their change handlers run as if the values were typed, then every cell, then one
    // regeneration (the handlers' own regenerations are held back meanwhile). Imports, undo,
    // redo and the picture commands all come here. Throws std::invalid_argument for a size the
    // editor does not take, before anything changes.
    void setPicture(const picture::Picture& picture);

    // The additions: keys, paste, drop, commands, undo and redo.
    PictureActions& actions() const { return *m_actions; }

private:
    void createControls();
    void bindEvents();

    picture::Raster m_canvas;
    std::unique_ptr<PictureActions> m_actions;
    // While set, generateArray() does nothing: setPicture() regenerates once at its end.
    bool m_regenerationHeld = false;
};

extern Tmainform* mainform;
