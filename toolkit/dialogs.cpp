/*
 * Asks the user whether to save and which file to use, through a hook when one is set and a modal
 * Qt dialog otherwise. Setting an empty hook brings the real dialog back.
 */
#include "toolkit/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <utility>

namespace toolkit {

namespace {

SaveQuestionHook& saveQuestionHook() {
    static SaveQuestionHook hook;
    return hook;
}

FileDialogHook& fileDialogHook() {
    static FileDialogHook hook;
    return hook;
}

} // namespace

void setSaveQuestionHook(SaveQuestionHook hook) {
    saveQuestionHook() = std::move(hook);
}

SaveAnswer askToSave(QWidget* parent, const QString& caption, const QString& text) {
    // A copy, so that a hook which replaces itself is not destroyed while it runs.
    if (const SaveQuestionHook hook = saveQuestionHook())
        return hook(caption, text);
    switch (QMessageBox::question(parent, caption, text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // Closing the box with Escape also ends here, so unsaved work is discarded only on an explicit
    // choice.
    default:
        return SaveAnswer::Cancel;
    }
}

void setFileDialogHook(FileDialogHook hook) {
    fileDialogHook() = std::move(hook);
}

QString askForFile(QWidget* parent, const FileQuestion& question) {
    if (const FileDialogHook hook = fileDialogHook())
        return hook(question);
    // Qt takes the filters as one string: "A (*.a)" and "B (*.b)" become "A (*.a);;B (*.b)".
    const QString filters = question.filters.join(QStringLiteral(";;"));
    // Saving may name a file that does not exist yet, opening may not; a cancelled dialog gives a
    // null string.
    return question.saving
               ? QFileDialog::getSaveFileName(parent, question.caption, question.start, filters)
               : QFileDialog::getOpenFileName(parent, question.caption, question.start, filters);
}

} // namespace toolkit
