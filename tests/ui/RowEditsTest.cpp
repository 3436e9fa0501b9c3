#include "ui/RowEdits.h"

#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>

namespace quelmaro {
namespace {

QString joined(const QStringList& rows)
{
    return rows.join(u'\n');
}

// Old rows, and new rows made from them by the kinds of change the analysis makes.
struct Versions {
    QStringList before;
    QStringList after;
};

Versions randomVersions(std::mt19937& random)
{
    Versions v;
    const int n = 2 + static_cast<int>(random() % 60);
    for (int k = 0; k < n; ++k)
        v.before << (random() % 4 == 0 ? QString() : QStringLiteral("linha %1").arg(random() % 7));
    for (const QString& row : v.before) {
        switch (random() % 8) {
        case 0: break;                                      // deleted
        case 1: v.after << QString() << row; break;          // an empty row put before it
        case 2: v.after << row + QStringLiteral("!"); break; // replaced
        default: v.after << row;
        }
    }
    if (v.after.isEmpty() || random() % 5 == 0)
        v.after << QStringLiteral("fim");
    return v;
}

TEST(RowEdits, GiveExactlyTheNewTextOrChangeNothing)
{
    std::mt19937 random(11);
    int edited = 0;
    for (int round = 0; round < 3000; ++round) {
        const Versions v = randomVersions(random);
        QTextDocument document;
        document.setPlainText(joined(v.before));
        const bool done = editRowsInto(document, joined(v.after));
        if (done) {
            ++edited;
            ASSERT_EQ(document.toPlainText(), joined(v.after)) << "before: " << joined(v.before).toStdString();
        } else {
            ASSERT_EQ(document.toPlainText(), joined(v.before));
        }
    }
    // Most versions of a text are a few row changes away: those must be edited, not replaced.
    EXPECT_GT(edited, 2000);
}

TEST(RowEdits, CornerCases)
{
    const struct {
        QStringList before, after;
    } cases[] = {
        {{"a", "b"}, {"", ""}},             // every row goes, empty ones come
        {{"a", "b", "c"}, {"a"}},           // the end goes
        {{"a", "b"}, {"a", "b", "c", "d"}}, // rows come at the end
        {{"x", "a", "b"}, {"a", "b"}},      // the first row goes
        {{"a", ""}, {"a", "", ""}},         // the text ends with line breaks
    };
    for (const auto& c : cases) {
        QTextDocument document;
        document.setPlainText(joined(c.before));
        if (editRowsInto(document, joined(c.after)))
            EXPECT_EQ(document.toPlainText(), joined(c.after)) << joined(c.before).toStdString();
        else
            EXPECT_EQ(document.toPlainText(), joined(c.before));
    }
}

} // namespace
} // namespace quelmaro
