/*
 * Checks that "name|pattern|...||" filters become Qt's ";;" form: "*.*" turns into "*", semicolons
 * between patterns into spaces, and a name without its pattern gets it added in brackets.
 */
#include <gtest/gtest.h>

#include "platform/FileDialogService.h"

namespace {

TEST(FileDialogService, FiltersInTheStringTableFormBecomeQtFilters) {
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"Setting File (*.cvn)|*.cvn|All Files (*.*)|*.*||", "Setting File (*.cvn);;All Files (*)"},
        {"Output List (*.ofl)|*.ofl||", "Output List (*.ofl)"},
        {"NC Files (*.nc;*.tap)|*.nc;*.tap||", "NC Files (*.nc *.tap)"},
        {"Tool|*.tol||", "Tool (*.tol)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::QtFileFilter(QString::fromUtf8(c.filter)).toStdString(), c.expected)
            << c.filter;
    }
}

}  // namespace
