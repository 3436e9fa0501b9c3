#include "ui/window/ProblemsDialog.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace quelmaro {

void ListedProblems::add(const FoundProblem& problem)
{
    if (first.size() < kProblemsListed)
        first.push_back(problem.withMessage());
    ++count;
}

QString problemsText(const ListedProblems& problems)
{
    QString text = problems.count == 1
                       ? QStringLiteral("A calculadora não vai receber o texto como ele está: 1 problema.\n")
                       : QStringLiteral("A calculadora não vai receber o texto como ele está: %1 problemas.\n")
                             .arg(problems.count);
    for (const OutputProblem& problem : problems.first)
        text += QStringLiteral("\n• ") + QString::fromStdString(describeProblem(problem));
    if (problems.count > problems.first.size())
        text += QStringLiteral("\n… e mais %1.").arg(problems.count - problems.first.size());
    return text;
}

bool confirmProblems(QWidget* parent, const ListedProblems& problems)
{
    if (problems.count == 0)
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Aviso"), problemsText(problems),
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Gerar mesmo assim"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

} // namespace quelmaro
