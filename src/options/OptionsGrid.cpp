#include "OptionsGrid.h"

#include "model/AbstractTimePeriodModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The share of the free width (the width less the gap column) each column takes.
constexpr double FRACTIONS[OptionsGrid::COLUMN_COUNT] = {0.30, 0.25, 0.0, 0.25, 0.20};

// The free width at which every proportional column is as wide as its widest widget.
int neededFreeWidth(QGridLayout* grid) {
    double needed = 0;
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (columnSpan != 1 || FRACTIONS[column] == 0.0)
            continue;
        needed = std::max(needed, grid->itemAt(i)->sizeHint().width() / FRACTIONS[column]);
    }
    return static_cast<int>(std::ceil(needed));
}

} // namespace

void OptionsGrid::buildPage(QWidget* page, QGroupBox* first, QGroupBox* second) {
    // The columns keep their proportions however small the dialog is packed: both groups get
    // the free width their widest cell needs, so their columns line up.
    auto* firstGrid = qobject_cast<QGridLayout*>(first->layout());
    auto* secondGrid = qobject_cast<QGridLayout*>(second->layout());
    const int free = std::max(neededFreeWidth(firstGrid), neededFreeWidth(secondGrid));
    for (QGridLayout* grid : {firstGrid, secondGrid}) {
        for (int column = 0; column < COLUMN_COUNT; ++column) {
            if (FRACTIONS[column] > 0.0)
                grid->setColumnMinimumWidth(column, static_cast<int>(std::ceil(FRACTIONS[column] * free)));
        }
    }
    page->setAutoFillBackground(false);
    page->setContentsMargins(4, 0, 4, 4);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(first);
    layout->addWidget(second);
    // Both groups keep their preferred height; any room left stays below them.
    layout->addStretch(1);
}

QGridLayout* OptionsGrid::group(QGroupBox* box, std::initializer_list<int> rows) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // 0.3, 0.25, 8 px, 0.25 and what is left (0.2); the minimum widths follow in buildPage.
    for (int column = 0; column < COLUMN_COUNT; ++column)
        grid->setColumnStretch(column, static_cast<int>(FRACTIONS[column] * 100));
    grid->setColumnMinimumWidth(GAP_COLUMN, GAP_WIDTH);
    int row = 0;
    for (int size : rows) {
        if (size != PREFERRED)
            grid->setRowMinimumHeight(row, size);
        ++row;
    }
    return grid;
}

void OptionsGrid::addLabel(QGridLayout* grid, int row, const QString& text) {
    auto* label = new QLabel(text, grid->parentWidget());
    grid->addWidget(label, row, LABEL_COLUMN, Qt::AlignLeft | Qt::AlignVCenter);
}

void OptionsGrid::add(QGridLayout* grid, QWidget* widget, int row, int firstColumn, int lastColumn) {
    grid->addWidget(widget, row, firstColumn, 1, lastColumn - firstColumn + 1);
}

QLineEdit* OptionsGrid::displayField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setEnabled(false);
    return field;
}

QComboBox* OptionsGrid::periodList(AbstractTimePeriodModel* model, QWidget* parent) {
    auto* list = new QComboBox(parent);
    model->setParent(list);
    list->setModel(model);
    // setModel selects the first row; no entry is the right answer for an unlisted value.
    list->setCurrentIndex(model->selectedIndex());
    QObject::connect(list, &QComboBox::currentIndexChanged, model, [model](int index) {
        if (index >= 0 && index < model->getSize())
            model->setSelectedItem(model->getElementAt(index));
        else
            model->setSelectedItem(std::nullopt);
    });
    return list;
}

std::optional<int> OptionsGrid::chosenSeconds(const QComboBox* list) {
    const auto* model = qobject_cast<const AbstractTimePeriodModel*>(list->model());
    if (!model || !model->getSelectedItem())
        return std::nullopt;
    return model->getSelectedItem()->getSeconds();
}
