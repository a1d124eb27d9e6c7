#include "toolkit/application.h"
#include "ui/startup.h"

#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using toolkit::Application;

struct Shown {
    QString caption;
    QString text;
};

TEST(Startup, FailuresAreShownAndExitWithOne) {
    std::vector<Shown> boxes;
    toolkit::setMessageBoxHook([&boxes](const QString& caption, const QString& text) {
        boxes.push_back({caption, text});
    });
    Application& app = *Application::instance();
    EXPECT_EQ(runApplication(app, [] { throw std::runtime_error("no window"); }), 1);
    EXPECT_EQ(runApplication(app, [] { throw 42; }), 1);
    toolkit::setMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, app.title());
    EXPECT_EQ(boxes[0].text, "no window.");
    EXPECT_EQ(boxes[1].text, "");
}

} // namespace
