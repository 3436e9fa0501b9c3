/*
 * Builds the warning text from the list of problems and asks the user whether to go on.
 * confirmProblems skips the dialog for an empty list; otherwise it shows what problemsText returns
 * and turns the pressed button into a yes or no.
 */
#include "ui/ProblemsDialog.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace quelmaro {

QString problemsText(const std::vector<OutputProblem>& problems)
{
    QString text = problems.size() == 1
                       ? QStringLiteral("A calculadora não vai receber o texto como ele está: 1 problema.\n")
                       : QStringLiteral("A calculadora não vai receber o texto como ele está: %1 problemas.\n")
                             .arg(problems.size());
    // With 12 problems, ten are listed and the last line counts the other 2.
    const std::size_t listed = std::min(problems.size(), kProblemsListed);
    for (std::size_t k = 0; k < listed; ++k)
        text += QStringLiteral("\n• ") + QString::fromStdString(describeProblem(problems[k]));
    if (problems.size() > listed)
        text += QStringLiteral("\n… e mais %1.").arg(problems.size() - listed);
    return text;
}

bool confirmProblems(QWidget* parent, const std::vector<OutputProblem>& problems)
{
    if (problems.empty())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Aviso"), problemsText(problems),
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Gerar mesmo assim"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // Enter therefore cancels by default, and closing the box with Escape also gives false.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

} // namespace quelmaro
