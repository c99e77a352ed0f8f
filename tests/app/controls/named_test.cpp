/*
 * Checks a widget lookup by type and object name: a single match is returned from any depth below
 * the root, while no match or several throw std::logic_error. Form builds the small widget tree
 * that the tests search.
 */
#include "support/widgets/named.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace quorvik::testing {
namespace {

/// A dialog's widgets as a test meets them: a button in a nested box, a label of the same name beside it.
struct Form
{
    Form()
    {
        auto* box = new QWidget(root.get());
        button = new QPushButton(box);
        button->setObjectName(QStringLiteral("OkButton"));
        auto* label = new QLabel(root.get());
        label->setObjectName(QStringLiteral("OkButton"));
    }

    // Owns the widgets created in the constructor through Qt's parent links; button merely points
    // into that tree. Member initialisers run before the constructor body, so root exists when the
    // first child is made.
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QPushButton* button = nullptr;
};

TEST(Named, FindsTheOneWidgetOfThatKindAndNameWhereverTheRootIsHeld)
{
    Form form;
    EXPECT_EQ(Named<QPushButton>(form.root, "OkButton"), form.button) << "a smart pointer";
    EXPECT_EQ(Named<QPushButton>(form.root.get(), "OkButton"), form.button) << "a pointer";
    EXPECT_EQ(Named<QPushButton>(*form.root, "OkButton"), form.button) << "a reference";
}

TEST(Named, NoneOrTwoAlikeFailRatherThanPickOne)
{
    Form form;
    EXPECT_THROW(Named<QPushButton>(form.root, "CancelButton"), std::logic_error);
    EXPECT_THROW(Named<QWidget>(form.root, "OkButton"), std::logic_error) << "the button and the label are widgets";
    // Placed directly under the root while the first button sits in the nested box: the nearer one
    // does not win, the tie throws.
    auto* again = new QPushButton(form.root.get());
    again->setObjectName(QStringLiteral("OkButton"));
    EXPECT_THROW(Named<QPushButton>(form.root, "OkButton"), std::logic_error);
}

} // namespace
} // namespace quorvik::testing
