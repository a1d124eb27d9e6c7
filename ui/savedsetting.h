#pragma once

#include <QString>

// A choice of the window's kept for the next start in ~/.config/tessarin/tessarin.conf, whatever
// the executable is called.
class SavedSetting {
public:
    // `key` names the value in the file, `what` the choice in the message when it cannot be
    // saved ("the layout picked").
    SavedSetting(const char* key, const char* what) : m_key(key), m_what(what) {}

    QString value() const;
    // The pick still holds for this run when it cannot be saved; the user hears of it once, on
    // standard error, with the settings file's name.
    void setValue(const QString& value);

private:
    const char* m_key;
    const char* m_what;
    bool m_failureReported = false;
};
