#pragma once
// The warning before a generation whose output the calculator would not take as the user expects:
// the first problems found and how many there are, with "Gerar mesmo assim" and "Cancelar".

#include "output/OutputCheck.h"

#include <QString>

#include <vector>

class QWidget;

namespace quelmaro {

// How many problems the warning lists; a count of the others follows.
inline constexpr std::size_t kProblemsListed = 10;

// The warning's text for one or more problems.
QString problemsText(const std::vector<OutputProblem>& problems);

// Whether to generate: true at once without problems, else the user's answer (true for "Gerar
// mesmo assim").
bool confirmProblems(QWidget* parent, const std::vector<OutputProblem>& problems);

} // namespace quelmaro
