#include "ui/main.h"

#include "exchange/codepage.h"
#include "exchange/source.h"
#include "picture/arraytext.h"
#include "picture/cells.h"
#include "picture/layout.h"
#include "picture/picture.h"
#include "picture/settext.h"
#include "toolkit/application.h"
#include "toolkit/groupbox.h"
#include "toolkit/imagecontrol.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/radiogroup.h"
#include "toolkit/shell.h"
#include "toolkit/spinedit.h"
#include "ui/documentfile.h"
#include "ui/editorrules.h"
#include "ui/pictureactions.h"
#include "ui/setdocument.h"

#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

Tmainform* mainform = nullptr;

namespace {

using editor::MaxWidth;
using editor::MinHeight;
using editor::MinWidth;
using picture::PageRows;
using toolkit::bind;

// The height's range check lets 97 to 100 through on purpose: the page step that follows rounds
// them down to MaxHeight, so typing 100 gives 96 rather than the minimum.
constexpr int MaxHeightBeforePageStep = 100;
// Ties the limits together at compile time: if PageRows or MaxHeight changes so that the largest
// height let through no longer rounds down to MaxHeight, the build stops here.
static_assert(MaxHeightBeforePageStep - MaxHeightBeforePageStep % PageRows == editor::MaxHeight);
// A key in the width box resets a width out of range to this, as a key in the height box
// resets the height, and not to the MinWidth that widthChange writes.
constexpr int WidthAfterKey = 8;

constexpr QColor MedGray(160, 160, 164);

// The size is given in pixels, not points, so that the text keeps in step with the fixed pixel
// geometry of the controls whatever the screen's resolution.
QFont layoutFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

// One of the window's own images, read in the format it is known to be in: left to tell the format
// itself, Qt would load every image plugin, and the libraries behind them, to ask each.
QImage ownImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

Tmainform::Tmainform(toolkit::Application* owner) : Form(owner) {
    setCaption(QStringLiteral("Tessarin"));
    setFont(layoutFont());
    // The layout's outer 750 x 400 was drawn around this client area.
    setAssumedFrame(8, 27);
    setClientSize(742, 373);
    setMinimumOuterSize(750, 400);
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(QPixmap::fromImage(
            ownImage(QStringLiteral(":/tessarin/icon-%1.png").arg(size), "png")));
    window()->setWindowIcon(icon);

    createControls();
    QList<QWidget*> choices;
    for (int i = 0; i < res->count(); ++i)
        choices.append(res->button(i));
    m_actions = std::make_unique<PictureActions>(
        PictureActions::Controls{this,
                                 window(),
                                 pict,
                                 m_canvas,
                                 out,
                                 function,
                                 {width->lineEdit(), height->lineEdit()},
                                 choices},
        [this] { return currentPicture(); },
        [this](const picture::Picture& picture) { setPicture(picture); });
    bindEvents();
    resizePict();
    generateArray();
}

// Defaulted here and not in the header, where PictureActions is only declared: unique_ptr needs
// the complete type to delete it.
Tmainform::~Tmainform() = default;

void Tmainform::createControls() {
    QWidget* client = window();

    // Creation order is stacking order: pict, then Image1 and copy above it.
    pict = new toolkit::ImageControl(client);
    pict->setGeometry(151, 201, 194, 140);
    // The control takes the canvas's size, one canvas pixel per logical pixel.
    pict->setAutoSize(true);

    Image1 = new toolkit::ImageControl(client);
    Image1->setAutoSize(true);
    Image1->move(549, 257);
    Image1->setImage(ownImage(QStringLiteral(":/tessarin/diagram.xpm"), "xpm"));

    copy = new toolkit::Label(QStringLiteral("by Brennick"), client);
    QPalette copyPalette = copy->palette();
    copyPalette.setColor(QPalette::WindowText, MedGray);
    copy->setPalette(copyPalette);
    copy->setFont(layoutFont());
    copy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The layout's 61 x 13 fits the caption in Tahoma; a wider fallback font widens the label.
    const QSize caption = copy->sizeHint();
    copy->setGeometry(673, 352, std::max(61, caption.width()), std::max(13, caption.height()));
    copy->hide();

    GroupBox1 = new toolkit::GroupBox(QStringLiteral("размеры"), client);
    GroupBox1->setGeometry(8, 194, 137, 73);
    GroupBox1->setFocusPolicy(Qt::NoFocus);

    Label1 = new QLabel(QStringLiteral("ширина"), GroupBox1);
    Label1->setGeometry(11, 16, 38, 13);
    Label2 = new QLabel(QStringLiteral("высота"), GroupBox1);
    Label2->setGeometry(12, 41, 37, 13);

    width = new toolkit::SpinEdit(GroupBox1);
    width->setGeometry(55, 13, 37, 22);
    width->setIncrement(1);
    width->setValue(24);

    height = new toolkit::SpinEdit(GroupBox1);
    height->setGeometry(55, 41, 37, 22);
    height->setIncrement(8);
    height->setValue(16);

    out = new toolkit::Memo(QStringLiteral("out"), client);
    out->setGeometry(8, 8, 726, 180);
    out->setTabChangesFocus(true);
    QFont outFont = out->font();
    outFont.setStyleStrategy(QFont::PreferNoShaping);
    out->setFont(outFont);

    function = new QLineEdit(QStringLiteral("const char out"), client);
    function->setGeometry(8, 273, 137, 21);
    function->setMaxLength(std::numeric_limits<int>::max());

    res = new toolkit::RadioGroup(QStringLiteral("результат"), client);
    res->setGeometry(8, 300, 137, 69);
    QStringList radixes;
    for (const picture::Radix radix : picture::Radixes)
        radixes << QString::fromLatin1(picture::radixName(radix));
    res->setItems(radixes);
    res->setItemIndex(0);

    setAnchors(out, toolkit::AnchorLeft | toolkit::AnchorTop | toolkit::AnchorRight);
    setAnchors(Image1, toolkit::AnchorRight | toolkit::AnchorBottom);
    setAnchors(copy, toolkit::AnchorRight | toolkit::AnchorBottom);

    // Tab visits out, function and res; the spin boxes take the focus by mouse only.
    QWidget::setTabOrder(out, function);
    QWidget::setTabOrder(function, res);
    out->setFocus();
}

// One connection per event. Where the additions follow an event, they come first: a stroke's
// undo step starts from the picture as it was before the handler paints.
void Tmainform::bindEvents() {
    bind(height, &toolkit::SpinEdit::changed, this,
         [this] { m_actions->change([this] { heightChange(); }); });
    bind(width, &toolkit::SpinEdit::changed, this,
         [this] { m_actions->change([this] { widthChange(); }); });
    bind(height, &toolkit::SpinEdit::keyDown, this,
         [this](int, Qt::KeyboardModifiers) { heightKeyDown(); });
    bind(width, &toolkit::SpinEdit::keyDown, this,
         [this](int, Qt::KeyboardModifiers) { widthKeyDown(); });
    bind(pict, &toolkit::ImageControl::mouseDown, this,
         [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
             m_actions->strokePressed(button);
             pictMouseDown(button, x, y);
         });
    bind(pict, &toolkit::ImageControl::mouseMove, this,
         [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
             m_actions->strokeMoved(buttons);
             pictMouseMove(buttons, x, y);
         });
    bind(pict, &toolkit::ImageControl::mouseUp, this,
         [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
             m_actions->strokeReleased(button);
             pictMouseUp(button);
         });
    bind(pict, &toolkit::ImageControl::releasedOutside, this,
         [this](Qt::MouseButton button) { m_actions->strokeReleasedOutside(button); });
    bind(res, &toolkit::RadioGroup::clicked, this,
         [this] { m_actions->replaceTyping([this] { resClick(); }); });
    bind(Image1, &toolkit::ImageControl::clicked, this, [this] { Image1Click(); });
    bind(function, &QLineEdit::textChanged, this, [this](const QString&) { functionChange(); });
    bind(copy, &toolkit::Label::clicked, this, [this] { copyClick(); });
    // Another layout rewrites the text, as another radix does; the picture is unchanged.
    bind(&m_actions->layoutChoice(), &LayoutChoice::changed, this,
         [this] { m_actions->replaceTyping([this] { generateArray(); }); });
    bind(&m_actions->fontFormatChoice(), &FontFormatChoice::changed, this,
         [this] { m_actions->replaceTyping([this] { generateArray(); }); });
}

// The value is read anew for each check because a write runs this handler again inside the call.
// Typing 100 passes the range check and is rounded to 96; the nested call resizes and regenerates
// for 96, then the outer call does both again with the same result.
void Tmainform::heightChange() {
    if (const int value = height->value(); value < MinHeight || value > MaxHeightBeforePageStep)
        height->setValue(MinHeight);
    if (const int value = height->value(); value % PageRows != 0)
        height->setValue(value - value % PageRows);
    resizePict();
    generateArray();
}

// Only the range is checked: whole pages are a matter of rows, so a width needs no rounding.
void Tmainform::widthChange() {
    if (const int value = width->value(); value < MinWidth || value > MaxWidth)
        width->setValue(MinWidth);
    resizePict();
    generateArray();
}

// Repairs the range alone; rounding to whole pages is left to heightChange().
void Tmainform::heightKeyDown() {
    if (const int value = height->value(); value < MinHeight || value > MaxHeightBeforePageStep)
        height->setValue(MinHeight);
}

void Tmainform::widthKeyDown() {
    if (const int value = width->value(); value < MinWidth || value > MaxWidth)
        width->setValue(WidthAfterKey);
}

void Tmainform::pictMouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton)
        paintCell(x, y, picture::Black);
    else if (button == Qt::RightButton)
        paintCell(x, y, picture::White);
}

// With both buttons held, the left one wins and the cell turns black.
void Tmainform::pictMouseMove(Qt::MouseButtons buttons, int x, int y) {
    if (buttons & Qt::LeftButton)
        paintCell(x, y, picture::Black);
    else if (buttons & Qt::RightButton)
        paintCell(x, y, picture::White);
}

// Other buttons paint nothing, so their release leaves the text, and any typing in it, alone.
void Tmainform::pictMouseUp(Qt::MouseButton button) {
    if (button == Qt::LeftButton || button == Qt::RightButton)
        generateArray();
}

void Tmainform::resClick() {
    generateArray();
}

void Tmainform::functionChange() {
    generateArray();
}

// Swaps the diagram for the credit label that createControls() left hidden; no handler here swaps
// them back.
void Tmainform::Image1Click() {
    Image1->hide();
    copy->show();
}

void Tmainform::copyClick() {
    toolkit::shellOpen(QString::fromLatin1(MakerPage));
}

void Tmainform::resizePict() {
    const int columns = width->value();
    const int rows = height->value();

    // The control shows the raster's own buffer, which a resize replaces: point it at the
    // current one whether or not the resize went through.
    const auto showCanvas = [this] {
        // This QImage neither copies nor owns the pixels, so it is valid only while the raster
        // keeps this buffer. Format_RGB32 takes four bytes a pixel and the rows have no padding: a
        // canvas 100 pixels wide has a stride of 400 bytes. A raster without a buffer shows as a
        // null image.
        const auto* bits = reinterpret_cast<const uchar*>(m_canvas.bits());
        pict->setImage(bits ? QImage(bits, m_canvas.width(), m_canvas.height(),
                                     qsizetype(m_canvas.width()) * 4, QImage::Format_RGB32)
                            : QImage());
        pict->update();
    };
    try {
        picture::resizeCells(m_canvas, columns, rows);
    } catch (...) {
        showCanvas();
        throw;
    }
    showCanvas();
}

void Tmainform::paintCell(std::int32_t x, std::int32_t y, picture::Rgb colour) {
    // The right and bottom edges lie one past the last pixel drawn, so left 10 and right 18 make a
    // width of 8. An empty rectangle means nothing to repaint.
    const picture::Rect drawn = picture::paintCell(m_canvas, x, y, colour);
    if (!drawn.isEmpty())
        pict->imageChanged(
            QRect(drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top));
}

bool Tmainform::isCellSet(int column, int row) const {
    return picture::isCellSet(m_canvas, column, row);
}

void Tmainform::generateArray() {
    if (m_regenerationHeld)
        return;
    try {
        // The document knows the form out shows it in, which its saves take.
        const font::TextForm form = textForm();
        m_actions->set().setTextForm(form);
        const font::Document document = m_actions->set().document();
        const std::string text = shownText(document, form);
        // A font's header is UTF-8, the characters in its comments whatever the code page.
        out->setText(document.font ? QString::fromStdString(text) : exchange::fromAnsi(text));
        pict->setGuides(m_actions->fontGuides());
    } catch (...) {
        // A text that could not be built is no text: never leave the old one standing.
        out->clear();
        throw;
    }
}

font::TextForm Tmainform::textForm() const {
    // With no item selected the index is -1, a radix that writes no values.
    return {m_actions->layoutChoice().value(), picture::Radix(res->itemIndex()),
            exchange::toAnsi(function->text()), m_actions->fontFormatChoice().value()};
}

picture::Picture Tmainform::currentPicture() const {
    return picture::cellsOf(m_canvas);
}

void Tmainform::setPicture(const picture::Picture& picture) {
    // The checks run in order, so width and height are multiplied only once both are known to be
    // in range.
    if (picture.width < editor::MinWidth || picture.width > editor::MaxWidth ||
        picture.height < editor::MinHeight || picture.height > editor::MaxHeight ||
        picture.height % picture::PageRows != 0 ||
        picture.cells.size() != std::size_t(picture.width) * std::size_t(picture.height))
        throw std::invalid_argument(
            "the picture is " + std::to_string(picture.width) + " x " +
            std::to_string(picture.height) + "; Tessarin edits " +
            std::to_string(editor::MinWidth) + " to " + std::to_string(editor::MaxWidth) + " x " +
            std::to_string(editor::MinHeight) + " to " + std::to_string(editor::MaxHeight) +
            " in steps of " + std::to_string(picture::PageRows));
    {
        // The rollback ends the hold at the closing brace, also when an exception leaves the
        // block; otherwise generateArray() would stay switched off.
        const QScopedValueRollback hold(m_regenerationHeld, true);
        width->setValue(picture.width);
        height->setValue(picture.height);
        // The cells go in after both sizes, because the handlers run by those writes are what
        // bring the raster to the picture's size.
        picture::setCells(m_canvas, picture);
        pict->update();
    }
    // Must stand outside the block above: under the hold it would return at once and leave the old
    // text.
    generateArray();
}
