/*
 * Checks step counting, undo and redo of a PictureHistory without a window, through two callbacks
 * that read and replace one 4 x 8 picture. Each test edits that picture inside change() or between
 * strokePressed and strokeReleased, then compares the number of steps and the cells left after
 * undo or redo. The writer counts its calls and can be told to throw, which shows when the history
 * writes at all and where it stands after a failed write.
 */
#include "picture/picture.h"
#include "ui/picturehistory.h"

#include <gtest/gtest.h>
#include <stdexcept>

// The history over a picture held in the test: the reader returns it, the writer replaces it.

namespace {

class History : public ::testing::Test {
protected:
    History()
        : shown(4, 8), history([this] { return shown; },
                               [this](const picture::Picture& picture) {
                                   // Counted before the throw, so a failed write counts as well
                                   // while shown keeps its old cells.
                                   ++writes;
                                   if (failWrites)
                                       throw std::runtime_error("no memory");
                                   shown = picture;
                               }) {}

    // A change through the history: cell (column, 0) turned on.
    void setCell(int column) {
        history.change([&] { shown.set(column, 0, true); });
    }

    picture::Picture withCells(std::initializer_list<int> columns) const {
        picture::Picture picture(4, 8);
        for (int column : columns)
            picture.set(column, 0, true);
        return picture;
    }

    int steps() const { return history.stack().count(); }

    picture::Picture shown;
    int writes = 0;
    bool failWrites = false;
    // Declared last, so it is built after the members its callbacks use and destroyed before them.
    PictureHistory history;
};

TEST_F(History, ChangesAreStepsAndNoOpsAreNot) {
    setCell(0);
    // Cell (0, 0) is already on, so the picture is equal before and after and no step is added.
    history.change([&] { shown.set(0, 0, true); });
    EXPECT_EQ(steps(), 1);
    // A change nested in another belongs to it.
    history.change([&] {
        setCell(1);
        setCell(2);
    });
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(writes, 0);

    history.undo();
    EXPECT_EQ(shown, withCells({0}));
    history.undo();
    EXPECT_EQ(shown, withCells({}));
    EXPECT_FALSE(history.canUndo());
    history.undo();
    // Three undos but two writes: with nothing left to undo, the writer is not called.
    EXPECT_EQ(writes, 2);
    history.redo();
    history.redo();
    EXPECT_EQ(shown, withCells({0, 1, 2}));
    EXPECT_FALSE(history.canRedo());
}

TEST_F(History, ANewStepDropsWhatCouldBeRedone) {
    setCell(0);
    setCell(1);
    history.undo();
    setCell(3);
    EXPECT_FALSE(history.canRedo());
    history.undo();
    history.undo();
    EXPECT_EQ(shown, withCells({}));
}

TEST_F(History, AStrokeLastsUntilItsLastButtonIsUp) {
    history.strokePressed(Qt::RightButton);
    shown.set(0, 0, true);
    history.strokePressed(Qt::LeftButton);
    shown.set(1, 0, true);
    history.strokeReleased(Qt::LeftButton);
    EXPECT_EQ(steps(), 0);
    shown.set(2, 0, true);
    // The right button opened the stroke and is the last one up, so the three cells become one
    // step here.
    history.strokeReleased(Qt::RightButton);
    EXPECT_EQ(steps(), 1);
    history.undo();
    EXPECT_EQ(shown, withCells({}));
}

TEST_F(History, APressOfAHeldButtonClosesTheStrokeWhoseReleaseWasLost) {
    history.strokePressed(Qt::LeftButton);
    shown.set(0, 0, true);
    history.strokePressed(Qt::LeftButton);
    shown.set(1, 0, true);
    history.strokeReleased(Qt::LeftButton);
    // The second press ends the first part with cell 0 alone; cell 1 belongs to the next step, so
    // one undo leaves {0}.
    EXPECT_EQ(steps(), 2);
    history.undo();
    EXPECT_EQ(shown, withCells({0}));
}

TEST_F(History, OtherButtonsAndStrayReleasesAreNoStrokes) {
    history.strokePressed(Qt::MiddleButton);
    shown.set(0, 0, true);
    history.strokeReleased(Qt::MiddleButton);
    history.strokeReleased(Qt::LeftButton);
    EXPECT_EQ(steps(), 0);
}

// A change in the middle of a stroke (a key pressed with the button held) splits it in two.
TEST_F(History, AChangeDuringAStrokeClosesItsPartSoFar) {
    history.strokePressed(Qt::LeftButton);
    shown.set(0, 0, true);
    EXPECT_TRUE(history.canUndo());
    setCell(1);
    shown.set(2, 0, true);
    history.strokeReleased(Qt::LeftButton);
    // Cell 0 from the stroke so far, cell 1 from the change and cell 2 from the rest of the stroke
    // make three steps.
    ASSERT_EQ(steps(), 3);
    history.undo();
    EXPECT_EQ(shown, withCells({0, 1}));
    history.undo();
    EXPECT_EQ(shown, withCells({0}));
}

TEST_F(History, KeepsTheNewestSteps) {
    // Each pass flips the same cell, so no pass is a no-op and Limit + 3 steps are offered.
    for (int i = 0; i < PictureHistory::Limit + 3; ++i)
        history.change([&] { shown.set(0, 1, !shown.at(0, 1)); });
    EXPECT_EQ(steps(), PictureHistory::Limit);
    while (history.canUndo())
        history.undo();
    // The three oldest changes cannot be undone: the cell is as three toggles left it.
    EXPECT_TRUE(shown.at(0, 1));
    EXPECT_EQ(writes, PictureHistory::Limit);
}

TEST_F(History, AWriterFailureIsThrownOnceTheHistoryHasMoved) {
    setCell(0);
    failWrites = true;
    EXPECT_THROW(history.undo(), std::runtime_error);
    EXPECT_TRUE(history.canRedo());
    failWrites = false;
    // The failed undo left shown at {0} but moved the history back, so this redo writes {0} over
    // an equal picture.
    history.redo();
    EXPECT_EQ(shown, withCells({0}));
}

} // namespace
