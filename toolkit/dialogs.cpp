/*
 * Puts three kinds of question to the user: whether to save, which file to use, and what to fill
 * into a few text fields. Each asking function looks at its hook first and returns that hook's
 * answer unchanged, without creating a widget. With an empty hook it runs a modal Qt dialog and
 * blocks until that closes. The hooks are shared by the whole process and stay set until replaced.
 */
#include "toolkit/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <utility>

namespace toolkit {

namespace {

// Built on first use and empty until set, so the real box is the default.
SaveQuestionHook& saveQuestionHook() {
    static SaveQuestionHook hook;
    return hook;
}

FileDialogHook& fileDialogHook() {
    static FileDialogHook hook;
    return hook;
}

TextQuestionHook& textQuestionHook() {
    static TextQuestionHook hook;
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
    // Closing the box or pressing Escape counts as its Cancel button and ends here.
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
    // Qt expects one string: "A (*.a)" and "B (*.b)" become "A (*.a);;B (*.b)".
    const QString filters = question.filters.join(QStringLiteral(";;"));
    return question.saving
               ? QFileDialog::getSaveFileName(parent, question.caption, question.start, filters)
               : QFileDialog::getOpenFileName(parent, question.caption, question.start, filters);
}

void setTextQuestionHook(TextQuestionHook hook) {
    textQuestionHook() = std::move(hook);
}

std::optional<QStringList> askForTexts(QWidget* parent, const TextQuestion& question) {
    if (const TextQuestionHook hook = textQuestionHook())
        return hook(question);
    // The dialog lives on the stack and owns the widgets below, so they are deleted on every
    // return.
    QDialog dialog(parent);
    dialog.setWindowTitle(question.caption);
    auto* form = new QFormLayout(&dialog);
    // Keeps the order of the fields, so the text at index 1 answers the second field.
    QList<QLineEdit*> edits;
    for (const TextField& field : question.fields) {
        auto* edit = new QLineEdit(field.value, &dialog);
        form->addRow(field.label, edit);
        edits.append(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Cancelling gives no list at all, which differs from accepting with empty texts.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList texts;
    for (const QLineEdit* edit : edits)
        texts.append(edit->text());
    return texts;
}

} // namespace toolkit
