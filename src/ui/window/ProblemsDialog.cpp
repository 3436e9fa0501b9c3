#include "ui/window/ProblemsDialog.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quelmaro {

namespace {

// The findings as rows, built only as the list shows them: a text can hold many thousands.
class ProblemsModel final : public QAbstractListModel {
public:
    ProblemsModel(const FoundProblems& problems, QObject* parent)
        : QAbstractListModel(parent), problems_(problems)
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(kept() + (left() > 0 ? 1 : 0));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        const std::size_t errors = problems_.errors().size();
        if (row >= kept())
            return QStringLiteral("… e mais %1").arg(left());
        return problemRow(row < errors ? problems_.errors()[row] : problems_.notices()[row - errors]);
    }

private:
    std::size_t kept() const { return problems_.errors().size() + problems_.notices().size(); }
    std::size_t left() const { return problems_.errorCount() + problems_.noticeCount() - kept(); }

    const FoundProblems& problems_;
};

// Each finding wrapped at the list's width: a row is as high as its lines.
class WrappingDelegate final : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem wrapped(option);
        wrapped.rect = QRect(0, 0, std::max(1, view_->viewport()->width()), 1);
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QListView* view_;
};

// A message box that the user can resize and maximise: QMessageBox fixes its size as it is shown,
// which is freed again at once, and each time it lays itself out, which a shown box skips.
class ResizableBox final : public QMessageBox {
public:
    ResizableBox(const QString& summary, QWidget* parent)
        : QMessageBox(QMessageBox::Warning, QStringLiteral("Aviso"), summary, QMessageBox::Yes | QMessageBox::Cancel,
                      parent)
    {
        setWindowFlags((windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowMaximizeButtonHint);
        setSizeGripEnabled(true);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && isVisible())
            return QDialog::event(event);
        return QMessageBox::event(event);
    }
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        setMinimumSize(480, 320);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
};

QString counted(std::size_t count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

} // namespace

void FoundProblems::add(const FoundProblem& problem)
{
    const bool error = problem.severity() == Severity::Error;
    std::vector<OutputProblem>& kept = error ? errors_ : notices_;
    if (kept.size() < kProblemsKept)
        kept.push_back(problem.withMessage());
    ++(error ? errorCount_ : noticeCount_);
}

QString problemsSummary(const FoundProblems& problems)
{
    QString counts;
    if (problems.errorCount() > 0)
        counts = counted(problems.errorCount(), "erro", "erros");
    if (problems.noticeCount() > 0)
        counts += (counts.isEmpty() ? QString() : QStringLiteral(" e ")) +
                  counted(problems.noticeCount(), "aviso", "avisos");
    return problems.errorCount() == 0
               ? QStringLiteral("A calculadora vai mostrar partes do texto de outro jeito: %1.").arg(counts)
               : QStringLiteral("A calculadora não vai receber o texto como ele está: %1.").arg(counts);
}

QString problemRow(const OutputProblem& problem)
{
    return (problem.severity() == Severity::Error ? QStringLiteral("Erro — ") : QStringLiteral("Aviso — ")) +
           QString::fromStdString(describeProblem(problem));
}

ProblemsAnswer confirmProblems(QWidget* parent, const FoundProblems& problems, bool offerSafe)
{
    if (problems.empty())
        return ProblemsAnswer::Generate;
    ResizableBox box(problemsSummary(problems), parent);
    if (offerSafe)
        box.addButton(QMessageBox::Apply)->setText(QStringLiteral("Tornar seguro e gerar"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Gerar mesmo assim"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    box.setDefaultButton(QMessageBox::Cancel);

    // The list goes under the summary, across the box, above the buttons.
    auto* list = new QListView(&box);
    list->setObjectName(QStringLiteral("lvProblemas"));
    list->setModel(new ProblemsModel(problems, list));
    // Each finding wrapped, whole, at the list's width, laid out again as the box is resized; a long
    // list a batch at a time, so that the box answers while the rest are measured.
    list->setItemDelegate(new WrappingDelegate(list));
    list->setWordWrap(true);
    list->setAlternatingRowColors(true); // where one finding ends and the next begins
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(200);
    list->setMinimumSize(560, 220);
    list->setAccessibleName(QStringLiteral("Problemas encontrados"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (grid && buttons && grid->indexOf(buttons) >= 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rows, &columns);
        grid->removeWidget(buttons);
        grid->addWidget(list, row, 0, 1, grid->columnCount());
        grid->setRowStretch(row, 1); // the list takes what the box grows by
        grid->addWidget(buttons, row + 1, column, rows, columns);
    } else {
        list->hide();
    }

    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return ProblemsAnswer::Generate;
    if (offerSafe && box.clickedButton() == box.button(QMessageBox::Apply))
        return ProblemsAnswer::MakeSafeAndGenerate;
    return ProblemsAnswer::Cancel;
}

} // namespace quelmaro
