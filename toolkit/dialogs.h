#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace toolkit {

// The program's own questions and file dialogs. Each goes through a hook, as the error box does,
// so that tests set the answer without a dialog; an empty hook restores the real one.

enum class SaveAnswer { Save, Discard, Cancel };

// Asks whether to save the changes named by `text`: Save, Discard or Cancel (also the answer
// when the box is closed).
using SaveQuestionHook = std::function<SaveAnswer(const QString& caption, const QString& text)>;
void setSaveQuestionHook(SaveQuestionHook hook);
SaveAnswer askToSave(QWidget* parent, const QString& caption, const QString& text);

// A file to open, or to save when `saving`, starting at `start` (a folder or a file's path),
// with the name filters given; an empty string when the user cancelled.
struct FileQuestion {
    QString caption;
    QString start;
    QStringList filters;
    bool saving = false;
};
using FileDialogHook = std::function<QString(const FileQuestion& question)>;
void setFileDialogHook(FileDialogHook hook);
QString askForFile(QWidget* parent, const FileQuestion& question);

// A few lines of text to fill in, each with its label and the text it starts with: the texts
// given, in the fields' order, or none when the user cancelled.
struct TextField {
    QString label;
    QString value;
};
struct TextQuestion {
    QString caption;
    QList<TextField> fields;
};
using TextQuestionHook = std::function<std::optional<QStringList>(const TextQuestion& question)>;
void setTextQuestionHook(TextQuestionHook hook);
std::optional<QStringList> askForTexts(QWidget* parent, const TextQuestion& question);

} // namespace toolkit
