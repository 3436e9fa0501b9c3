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

// What the warning shows: the first problems, with their messages, and how many there are.
struct ListedProblems {
    std::vector<OutputProblem> first; // at most kProblemsListed
    std::size_t count = 0;

    void add(const FoundProblem& problem);
};

// The warning's text for one or more problems.
QString problemsText(const ListedProblems& problems);

// Whether to generate: true at once without problems, else the user's answer (true for "Gerar
// mesmo assim").
bool confirmProblems(QWidget* parent, const ListedProblems& problems);

} // namespace quelmaro
