#pragma once

#include "toolkit/application.h"
#include "toolkit/memo.h"
#include "toolkit/shell.h"
#include "ui/main.h"
#include "ui/startup.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace windowtest {

using toolkit::Application;

using Cells = std::set<std::pair<int, int>>;

// The fixture of the window tests: the window built as the program builds it, with the message
// box and the web page opener replaced by recorders.

// The array text as out shows it (one '\n' per line end), for a set of black cells.
inline QString expectedText(int width, int height, const Cells& cells = {}, int radix = 0,
                            const QString& prefix = QStringLiteral("const char out")) {
    QString text = prefix + QStringLiteral("[%1][%2]={\n").arg(height / 8).arg(width);
    for (int page = 0; page < height / 8; ++page) {
        text += QStringLiteral("{ ");
        for (int column = 0; column < width; ++column) {
            unsigned value = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (cells.count({column, page * 8 + bit}))
                    value |= 1u << bit;
            }
            if (radix == 0)
                text += QStringLiteral("0x") + QString::number(value, 16);
            else if (radix == 1)
                text += QStringLiteral("0b%1").arg(value, 8, 2, QLatin1Char('0'));
            else
                text += QString::number(value);
            if (column < width - 1)
                text += QStringLiteral(", ");
        }
        text += page < height / 8 - 1 ? QStringLiteral(" }, \n") : QStringLiteral(" }\n");
    }
    return text + QStringLiteral("};");
}

struct Shown {
    QString caption;
    QString text;
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool fontRegistered = (registerLayoutFont(), true);
        (void)fontRegistered;
        toolkit::setMessageBoxHook([this](const QString& caption, const QString& text) {
            boxes.push_back({caption, text});
        });
        toolkit::setShellOpener([this](const QString& address) {
            opened.push_back(address);
            return true;
        });
        form = std::make_unique<Tmainform>(Application::instance());
    }

    void TearDown() override {
        form.reset();
        toolkit::setMessageBoxHook({});
        toolkit::setShellOpener({});
        picture::Raster::setAllocationHook(nullptr);
    }

    QString outText() const { return form->out->toPlainText(); }

    // Puts a text into out as the user could type it; the next regeneration replaces it, so
    // whether it is still there tells whether an action regenerated.
    void markStale() { form->out->setPlainText(QStringLiteral("stale")); }
    bool isStale() const { return outText() == QStringLiteral("stale"); }

    Cells setCells() const {
        Cells cells;
        const auto& canvas = form->canvas();
        for (int row = 0; row < canvas.height() / 8; ++row) {
            for (int column = 0; column < canvas.width() / 8; ++column) {
                if (form->isCellSet(column, row))
                    cells.insert({column, row});
            }
        }
        return cells;
    }

    void showAndActivate() {
        form->show();
        form->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    }

    std::unique_ptr<Tmainform> form;
    std::vector<Shown> boxes;
    std::vector<QString> opened;
};

} // namespace windowtest
