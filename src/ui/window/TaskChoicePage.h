#pragma once
// Step 1: what the user wants to do, type a new text or open an existing one.

#include <QWidget>

namespace quelmaro {

class RadioGroup;

class TaskChoicePage : public QWidget {
    Q_OBJECT
public:
    explicit TaskChoicePage(QWidget* stack);

    RadioGroup* rgSelecao;
};

} // namespace quelmaro
