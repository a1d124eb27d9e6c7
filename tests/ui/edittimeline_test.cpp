#include "picture/picture.h"
#include "toolkit/memo.h"
#include "ui/edittimeline.h"
#include "ui/picturehistory.h"

#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// The timeline over the three things it orders, built without a window: a picture held in the
// test with its history, a generated text box that each change of the picture rewrites (as the
// window's out), and a one-line box (as function). Each test records what the three show after
// every undo or redo and compares the whole sequence.

namespace {

struct State {
    QString line;
    QString generated;
    QString cells;

    friend bool operator==(const State&, const State&) = default;
};

void PrintTo(const State& state, std::ostream* out) {
    *out << "{line \"" << state.line.toStdString() << "\", generated \""
         << state.generated.toStdString() << "\", cells " << state.cells.toStdString() << "}";
}

// The top row of a picture: '#' for a set cell, '.' for a clear one.
QString cellsOf(const picture::Picture& picture) {
    QString row;
    for (int column = 0; column < picture.width; ++column)
        row += picture.at(column, 0) ? QLatin1Char('#') : QLatin1Char('.');
    return row;
}

// The generated text of a picture in one of three forms, as a radix would give: "out = #...;",
// "out = 0b1000;" or "out = 8;".
QString textOf(const picture::Picture& picture, int form = 0) {
    QString bits = cellsOf(picture);
    bits.replace(QLatin1Char('#'), QLatin1Char('1')).replace(QLatin1Char('.'), QLatin1Char('0'));
    const QString value = form == 0   ? cellsOf(picture)
                          : form == 1 ? QStringLiteral("0b") + bits
                                      : QString::number(bits.toInt(nullptr, 2));
    return QStringLiteral("out = ") + value + QLatin1Char(';');
}

class Timeline : public ::testing::Test {
public:
    Timeline()
        : shown(4, 8), generated(textOf(shown)), line(QStringLiteral("out")),
          history([this] { return shown; },
                  [this](const picture::Picture& picture) {
                      shown = picture;
                      regenerate();
                  }),
          timeline(history, &generated, &line) {}

    void regenerate() { generated.setText(textOf(shown, form)); }
    // A new form of the generated text, which is no step of the picture, as the window makes it.
    void rewrite(int newForm) {
        timeline.replaceTyping([&] {
            form = newForm;
            regenerate();
        });
    }

    // A step of the picture: cell (column, 0) turned over, and the text regenerated.
    void flip(int column) {
        history.change([&] {
            shown.set(column, 0, !shown.at(column, 0));
            regenerate();
        });
    }

    // Typing at the one-line box's caret.
    void typeInLine(const QString& text) { QTest::keyClicks(&line, text); }
    // Typing at the start or the end of the generated text.
    void typeInGenerated(const QString& text, QTextCursor::MoveOperation where = QTextCursor::End) {
        generated.moveCursor(where);
        QTest::keyClicks(&generated, text);
    }

    State state() const { return {line.text(), generated.toPlainText(), cellsOf(shown)}; }

    // What the boxes and the picture show after each of `count` undos or redos.
    std::vector<State> undos(int count) { return travel(count, &EditTimeline::undo); }
    std::vector<State> redos(int count) { return travel(count, &EditTimeline::redo); }

    std::vector<State> travel(int count, void (EditTimeline::*go)()) {
        std::vector<State> states;
        for (int i = 0; i < count; ++i) {
            (timeline.*go)();
            states.push_back(state());
        }
        return states;
    }

    picture::Picture shown;
    int form = 0;
    toolkit::Memo generated;
    QLineEdit line;
    PictureHistory history;
    EditTimeline timeline;
};

using States = std::vector<State>;

const QString Blank = QStringLiteral("....");
const QString First = QStringLiteral("#...");

TEST_F(Timeline, UndoTakesBackTheLatestChangeWhereverItWasMadeAndRedoReplays) {
    EXPECT_FALSE(timeline.canUndo());
    EXPECT_FALSE(timeline.canRedo());
    typeInLine(QStringLiteral("a"));
    flip(0);
    typeInGenerated(QStringLiteral("x"));
    const QString painted = textOf(shown);
    ASSERT_EQ(state(), (State{"outa", painted + "x", First}));

    EXPECT_EQ(undos(3), (States{{"outa", painted, First},
                                {"outa", "out = ....;", Blank},
                                {"out", "out = ....;", Blank}}));
    EXPECT_FALSE(timeline.canUndo());
    EXPECT_TRUE(timeline.canRedo());
    // The redo of the picture rewrote the generated box and cleared its history: its typing
    // comes back from the timeline, as it was.
    EXPECT_EQ(redos(3), (States{{"outa", "out = ....;", Blank},
                                {"outa", painted, First},
                                {"outa", painted + "x", First}}));
    EXPECT_FALSE(timeline.canRedo());
    EXPECT_EQ(undos(1), (States{{"outa", painted, First}}));
}

// The one-line box would merge typing on both sides of a step into one group, as its caret did
// not move; a step between them makes them two runs.
TEST_F(Timeline, LineTypingOnBothSidesOfAStepIsTwoRuns) {
    typeInLine(QStringLiteral("a"));
    flip(0);
    typeInLine(QStringLiteral("b"));
    EXPECT_EQ(undos(3), (States{{"outa", "out = #...;", First},
                                {"outa", "out = ....;", Blank},
                                {"out", "out = ....;", Blank}}));
    EXPECT_EQ(redos(3), (States{{"outa", "out = ....;", Blank},
                                {"outa", "out = #...;", First},
                                {"outab", "out = #...;", First}}));
}

// Keeping the runs apart leaves the caret and the selection where the user had them.
TEST_F(Timeline, SeparatingLineTypingKeepsTheCaretAndTheSelection) {
    line.setText(QStringLiteral("const char out"));
    struct Place {
        int start;
        int length;
    };
    for (const Place place : {Place{5, 0}, Place{0, 5}, Place{5, -5}, Place{14, 0}, Place{0, 0}}) {
        line.setCursorPosition(place.start);
        typeInLine(QStringLiteral("x"));
        line.setSelection(place.start, place.length);
        const int cursor = line.cursorPosition();
        const QString selected = line.selectedText();
        flip(0);
        EXPECT_EQ(line.cursorPosition(), cursor) << place.start << ", " << place.length;
        EXPECT_EQ(line.selectedText(), selected) << place.start << ", " << place.length;
    }
}

// Within one run the box makes a group wherever its caret moved; each undo or redo takes one of
// them, and the run splits and joins again around it, in time order with the picture.
TEST_F(Timeline, ALineRunOfSeveralGroupsIsTakenBackGroupByGroup) {
    typeInLine(QStringLiteral("ab"));
    line.setCursorPosition(4);
    typeInLine(QStringLiteral("c"));
    flip(0);
    ASSERT_EQ(line.text(), "outacb");
    EXPECT_EQ(undos(3), (States{{"outacb", "out = ....;", Blank},
                                {"outab", "out = ....;", Blank},
                                {"out", "out = ....;", Blank}}));
    EXPECT_EQ(redos(3), (States{{"outab", "out = ....;", Blank},
                                {"outacb", "out = ....;", Blank},
                                {"outacb", "out = #...;", First}}));
    // Undone once more from the middle of the run, and redone.
    EXPECT_EQ(undos(2),
              (States{{"outacb", "out = ....;", Blank}, {"outab", "out = ....;", Blank}}));
    EXPECT_EQ(redos(2),
              (States{{"outacb", "out = ....;", Blank}, {"outacb", "out = #...;", First}}));
}

// An entry whose own history was cleared under it is dropped, and the turn goes to the change
// before it, in the same undo.
TEST_F(Timeline, ALineTextWrittenByTheProgramEndsTheLinesTurn) {
    typeInLine(QStringLiteral("a"));
    flip(0);
    line.setText(QStringLiteral("logo"));
    EXPECT_EQ(undos(2), (States{{"logo", "out = ....;", Blank}, {"logo", "out = ....;", Blank}}));
    EXPECT_FALSE(timeline.canUndo());
}

// The generated box's typing can only be the latest change: the next text of the picture
// replaces it.
TEST_F(Timeline, GeneratedTypingReplacedByAStepEndsItsTurn) {
    typeInLine(QStringLiteral("a"));
    typeInGenerated(QStringLiteral("x"));
    flip(0);
    EXPECT_EQ(undos(2), (States{{"outa", "out = ....;", Blank}, {"out", "out = ....;", Blank}}));
    EXPECT_FALSE(timeline.canUndo());
}

TEST_F(Timeline, StepsBeyondThePicturesLimitPassTheTurnOn) {
    typeInLine(QStringLiteral("a"));
    for (int i = 0; i < PictureHistory::Limit + 1; ++i)
        flip(1);
    const States undone = undos(PictureHistory::Limit);
    EXPECT_EQ(undone.back(), (State{"outa", "out = .#..;", ".#.."}));
    // The oldest step is gone: the next undo takes the typing before it.
    EXPECT_EQ(undos(1), (States{{"out", "out = .#..;", ".#.."}}));
}

// The generated box's own groups are undone and redone one at a time while its history lasts.
// Once a redo of the picture has rewritten the box, the groups come back together, as one group
// of the box, and only when it shows the text they were typed over.
TEST_F(Timeline, GeneratedTypingComesBackGroupByGroupOrWholeAfterThePicture) {
    flip(0);
    typeInGenerated(QStringLiteral("x"));
    typeInGenerated(QStringLiteral("y"), QTextCursor::Start);
    const QString painted = textOf(shown);
    ASSERT_EQ(generated.toPlainText(), "y" + painted + "x");
    EXPECT_EQ(undos(2), (States{{"out", painted + "x", First}, {"out", painted, First}}));
    EXPECT_EQ(redos(2),
              (States{{"out", painted + "x", First}, {"out", "y" + painted + "x", First}}));

    EXPECT_EQ(undos(3), (States{{"out", painted + "x", First},
                                {"out", painted, First},
                                {"out", "out = ....;", Blank}}));
    EXPECT_EQ(redos(2), (States{{"out", painted, First}, {"out", "y" + painted + "x", First}}));
    EXPECT_FALSE(timeline.canRedo());
    EXPECT_EQ(undos(2), (States{{"out", painted, First}, {"out", "out = ....;", Blank}}));

    // The picture's text took a new form while the typing was undone: the typing is not put back
    // over another text.
    redos(1);
    rewrite(1);
    EXPECT_EQ(redos(1), (States{{"out", "out = 0b1000;", First}}));
    EXPECT_FALSE(timeline.canRedo());
}

// Typing in the generated box that a rewrite outside the picture's history replaced (a new
// radix, a new layout) is an entry of its own: the typed text and the rewrite trade places while
// the box shows one of them.
TEST_F(Timeline, TypingThatARewriteReplacedIsAStepOfItsOwn) {
    flip(0);
    typeInGenerated(QStringLiteral("x"));
    const QString typed = generated.toPlainText();
    rewrite(1);
    const QString rewritten = QStringLiteral("out = 0b1000;");
    ASSERT_EQ(generated.toPlainText(), rewritten);

    EXPECT_EQ(undos(1), (States{{"out", typed, First}}));
    EXPECT_EQ(redos(1), (States{{"out", rewritten, First}}));
    // Past the picture's step and back, the box shows the picture's text in the new form, and
    // the typing that is gone is not put back.
    EXPECT_EQ(undos(2), (States{{"out", typed, First}, {"out", "out = 0b0000;", Blank}}));
    EXPECT_EQ(redos(2), (States{{"out", rewritten, First}, {"out", rewritten, First}}));
    EXPECT_FALSE(timeline.canRedo());
}

TEST_F(Timeline, ARewriteWithoutTypingOrOfAnotherTextIsNoStep) {
    // No typing to replace: the rewrite is no entry, and an undo takes the picture's step.
    flip(0);
    rewrite(1);
    EXPECT_EQ(undos(1), (States{{"out", "out = 0b0000;", Blank}}));

    // A second rewrite replaces no typing: the box shows neither text of the first one's entry,
    // which is dropped, and the turn goes on.
    redos(1);
    typeInGenerated(QStringLiteral("x"));
    rewrite(2);
    rewrite(0);
    EXPECT_EQ(undos(1), (States{{"out", "out = ....;", Blank}}));
    EXPECT_FALSE(timeline.canUndo());
}

struct Change {
    const char* name;
    void (*make)(Timeline&);
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class NewChange : public Timeline, public ::testing::WithParamInterface<Change> {};

// Any change, in either box or of the picture, drops what could be redone.
TEST_P(NewChange, DropsWhatCouldBeRedone) {
    flip(0);
    typeInLine(QStringLiteral("a"));
    undos(2);
    ASSERT_TRUE(timeline.canRedo());
    GetParam().make(*this);
    EXPECT_FALSE(timeline.canRedo());
    const State now = state();
    timeline.redo();
    EXPECT_EQ(state(), now);
}

INSTANTIATE_TEST_SUITE_P(
    Timeline, NewChange,
    ::testing::Values(Change{"LineTyping", [](Timeline& t) { t.typeInLine(QStringLiteral("z")); }},
                      Change{"GeneratedTyping",
                             [](Timeline& t) { t.typeInGenerated(QStringLiteral("z")); }},
                      Change{"PictureStep", [](Timeline& t) { t.flip(2); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
